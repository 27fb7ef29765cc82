/*
 * Checks content by building or loading it and collecting what goes wrong. check_content runs the
 * scenes first, then walks the directory for descriptors and passes each to a Checker. Problems
 * reach the Checker by two routes: build reports for scenes and prefabs, and captured log records
 * for other descriptors. Both end in add, which shortens and deduplicates the lines.
 */
#include "engine/data/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

class Checker {
 public:
  // The sink stays in the log for the lifetime of the Checker, and the destructor takes it out
  // again.
  explicit Checker(std::string dir) : dir_(std::move(dir)), capture_(std::make_shared<CaptureSink>()) {
    log().add_sink(capture_);
  }
  ~Checker() { log().remove_sink(capture_); }

  void scene(const std::string& name, const std::string& file) {
    const std::string where = dir_ + "/" + file;
    std::ifstream f(where, std::ios::binary);
    if (!f) {
      add(where + ": scene " + name + " of the build list: no such file");
      return;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    BuiltObjects built = build_objects_from_text(ss.str(), where);
    take(built, where);
  }

  void descriptor(const std::string& path, const std::string& kind, const std::string& where) {
    // Drops records of earlier work, so that what follows is attributed to this descriptor alone.
    capture_->records.clear();
    std::shared_ptr<Resource> r = resources().load_kind(path, kind);
    // A failed load gives a null pointer, so a prefab that could not be loaded falls through to
    // the log records below.
    if (auto* prefab = dynamic_cast<Prefab*>(r.get())) {
      BuiltObjects built = build_prefab(*prefab, nullptr);
      take(built, where);
      return;
    }
    for (const auto& rec : capture_->records) {
      if (rec.level < LogLevel::warning) continue;
      // Messages that already begin with the file name are kept as they are, so it does not appear
      // twice.
      add(rec.text.compare(0, where.size(), where) == 0 ? rec.text : where + ": " + rec.text);
    }
  }

  std::vector<std::string> lines() && { return std::move(lines_); }

 private:
  void take(BuiltObjects& built, const std::string& where) {
    if (!built.report.ok) add(built.report.error);
    for (const auto& p : built.report.problems) add(p.text());
    // What each component's class (and its registered bases) would refuse once it runs, objects
    // parents first and in file order.
    std::vector<const Object*> todo(built.roots.rbegin(), built.roots.rend());
    std::vector<ContentProblem> found;
    // The vector serves as a stack, so roots and children are pushed in reverse. With roots A and
    // B, and C a child of A, the visit order is A, C, B.
    while (!todo.empty()) {
      const Object* o = todo.back();
      todo.pop_back();
      for (const auto& c : o->components()) {
        found.clear();
        for (const ClassInfo* k = &c->class_info(); k; k = k->base)
          if (k->content_check) k->content_check(*c, found);
        // Names the component's own class, even when the check of a base class found the problem.
        for (ContentProblem& p : found)
          add(LoadProblem{where, o->path(), c->class_info().name, std::move(p.field), std::move(p.message)}.text());
      }
      const auto& kids = o->transform().children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back((*it)->object());
    }
    // Comes last, because the walk above holds plain pointers into these objects.
    free_unattached(built.roots);
  }
  void add(std::string line) {
    const std::string prefix = dir_ + "/";
    // Stripped before the duplicate test, so a problem reported with and without the directory
    // counts as one.
    if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
  }

  std::string dir_;
  std::shared_ptr<CaptureSink> capture_;
  std::vector<std::string> lines_;
  std::set<std::string> seen_;
};

}  // namespace

ContentCheck check_content(const std::string& content_dir, const std::vector<std::pair<std::string, std::string>>& scenes) {
  ContentCheck result;
  Checker check(content_dir);
  for (const auto& [name, file] : scenes) check.scene(name, file);
  result.scenes = scenes.size();

  // Descriptors: <path>.<kind>.json for every registered kind.
  const std::vector<std::string> kinds = resources().kinds();
  std::vector<std::pair<std::string, std::string>> found;  // (path, kind)
  std::error_code ec;
  const fs::path root(content_dir);
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec)) {
      // Must be set before the iterator advances. The root itself is not among the entries, so its
      // own project.json does not stop the walk.
      if (fs::exists(it->path() / "project.json", ec)) it.disable_recursion_pending();
      continue;
    }
    // generic_string uses "/" on every platform, as resource paths do.
    const std::string rel = fs::relative(it->path(), root, ec).generic_string();
    for (const auto& k : kinds) {
      // For kind "clip", "hero/run.clip.json" gives the path "hero/run"; the size test refuses a
      // file with nothing before the tail.
      const std::string tail = "." + k + ".json";
      if (rel.size() > tail.size() && rel.compare(rel.size() - tail.size(), tail.size(), tail) == 0)
        found.emplace_back(rel.substr(0, rel.size() - tail.size()), k);
    }
  }
  // Directory iteration order is unspecified; sorting by path, then kind, makes the report
  // repeatable.
  std::sort(found.begin(), found.end());
  for (const auto& [path, kind] : found) {
    check.descriptor(path, kind, content_dir + "/" + path + "." + kind + ".json");
    ++(kind == "prefab" ? result.prefabs : result.descriptors);
  }
  result.problems = std::move(check).lines();
  return result;
}

}  // namespace eng
