/*
 * Loads content descriptors by path and kind, and caches what their loaders build. A request goes
 * from the cache to the text held in memory, then to the file under the content directory; the
 * text is parsed and handed to the loader registered for its kind. Failures in load_kind are
 * logged and return null without being cached, so a later call tries again. Memory, cache and file
 * all share the name "path.kind".
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/json_util.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

std::shared_ptr<Resource> Prefab::from_json(const nlohmann::json& doc, std::string& error) {
  // contains must come first, because indexing a const json object with a missing key is
  // undefined.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = "a prefab needs an \"objects\" array";
    return nullptr;
  }
  // A first look; the loader counts again once parents are resolved (build_prefab).
  int roots = 0;
  for (auto& o : doc["objects"])
    if (o.is_object() && (!o.contains("parent") || o["parent"].is_null())) ++roots;
  // A missing parent and a null one both mark a root, so an empty array fails here with 0 found.
  if (roots != 1) {
    error = "a prefab needs exactly one root object, found " + std::to_string(roots);
    return nullptr;
  }
  auto p = std::make_shared<Prefab>();
  p->doc_ = doc;
  return p;
}

static std::string key_of(const std::string& path, const std::string& kind) { return path + "." + kind; }

void Resources::add_memory(const std::string& path, const std::string& kind, std::string json_text) {
  memory_[key_of(path, kind)] = std::move(json_text);
  // Drops the built resource so that the next load sees the new text; holders of the old pointer
  // keep the old one.
  cache_.erase(key_of(path, kind));
}

// Registered kinds stay, since resources() registers Prefab only once.
void Resources::reset() {
  cache_.clear();
  memory_.clear();
  file_reads_ = 0;
}

std::vector<std::string> Resources::kinds() const {
  std::vector<std::string> out;
  for (const auto& [k, info] : kinds_) out.push_back(k);
  return out;
}

std::string Resources::kind_name(const std::string& kind) const {
  auto it = kinds_.find(kind);
  return it == kinds_.end() ? kind : it->second.name;
}

bool Resources::read_descriptor(const std::string& path, const std::string& kind, std::string& text,
                                std::string& where) const {
  // Memory text wins over a file of the same key and does not count as a file read.
  auto m = memory_.find(key_of(path, kind));
  if (m != memory_.end()) {
    text = m->second;
    where = key_of(path, kind) + ".json";
    return true;
  }
  where = content_dir_ + "/" + key_of(path, kind) + ".json";
  std::ifstream f(where, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  text = ss.str();
  ++file_reads_;
  return true;
}

bool Resources::exists(const std::string& path, const std::string& kind) const {
  if (memory_.count(key_of(path, kind))) return true;
  std::error_code ec;
  // The error code form returns false on a file system error instead of throwing.
  return fs::exists(content_dir_ + "/" + key_of(path, kind) + ".json", ec);
}

std::shared_ptr<Resource> Resources::load_kind(const std::string& path, const std::string& kind) {
  const std::string key = key_of(path, kind);
  auto c = cache_.find(key);
  if (c != cache_.end()) return c->second;
  // Refuse paths that climb out of the content directory.
  if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') {
    log_error("Resource not found: " + safe_text(path));
    return nullptr;
  }
  std::string text, where;
  if (!read_descriptor(path, kind, text, where)) {
    // Another kind under the same path?
    bool other = false;
    // Only the message depends on this search; the load fails either way.
    for (auto& [k, info] : kinds_)
      if (k != kind && exists(path, k)) other = true;
    if (other) log_error("Resource " + safe_text(path) + " is not a " + kind_name(kind));
    else log_error("Resource not found: " + safe_text(path));
    return nullptr;
  }
  nlohmann::json doc;
  std::string err;
  if (!parse_json_text(text, where, doc, err)) {
    log_error(err);
    return nullptr;
  }
  auto k = kinds_.find(kind);
  if (k == kinds_.end()) {
    log_error("Resource " + safe_text(path) + " is not a " + kind);
    return nullptr;
  }
  std::shared_ptr<Resource> r;
  // The last guard: a loader that throws on a malformed descriptor fails this load only.
  try {
    // If the loader throws, r stays null and the check below reports err.
    r = k->second.loader(doc, err);
  } catch (const std::exception& ex) {
    err = safe_text(ex.what(), 160);
  } catch (...) {
    err = "cannot be loaded";
  }
  if (!r) {
    log_error(where + ": " + err);
    return nullptr;
  }
  // Set after the loader returns, which gets only the document and the error string. For
  // "ui/menu", dir_ is the content directory plus "/ui", even when the text came from memory.
  r->path_ = path;
  r->file_ = where;
  r->dir_ = fs::path(content_dir_ + "/" + path).parent_path().string();
  cache_[key] = r;
  return r;
}

Resources& resources() {
  static Resources r;
  // A local static runs its initializer once, so Prefab is registered before the first caller
  // receives the reference.
  static bool init = [] {
    r.register_kind<Prefab>();
    return true;
  }();
  (void)init;
  return r;
}

}  // namespace eng
