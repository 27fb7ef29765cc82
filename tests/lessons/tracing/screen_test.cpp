// The Tracing screen on the real content and the real persistent root, for ba on island index 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "engine/time/time.h"
#include "framework/GlobalManager.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"
#include "game/game_registry.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "lessons/tracing/TracingSymbolPartController.h"
#include "support/test_app.h"
#include "tests/lessons/tracing/tracing_fixture.h"

namespace {

constexpr const char* kKey = "TracingTutorialSeenIsland0_Baa";

struct Screen {
  eng::TestApp t;
  double t0 = 0;
  explicit Screen(bool seen, int screen_w = 1920, int screen_h = 1080, double dt = 1.0 / 60)
      : t({.dt = dt, .screen_w = screen_w, .screen_h = screen_h, .types = {register_game_types},
           .log_level = eng::LogLevel::info}) {
    EXPECT_TRUE(t.load("SplashScreen").ok);
    GlobalManager* g = GlobalManager::Instance();
    g->GetTransitionController()->stop_all_routines();
    GlobalManager::Prefs()->SetActiveLetter(ActiveLetter::ba);
    if (seen) eng::store().set_int(kKey, 1);
    EXPECT_TRUE(t.load("Tracing").ok);
    g->GetTransitionController()->isLoading = false;
    g->GetTransitionController()->currentSceneIndex = static_cast<int>(SceneName::Tracing);
    t.step();  // the manager's first frame: time 0
    t0 = eng::Time::now_d();
  }
  double at() const { return eng::Time::now_d() - t0; }
  void to(double s) {
    while (at() + 1e-9 < s) t.step();
  }
  SymbolMainController* main() { return t.world().find_first<SymbolMainController>(); }
  TracingSymbolController* form(int i) { return main()->symbolController1[i].get(); }
  bool traceable(TracingSymbolController* f) {
    return f && !f->listParts.empty() && f->listParts[0].get()->object()->get_component<TracingPartIsDrawingCheckController>();
  }
};

// Traces a stroke as tools/content/trace_script.py does (a press on its first checkpoint, moves of
// at most 9 px through the others, one a frame, a move onto the last and a release), keeping only
// every `keep`-th move (a finger `keep` times as fast), with `per_frame` of those events reaching
// each frame (a slow device).
void traceFast(eng::TestApp& t, TracingSymbolPartController* s, int keep, int per_frame) {
  std::vector<eng::Vec2> at;
  for (int n = 0; n < s->checkpointCount(); ++n) at.push_back(t.world_to_screen(s->checker(n)->transform().position()));
  std::vector<eng::Vec2> moves;
  int move = 0;
  for (size_t n = 1; n < at.size(); ++n) {
    const eng::Vec2 a = at[n - 1], b = at[n];
    const int parts = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / 9.0f)));
    for (int k = 1; k <= parts; ++k)
      if (++move % keep == 0) moves.push_back(a + (b - a) * (static_cast<float>(k) / parts));
  }
  moves.push_back(at.back());
  eng::Input& in = eng::Input::get();
  const size_t events = moves.size() + 2;  // the press, the moves, the release
  for (size_t i = 0; i < events; ++i) {
    if (i == 0) in.queue_down(at[0]);
    else if (i + 1 < events) in.queue_move(moves[i - 1]);
    else in.queue_up_at(at.back());
    if ((i + 1) % per_frame == 0 || i + 1 == events) t.step();
  }
}

}  // namespace

TEST(TracingScreen, SeenDemonstrationBringsTheFormsInAndShowsTheCentreOne) {
  Screen s(true);
  EXPECT_EQ(s.t.log().count("symbolName = Baa"), 2);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(s.form(i), nullptr) << i;
    EXPECT_EQ(s.form(i)->object()->name(), "TracingLetterBaa" + std::to_string(i) + "(Clone)");
    EXPECT_FLOAT_EQ(s.form(i)->transform().position().y, -15) << i;
  }
  SymbolMainController* m = s.main();
  s.to(4.78);
  EXPECT_GT(std::abs(s.form(2)->transform().position().y - m->nextPos.y), 1e-3);
  s.to(4.8);
  EXPECT_NEAR(s.form(2)->transform().position().x, m->nextPos.x, 1e-4);
  EXPECT_NEAR(s.form(2)->transform().position().y, m->nextPos.y, 1e-4);
  s.to(5.77);
  EXPECT_FALSE(s.traceable(s.form(0)));
  s.to(5.81);
  EXPECT_TRUE(s.traceable(s.form(0)));
  EXPECT_FALSE(s.traceable(s.form(1)));
}

TEST(TracingScreen, FirstVisitPlaysTheDemonstrationThenRemembersIt) {
  Screen s(false);
  auto* demo = s.t.world().find_first<TracingPlayAutomaticSymbolController>();
  ASSERT_NE(demo, nullptr);
  TracingSymbolController* f = demo->symbol.get();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->object()->name(), "TracingLetterBaa0(Clone)");
  s.to(4.69);
  EXPECT_NEAR(f->transform().local_scale().x, 0.7f, 1e-4);
  s.to(4.75);
  EXPECT_GT(f->transform().local_scale().x, 0.7f);
  EXPECT_EQ(eng::store().get_int(kKey, 0), 0);
  // The demonstration reports, its animal grows, and 4.9 s later the key is stored.
  while (!s.main() || s.main()->isAutomaticPlayActive) {
    if (s.at() > 40) break;
    s.t.step();
  }
  EXPECT_EQ(eng::store().get_int(kKey, 0), 1);
  ASSERT_NE(demo->animal.get(), nullptr);
  EXPECT_NEAR(demo->animal.get()->transform().position().x, 3, 1e-4);
  EXPECT_NEAR(demo->animal.get()->transform().local_scale().x, 1, 1e-4);
  EXPECT_NEAR(f->transform().position().x, -3, 1e-4);
}

TEST(TracingScreen, BackgroundAndGroundFillTheScreenAtEveryAspect) {
  // 4:3 zooms out to orthographic size 8 and enlarges the background; every other screen keeps 5.
  struct Case {
    int w, h;
  } cases[] = {{1024, 768}, {2048, 1536}, {1280, 960}, {1600, 1200}, {1440, 1080}, {1280, 800},
               {1920, 1080}, {2340, 1080}, {2560, 1080}};
  for (const Case& k : cases) {
    Screen s(true, k.w, k.h);
    const std::string at = std::to_string(k.w) + "x" + std::to_string(k.h);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr) << at;
    const eng::Vec3 c = cam->transform().position();
    const eng::Vec2 half = cam->half_extents();
    const auto bounds = [&](const char* name) {
      eng::Object* o = s.t.world().find_by_name(name);
      EXPECT_NE(o, nullptr) << name;
      auto* r = o ? o->get_component<eng::SpriteRenderer>() : nullptr;
      EXPECT_NE(r, nullptr) << name;
      return r ? r->bounds() : eng::Bounds{};
    };
    const eng::Bounds bg = bounds("Background");
    EXPECT_LE(bg.min.x, c.x - half.x) << at;
    EXPECT_GE(bg.max.x, c.x + half.x) << at;
    EXPECT_LE(bg.min.y, c.y - half.y) << at;
    EXPECT_GE(bg.max.y, c.y + half.y) << at;
    // No sky below or beside the ground: it runs off both sides and the bottom of the screen.
    for (const char* ground : {"Ground", "OverlayGround"}) {
      const eng::Bounds g = bounds(ground);
      EXPECT_LE(g.min.x, c.x - half.x) << ground << " at " << at;
      EXPECT_GE(g.max.x, c.x + half.x) << ground << " at " << at;
      EXPECT_LE(g.min.y, c.y - half.y) << ground << " at " << at;
    }
  }
}

TEST(TracingScreen, StartedAloneItTracesTheLetterTheSettingNamesElseSadd) {
  struct Case {
    const char* setting;
    const char* folder;
  } cases[] = {{nullptr, "Sadd"}, {"raa", "Raa"}, {"ba", "Baa"}};
  for (const Case& k : cases) {
    eng::TestAppOptions o{.types = {register_game_types}, .log_level = eng::LogLevel::info};
    if (k.setting) o.settings["letter"] = k.setting;
    eng::TestApp t(o);
    ASSERT_TRUE(t.load("Tracing").ok) << k.folder;
    t.step();
    EXPECT_EQ(t.log().count(std::string("symbolName = ") + k.folder), 2) << k.folder;
    auto* m = t.world().find_first<SymbolMainController>();
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(m->symbolController1[i].get(), nullptr) << k.folder << " " << i;
      EXPECT_EQ(m->symbolController1[i].get()->object()->name(),
                std::string("TracingLetter") + k.folder + std::to_string(i) + "(Clone)");
    }
  }
}

TEST(TracingScreen, AFastFingerTracesBaOnASlowDeviceToo) {
  // Six times the script's speed is about 44 px a move, 2,600 px/s at a move a frame at 60 frames a
  // second. At 20 frames a second the same moves reach three to a frame (the press and the release
  // share their frames with moves), or come one a frame, 130 px at eighteen times the speed.
  struct Case {
    int fps, keep, per_frame;
  } cases[] = {{60, 6, 1}, {20, 6, 3}, {20, 18, 1}};
  for (const Case& c : cases) {
    Screen s(true, 1920, 1080, 1.0 / c.fps);
    int strokes = 0;
    while (!s.t.log().contains("<b>ON GAME COMPLETED!</b>") && s.at() < 60) {
      if (TracingSymbolPartController* st = tracing_fixture::active_stroke(s.t)) {
        traceFast(s.t, st, c.keep, c.per_frame);
        ++strokes;
      } else {
        s.t.step();
      }
    }
    const std::string at = std::to_string(c.fps) + " fps, every " + std::to_string(c.keep) + "th move, " +
                           std::to_string(c.per_frame) + " a frame";
    EXPECT_TRUE(s.t.log().contains("<b>ON GAME COMPLETED!</b>")) << at << ", " << strokes << " strokes";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(s.form(i)->activePartIndex, static_cast<int>(s.form(i)->listParts.size())) << at << ", form " << i;
    // Each stroke took one trace: none was left unfinished and tried again.
    EXPECT_EQ(strokes, 6) << at;
  }
}
