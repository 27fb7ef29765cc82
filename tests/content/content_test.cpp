// The shipped content, checked as a whole: the harness's --check-content is clean, every scene runs
// headless without an error, every resource that content names exists as the kind asked for, and
// no picture is a single colour. Each check also runs on a small broken fixture, to show that it
// fails there with its message.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/scene/registry.h"
#include "game/game_registry.h"
#include "support/command.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kContent = ENG_CONTENT_DIR;
const std::string kBroken = std::string(ENG_SOURCE_DIR) + "/tests/fixtures/content-broken";

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Standard output only.
support::CommandResult run_game(const std::string& args) {
  return support::run_command(std::string(ENG_GAME_EXE) + " " + args + " 2>/dev/null");
}

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Every file under `dir` (relative, sorted), skipping other content roots (a directory with its own
// project.json).
std::vector<std::string> files_under(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory()) {
      if (fs::exists(it->path() / "project.json")) it.disable_recursion_pending();
      continue;
    }
    out.push_back(fs::relative(it->path(), dir).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct SceneFile {
  std::string name;
  std::string file;  // relative to the content directory
};

// The build list, then any other scene file under scenes/ or samples/ (the kits' sample scenes).
std::vector<SceneFile> scenes_of(const std::string& dir) {
  std::vector<SceneFile> out;
  std::set<std::string> files;
  const json project = json::parse(slurp(dir + "/project.json"));
  for (const auto& n : project["scenes"]) {
    const std::string name = n.get<std::string>();
    out.push_back({name, "scenes/" + name + ".json"});
    files.insert(out.back().file);
  }
  for (const char* sub : {"scenes", "samples"}) {
    if (!fs::is_directory(dir + "/" + sub)) continue;
    for (const std::string& f : files_under(dir + "/" + sub)) {
      const std::string rel = std::string(sub) + "/" + f;
      if (!ends_with(rel, ".json") || files.count(rel)) continue;
      out.push_back({fs::path(f).stem().string(), rel});
      files.insert(rel);
    }
  }
  return out;
}

// Error-level log lines of a scene loaded and run for `frames` headless frames.
std::vector<std::string> run_errors(const std::string& dir, const SceneFile& s, int frames) {
  eng::TestApp t({.types = {register_game_types}, .content_dir = dir == kContent ? std::string() : dir,
                  .log_level = eng::LogLevel::info});
  std::vector<eng::BuildEntry> build = t.world().build_list();
  if (std::none_of(build.begin(), build.end(), [&](const auto& b) { return b.name == s.name; })) {
    build.push_back({s.name, s.file});
    t.world().set_build_list(build);
  }
  const eng::LoadReport rep = t.load(s.name);
  if (rep.ok) t.step(frames);
  EXPECT_GE(t.frame(), rep.ok ? frames : 0) << s.file;
  std::vector<std::string> out;
  for (const auto& r : t.log().records)
    if (r.level >= eng::LogLevel::error) out.push_back(s.file + ": " + r.text);
  return out;
}

// Every resource path that content names, checked against the kind asked for: component fields by
// their registered kind ("asset:sprite"), prefab instances, and the files descriptors name (sprite
// images, audio files, animator clips, skeleton attachments).
class ResourceWalk {
 public:
  explicit ResourceWalk(std::string dir) : dir_(std::move(dir)) {
    const json types = json::parse(eng::registry().dump_json());
    for (const auto& c : types["classes"])
      for (const auto& f : c["fields"])
        kinds_[c["name"].get<std::string>()][f["name"].get<std::string>()] = f["kind"].get<std::string>();
  }

  std::vector<std::string> run() {
    for (const std::string& f : files_under(dir_)) {
      if (!ends_with(f, ".json") || f == "project.json" || f == "manifest.json") continue;
      const json doc = json::parse(slurp(dir_ + "/" + f), nullptr, false);
      if (doc.is_discarded()) continue;  // --check-content names it
      file_ = f;
      if (doc.is_object() && doc.contains("objects")) objects(doc["objects"]);
      else descriptor(doc);
    }
    return faults_;
  }

 private:
  static const json& array_at(const json& o, const char* key) {
    static const json empty = json::array();
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : empty;
  }
  void fault(const std::string& what) { faults_.push_back(file_ + ": " + what); }

  void need(const std::string& path, const std::string& kind, const std::string& where) {
    if (!eng::resources().exists(path, kind)) fault(where + ": " + path + " is no " + kind + " descriptor");
  }
  void need_file(const std::string& name, const char* const* magics, const std::string& where) {
    const fs::path p = fs::path(dir_ + "/" + file_).parent_path() / name;
    const std::string head = slurp(p).substr(0, 8);
    for (const char* const* m = magics; *m; ++m)
      if (head.compare(0, std::strlen(*m), *m) == 0) return;
    fault(where + ": " + name + (fs::exists(p) ? " is not a file of that kind" : " does not exist"));
  }

  // Any {"asset": path} below `v`: of `kind` when known, else of any kind.
  void assets(const json& v, const std::string& kind, const std::string& where) {
    if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
      const std::string path = v["asset"];
      if (!kind.empty()) return need(path, kind, where);
      const auto ks = eng::resources().kinds();
      if (std::none_of(ks.begin(), ks.end(), [&](const std::string& k) { return eng::resources().exists(path, k); }))
        fault(where + ": " + path + " is no resource");
      return;
    }
    if (v.is_structured())
      for (const auto& e : v) assets(e, "", where);
  }

  void field(const std::string& type, const std::string& name, const json& v, const std::string& where) {
    std::string kind = kinds_[type][name];
    if (kind.rfind("list:", 0) == 0 && v.is_array()) {
      kind = kind.substr(5);
      for (const auto& e : v) assets(e, kind.rfind("asset:", 0) == 0 ? kind.substr(6) : "", where);
      return;
    }
    assets(v, kind.rfind("asset:", 0) == 0 ? kind.substr(6) : "", where);
  }

  void objects(const json& objs) {
    for (const auto& o : objs) {
      if (!o.is_object()) continue;
      const std::string at = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?";
      if (o.contains("prefab") && o["prefab"].is_string()) need(o["prefab"], "prefab", at);
      for (const auto& ov : array_at(o, "overrides"))
        if (ov.is_object() && ov.contains("component") && ov.contains("field") && ov["field"].is_string())
          field(ov["component"].is_string() ? ov["component"].get<std::string>() : "", ov["field"],
                ov.contains("value") ? ov["value"] : json(), at);
      for (const auto& c : array_at(o, "components")) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        const std::string type = c["type"];
        if (c.contains("fields") && c["fields"].is_object())
          for (const auto& [k, v] : c["fields"].items()) field(type, k, v, at + ": " + type + "." + k);
      }
    }
  }

  void descriptor(const json& d) {
    static const char* const kPictures[] = {"\x89PNG", "\xff\xd8\xff", nullptr};
    static const char* const kSounds[] = {"RIFF", "OggS", nullptr};
    if (!d.is_object()) return;
    if (ends_with(file_, ".sprite.json") && d.contains("image") && d["image"].is_string())
      need_file(d["image"], kPictures, "image");
    if (ends_with(file_, ".audio.json") && d.contains("file") && d["file"].is_string())
      need_file(d["file"], kSounds, "file");
    if (ends_with(file_, ".animator.json"))
      for (const auto& s : array_at(d, "states"))
        if (s.is_object() && s.contains("clip") && s["clip"].is_string()) need(s["clip"], "anim", "clip");
    if (ends_with(file_, ".skeleton.json"))
      for (const auto& s : array_at(d, "slots"))
        if (s.is_object() && s.contains("attachment") && s["attachment"].is_string())
          need(s["attachment"], "sprite", "attachment");
  }

  std::string dir_;
  std::string file_;
  std::map<std::string, std::map<std::string, std::string>> kinds_;
  std::vector<std::string> faults_;
};

std::vector<std::string> resource_faults(const std::string& dir) {
  eng::TestApp t({.types = {register_game_types}, .content_dir = dir == kContent ? std::string() : dir});
  return ResourceWalk(dir).run();
}

// Pictures whose every pixel is the same.
std::vector<std::string> flat_pictures(const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& f : files_under(dir)) {
    if (!ends_with(f, ".png") && !ends_with(f, ".jpg")) continue;
    SDL_Surface* raw = IMG_Load((dir + "/" + f).c_str());
    if (!raw) {
      out.push_back(f + ": cannot be read: " + IMG_GetError());
      continue;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    bool flat = true;
    const auto* first = static_cast<const uint32_t*>(s->pixels);
    for (int y = 0; y < s->h && flat; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if (row[x] != *first) flat = false;
    }
    SDL_FreeSurface(s);
    if (flat) out.push_back(f + ": a single colour");
  }
  return out;
}

}  // namespace

TEST(Content, CheckContentIsClean) {
  const auto r = run_game("--check-content --data-dir " + (fs::temp_directory_path() / "content-check").string());
  EXPECT_EQ(r.code, 0);
  // One line, what was checked and how much of each: all of the build list and every prefab.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, std::regex("Checked (.*): project.json, ([0-9]+) scenes of the build list, "
                                                    "([0-9]+) prefabs and ([0-9]+) other descriptors; no problem\n")))
      << r.out;
  EXPECT_TRUE(fs::equivalent(m[1].str(), kContent)) << m[1];
  EXPECT_EQ(std::stoul(m[2]), json::parse(slurp(kContent + "/project.json"))["scenes"].size());
  const auto files = files_under(kContent);
  EXPECT_EQ(std::stol(m[3]), std::count_if(files.begin(), files.end(), [](const std::string& f) {
              return f.ends_with(".prefab.json");
            }));
  EXPECT_GT(std::stoul(m[4]), 100u);
}

TEST(Content, EveryScenePlaysSixHundredFramesWithoutAnError) {
  const auto scenes = scenes_of(kContent);
  ASSERT_FALSE(scenes.empty());
  for (const SceneFile& s : scenes) EXPECT_EQ(run_errors(kContent, s, 600), std::vector<std::string>{}) << s.file;
}

TEST(Content, EveryNamedResourceExistsAsTheKindAskedFor) {
  EXPECT_EQ(resource_faults(kContent), std::vector<std::string>{});
}

TEST(Content, NoPictureIsASingleColour) { EXPECT_EQ(flat_pictures(kContent), std::vector<std::string>{}); }

// The broken fixture: a misspelt field, a missing method, a missing resource, a wrong-typed name,
// a bad animator and a flat picture; each check names what it found. Its other/ directory is a
// content root of its own (a project.json) holding a broken prefab, which no check reads.
TEST(Content, EachCheckFailsOnTheBrokenFixture) {
  const auto r = run_game("--check-content --content " + kBroken + " --data-dir " +
                             (fs::temp_directory_path() / "content-check").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{
      "scenes/Broken.json: objects[4]: name: \"name\" needs a string, got number",
      "scenes/Broken.json: Camera: Camera.orthographic_sise: unknown field; did you mean \"orthographic_size\"?",
      "scenes/Broken.json: Canvas/Play: Button.on_click: entry 0: Button on Canvas/Play has no method \"NoSuchMethod\"",
      "scenes/Broken.json: Canvas/Picture: Image.sprite: no Sprite \"Sprites/Missing\"",
      "Animations/Bad.animator.json: a transition from Idle to Nowhere names an unknown state"}));

  const auto scenes = scenes_of(kBroken);
  ASSERT_EQ(scenes.size(), 1u);
  const auto errors = run_errors(kBroken, scenes[0], 600);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "scenes/Broken.json: Resource not found: Sprites/Missing"),
            errors.end());

  EXPECT_EQ(resource_faults(kBroken), std::vector<std::string>{
      "scenes/Broken.json: Picture: Image.sprite: Sprites/Missing is no sprite descriptor"});
  EXPECT_EQ(flat_pictures(kBroken), std::vector<std::string>{"Sprites/Flat.png: a single colour"});
}

// Colliders the physics would drop when the scene runs (a sliver of a box, a circle of radius 0, an
// edge through one point), some of them silently, are content problems named by field; a usable
// shape waiting on a zero scale and a sliver scaled up to a usable size are not.
TEST(Content, CheckContentNamesEveryColliderTooSmallToKeep) {
  const auto r = run_game("--check-content --content " + std::string(ENG_SOURCE_DIR) +
                          "/tests/fixtures/content-colliders --data-dir " +
                          (fs::temp_directory_path() / "content-check").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(lines_of(r.out), (std::vector<std::string>{
      "scenes/Colliders.json: Board/Sliver: BoxCollider.size: shape too small for a collider (under 1e-4 square units), skipped",
      "scenes/Colliders.json: Dot: CircleCollider.radius: shape too small for a collider (radius 0), skipped",
      "scenes/Colliders.json: Thread: EdgeCollider.points: shape too small for a collider (fewer than two distinct points), skipped"}));
}
