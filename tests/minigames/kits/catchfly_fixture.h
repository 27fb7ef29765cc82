// The catch and tap-to-fly kits' fixture: a scene written as a list of objects, started either alone
// (no hub) or behind a KitSampleHost (the real hub, counting the scene as a Game slot of a letter),
// on the 1/60 s clock, with the hub calls and sounds read back from the trace.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "framework/PermanentPrefsController.h"
#include "game/game_registry.h"
#include "support/test_app.h"

namespace catchfly {

using nlohmann::json;
using PT = PermanentPrefsController::ProgressTracker;

// Where the scene counts itself: no hub, or the hub on `slot` for `letter`.
struct Hub {
  bool on = false;
  std::string slot = "Game1";
  std::string letter = "ba";
  // False: the screen counts as seen before (a fresh store is otherwise a first visit).
  bool firstVisit = false;
};

inline json obj(int id, const std::string& name, json components = json::array(), json extra = json::object()) {
  if (components.is_null()) components = json::array();
  json o = {{"id", id}, {"name", name}, {"components", std::move(components)}};
  for (auto& [k, v] : extra.items()) o[k] = v;
  return o;
}
inline json comp(int id, const std::string& type, json fields = json::object()) {
  return {{"id", id}, {"type", type}, {"fields", std::move(fields)}};
}
inline json ref(int id) { return {{"ref", id}}; }
inline json at(float x, float y, float z = 0) { return {{"p", {x, y, z}}}; }
// The main camera at (0, 0, -10), size 5 (a 1920 x 1080 screen spans x -8.89 .. 8.89).
inline json camera() {
  return obj(900, "Main Camera", {comp(901, "Camera", {{"orthographic_size", 5}})},
             {{"tag", "MainCamera"}, {"transform", at(0, 0, -10)}});
}

struct Game {
  eng::TestApp t;
  std::string trace_path;
  double t0 = 0;

  explicit Game(eng::TestAppOptions opt = {}) : t(with_types(std::move(opt))) {
    trace_path = (std::filesystem::path(t.data_dir()) / "trace.jsonl").string();
    EXPECT_TRUE(eng::trace().open(trace_path));
  }
  ~Game() { eng::trace().close(); }
  static eng::TestAppOptions with_types(eng::TestAppOptions o) {
    o.types.push_back(register_game_types);
    return o;
  }
  // Loads the objects (with a camera) as scene "S"; time 0 is its first frame, one step later.
  void open(json objects, const Hub& hub = {}) {
    json all = json::array();
    if (hub.on)
      all.push_back(obj(800, "KitHost", {comp(801, "KitSampleHost", {{"slot", hub.slot}, {"letter", hub.letter},
                                                                     {"firstVisit", hub.firstVisit}})}));
    all.push_back(camera());
    for (auto& o : objects) all.push_back(o);
    t.add_scene("S", json{{"format", 1}, {"objects", all}}.dump());
    if (hub.on && !hub.firstVisit) {
      // A repeat visit: the screen's instruction was heard before.
      const int slot = static_cast<int>(*eng::Enum<SceneName>::from_name(hub.slot));
      const int letter = static_cast<int>(*eng::Enum<ActiveLetter>::from_name(hub.letter));
      PT::SetScreenTutorialSeen(PT::GetIslandProgress(), slot, letter);
    }
    EXPECT_TRUE(t.load("S").ok);
    t.step(1);
    t0 = eng::Time::now_d();
  }
  double at() const { return eng::Time::now_d() - t0; }
  // Steps until time `s` from the first frame.
  void to(double s) {
    while (at() + 1e-9 < s) t.step(1);
  }
  eng::World& world() { return t.world(); }
  eng::Object* find(const std::string& name) { return world().find_by_name(name); }
  // Also among inactive objects (the templates).
  eng::Object* find_any(const std::string& name) {
    eng::Object* found = nullptr;
    world().visit_all(true, [&](const eng::Object& o) {
      if (o.name() == name) found = const_cast<eng::Object*>(&o);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  T* get(const std::string& name) {
    eng::Object* o = find(name);
    return o ? o->get_component<T>() : nullptr;
  }
  int count_named(const std::string& name) {
    int n = 0;
    world().visit_all(false, [&](const eng::Object& o) {
      n += o.name() == name ? 1 : 0;
      return true;
    });
    return n;
  }
  // The trace events of `kind` so far; for "hub" only those of `call` when given.
  std::vector<json> events(const std::string& kind, const std::string& call = "") const {
    std::vector<json> out;
    std::ifstream in(trace_path);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["kind"] != kind) continue;
      if (!call.empty() && j.value("call", "") != call) continue;
      out.push_back(j);
    }
    return out;
  }
  std::vector<json> hub(const std::string& call) const { return events("hub", call); }
  // How many times `clip` was started (played or as a one-shot).
  int played(const std::string& clip) const {
    int n = 0;
    for (const json& e : events("audio"))
      if (e.value("clip", "") == clip && (e.value("op", "") == "play" || e.value("op", "") == "one_shot")) ++n;
    return n;
  }
  // Loads the sample scene `name` from the content with its script tests/fixtures/kits/<name>.input
  // and runs it until its end screen is asked for (at most `limit` s), then `after` s more.
  void play_sample(const std::string& name, double limit, double after) {
    std::ifstream in(std::filesystem::path(ENG_FIXTURES_DIR) / "kits" / (name + ".input"));
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    ASSERT_TRUE(t.app().set_input_script(script, name + ".input", error)) << error;
    ASSERT_TRUE(t.load(name).ok);
    const double start = eng::Time::now_d();
    while (eng::Time::now_d() - start < limit && hub("ShowEndScreen").empty()) t.step(30);
    t.run_seconds(after);
  }
  // Error-level lines, but the scene flow's own "Checking..." that every end screen logs at that level.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const eng::LogRecord& r : t.log().records)
      if (r.level == eng::LogLevel::error && r.text != "Checking...") out.push_back(r.text + " (" + r.context + ")");
    return out;
  }
  bool logged(const std::string& text) {
    for (const std::string& l : t.log().texts())
      if (l == text) return true;
    return false;
  }
  int count_logged(const std::string& text) {
    int n = 0;
    for (const std::string& l : t.log().texts()) n += l == text ? 1 : 0;
    return n;
  }
};

}  // namespace catchfly
