// Packaged resources by path: content/<Path>.<kind>.json descriptors (media files beside them).
//
// load<T>(path) returns an empty pointer and logs "Resource not found: <path>" when no descriptor
// exists, or "Resource <path> is not a <Kind>" when only descriptors of other kinds exist. Results
// are cached by path and kind for the run. Modules register their kinds (sprite, clip, ...).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Resource {
 public:
  virtual ~Resource() = default;
  const std::string& path() const { return path_; }
  // The directory of the descriptor, for media files beside it.
  const std::string& dir() const { return dir_; }
  // The descriptor it was read from, for messages.
  const std::string& file() const { return file_; }

 private:
  friend class Resources;
  std::string path_;
  std::string dir_;
  std::string file_;
};

// An object template in the scene format with exactly one root.
class Prefab : public Resource {
 public:
  static constexpr const char* kKind = "prefab";
  static constexpr const char* kKindName = "Prefab";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);
  const nlohmann::json& doc() const { return doc_; }

 private:
  nlohmann::json doc_;
};

class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Resource>(const nlohmann::json& doc, std::string& error)>;

  template <class T>
  void register_kind() {
    kinds_[T::kKind] = KindInfo{T::kKindName, [](const nlohmann::json& d, std::string& e) { return T::from_json(d, e); }};
  }
  template <class T>
  std::shared_ptr<T> load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(load_kind(path, T::kKind));
  }
  std::shared_ptr<Resource> load_kind(const std::string& path, const std::string& kind);
  // The registered kinds, sorted.
  std::vector<std::string> kinds() const;
  // Whether a descriptor of that kind exists (no log).
  bool exists(const std::string& path, const std::string& kind) const;

  void set_content_dir(std::string d) { content_dir_ = std::move(d); }
  const std::string& content_dir() const { return content_dir_; }
  // A descriptor supplied in memory (tests); takes precedence over files.
  void add_memory(const std::string& path, const std::string& kind, std::string json_text);
  void clear_cache() { cache_.clear(); }
  void reset();  // cache and memory sources
  int file_reads() const { return file_reads_; }

 private:
  struct KindInfo {
    std::string name;
    Loader loader;
  };
  bool read_descriptor(const std::string& path, const std::string& kind, std::string& text, std::string& where) const;
  std::string kind_name(const std::string& kind) const;
  std::map<std::string, KindInfo> kinds_;
  std::map<std::string, std::shared_ptr<Resource>> cache_;
  std::map<std::string, std::string> memory_;
  std::string content_dir_;
  mutable int file_reads_ = 0;
};

Resources& resources();

}  // namespace eng
