// The lesson screens' fixture: a scene built in code, with or without the real persistent root, and
// moments measured from a mark on the 1/60 s clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/test_app.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "tests/lessons/menu/menu_fixture.h"

namespace lesson_fixture {

using nlohmann::json;

using menu_fixture::Builder;

// One frame of the fixture's clock: the tolerance of every pinned moment.
inline constexpr double kFrame = 1.0 / 60;

inline json voice(const std::string& clip) { return {{"play_on_awake", false}, {"clip", Builder::asset(clip)}}; }

// A camera tagged MainCamera at (0, 0, -10), size 5.
inline int camera(Builder& b) {
  const int c = b.obj("Main Camera", 0, {{"tag", "MainCamera"}, {"transform", Builder::at(0, 0, -10)}});
  b.comp(c, "Camera", {{"orthographic_size", 5}});
  b.comp(c, "AudioListener");
  return c;
}

struct Lesson {
  eng::TestApp t;
  GlobalManager* g = nullptr;
  // hub: the real persistent root is loaded first; the screen then counts as `screen`.
  Lesson(bool hub, SceneName screen, eng::TestAppOptions opt = {}) : t(with_types(std::move(opt), hub)), screen_(screen) {
    if (!hub) return;
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    flow().stop_all_routines();
    GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::ba);
  }
  static eng::TestAppOptions with_types(eng::TestAppOptions o, bool hub) {
    o.types.push_back(register_game_types);
    // The fixture's letter is ba either way: without the hub the session's letter is the setting.
    if (!hub) o.settings.emplace("letter", "ba");
    return o;
  }
  TransitionController& flow() { return *g->GetTransitionController(); }
  // Loads the scene; its first frame is the next step, which is the mark (time 0).
  void open(const std::string& name, const std::string& text) {
    t.add_scene(name, text);
    EXPECT_TRUE(t.load(name).ok);
    if (g) {
      flow().isLoading = false;
      flow().currentSceneIndex = static_cast<int>(screen_);
    }
    t.step(1);
    t0 = eng::Time::now_d();
  }
  double at() const { return eng::Time::now_d() - t0; }
  void to(double s) {
    while (at() + 1e-9 < s) t.step(1);
  }
  eng::Camera& cam() { return *eng::Camera::main(); }
  // Steps to `until`, noting the first moment each named condition held.
  std::map<std::string, double> first_times(double until, const std::map<std::string, std::function<bool()>>& when) {
    std::map<std::string, double> out;
    while (at() < until) {
      t.step(1);
      for (auto& [name, pred] : when)
        if (!out.count(name) && pred()) out[name] = at();
    }
    return out;
  }
  double t0 = 0;

 private:
  SceneName screen_;
};

}  // namespace lesson_fixture
