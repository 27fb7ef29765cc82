// A press anywhere on the screen while a dimmed pop-up is open reaches only the pop-up: on the real
// content, each pop-up over the island map, over an island's letters and over a minigame. Every
// collider of the scene carries a recorder and a probe reads the pointer as game code does, so
// whatever lies behind the pop-up would show a press, a release or a tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_module.h"
#include "framework/GlobalManager.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/panels/SponsorsPanel.h"
#include "framework/ui/FadedBG.h"
#include "game/game_registry.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"
#include "support/minigame_harness.h"
#include "support/screen_box.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// On every collider's object: what the collider router delivers to it.
class PressRecorder : public Component {
  ENG_COMPONENT(PressRecorder, Component)
 public:
  int events = 0;
  bool wants_pointer() const override { return true; }
  void on_pointer_press() override { ++events; }
  void on_pointer_release() override { ++events; }
  void on_pointer_tap() override { ++events; }
};

// The pointer as game code reads it.
class PollRecorder : public Component {
  ENG_COMPONENT(PollRecorder, Component)
 public:
  int events = 0;
  void update() override {
    const Input& in = Input::get();
    events += in.pressed() + in.held() + in.released();
  }
};

// What the world behind the pop-ups received since the recorders were (re)placed.
struct WorldEar {
  World& w;
  std::vector<Handle<PressRecorder>> colliders;
  Handle<PollRecorder> poll;
  explicit WorldEar(World& world) : w(world) {
    for (Collider* c : w.find_all<Collider>(true)) {
      PressRecorder* r = c->object()->get_component<PressRecorder>();
      if (!r) r = c->object()->add_component<PressRecorder>();
      r->events = 0;
      colliders.emplace_back(r);
    }
    poll = Handle<PollRecorder>(w.create_object("PollRecorder")->add_component<PollRecorder>());
  }
  int colliders_heard() const {
    int n = 0;
    for (const auto& h : colliders)
      if (h.get()) n += h.get()->events;
    return n;
  }
  int heard() const { return colliders_heard() + (poll.get() ? poll.get()->events : 0); }
};

struct PopUp {
  const char* name;
  std::function<void(GlobalManager&)> open;
  std::function<Object*(GlobalManager&)> root;
  std::function<void(GlobalManager&)> close;
};

const std::vector<PopUp>& popups() {
  static const std::vector<PopUp> p = {
      {"parents' gate", [](GlobalManager& g) { g.OnInfoButtonClicked(); },
       [](GlobalManager& g) -> Object* { return g.GetParentsPanelReference()->object(); },
       [](GlobalManager& g) { g.GetParentsPanelReference()->Close(); }},
      {"info", [](GlobalManager& g) { g.OnPassedParentalGate(); },
       [](GlobalManager& g) -> Object* { return g.GetInfoPanelReference()->object(); },
       [](GlobalManager& g) { g.GetInfoPanelReference()->CloseScreen(); }},
      {"sponsors", [](GlobalManager& g) { g.OpenSponsorsPopUp(); },
       [](GlobalManager& g) -> Object* { return g.GetSponsorsPanelReference()->object(); },
       [](GlobalManager& g) { g.GetSponsorsPanelReference()->CloseScreen(); }},
      {"sign-up", [](GlobalManager& g) { g.OnCreateAccountClicked(); },
       [](GlobalManager& g) -> Object* { return g.GetRegistrationPanelReference()->object(); },
       [](GlobalManager& g) { g.GetRegistrationPanelReference()->Close(); }},
      {"update", [](GlobalManager& g) { g.GetForceUpdateController()->PopIn(0.4f); },
       [](GlobalManager& g) -> Object* { return g.GetForceUpdateController()->object(); },
       [](GlobalManager& g) { g.GetForceUpdateController()->OnCancelClicked(); }},
  };
  return p;
}

using support::under;

// A grid over the whole screen and the screen points of what the backdrop offers to a finger.
std::vector<Vec2> press_points(World& w, const std::vector<std::string>& names) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 5; ++j)
      pts.push_back({Screen::width() * (0.04f + 0.92f * i / 6.0f), Screen::height() * (0.04f + 0.92f * j / 4.0f)});
  for (const std::string& n : names) {
    Object* o = w.find_by_path(n);
    EXPECT_TRUE(o) << n;
    if (!o) continue;
    auto p = Input::get().screen_point_of(*o);
    EXPECT_TRUE(p.has_value()) << n;
    // Inside the screen only.
    if (p && p->x >= 0 && p->y >= 0 && p->x < Screen::width() && p->y < Screen::height()) pts.push_back(*p);
    else ADD_FAILURE() << n << " is not on the screen";
  }
  return pts;
}

// Presses each point with every pop-up in turn. Before that, without a pop-up, the world hears a
// press on the last of `names` (its collider) or the centre (the test would otherwise prove
// nothing); it is released off it, so a letter is pressed but not tapped.
void expect_presses_reach_only_the_popup(TestApp& t, const std::string& backdrop,
                                         const std::vector<std::string>& names) {
  GlobalManager* g = GlobalManager::Instance();
  ASSERT_TRUE(g);
  const std::vector<Vec2> pts = press_points(t.world(), names);
  const Vec2 corner{4, 4};  // on the dimmed background only, when a pop-up is open
  {
    WorldEar ear(t.world());
    t.pointer_down(names.empty() ? Vec2{Screen::width() * 0.5f, Screen::height() * 0.5f} : pts.back());
    t.step(2);
    t.pointer_move(corner);
    t.pointer_up();
    t.step(2);
    ASSERT_GT(ear.heard(), 0) << backdrop << ": without a pop-up the game hears the press";
    if (!names.empty()) {
      ASSERT_GT(ear.colliders_heard(), 0) << backdrop << ": without a pop-up " << names.back() << " hears the press";
    }
    t.run_seconds(1.5);
  }
  for (const PopUp& p : popups()) {
    p.open(*g);
    t.run_seconds(1.0);
    Object* root = p.root(*g);
    ASSERT_TRUE(root->active_in_hierarchy()) << p.name;
    WorldEar ear(t.world());
    for (const Vec2 at : pts) {
      Object* hit = ui_raycast(at);
      EXPECT_TRUE(under(hit, root) || under(hit, g->GetFadedBG()->object()))
          << backdrop << ", " << p.name << ": the press at " << at.x << ", " << at.y << " lands on "
          << (hit ? hit->path() : std::string("nothing of the UI"));
      // A press on one of the pop-up's controls is released off it, so the pop-up stays as it is.
      const bool control = hit && hit->get_component_in_parent<Selectable>();
      t.pointer_down(at);
      t.step(2);
      if (control) t.pointer_move(corner);
      t.pointer_up();
      t.step(2);
      EXPECT_EQ(ear.heard(), 0) << backdrop << ", " << p.name << ": the world heard the press at " << at.x << ", "
                                << at.y;
      if (ear.heard() > 0) break;
    }
    ASSERT_TRUE(root->active_in_hierarchy()) << p.name << " stayed open through the presses";
    p.close(*g);
    t.run_seconds(1.0);
  }
}

}  // namespace

TEST(PopUpPresses, OverTheMapAndOverAnIslandsLetters) {
  TestApp t({.types = {register_game_types}});
  ASSERT_TRUE(t.load("SplashScreen").ok);
  // The first run's tour ends on island 1 about 17.4 s into the menu.
  t.run_seconds(22);
  ASSERT_EQ(t.world().active_scene_name(), "MainMenu");
  expect_presses_reach_only_the_popup(t, "the map", {"Island1/IslandClick"});

  // Island 1 opens; its instruction is skipped; its letters take taps.
  std::string err;
  ASSERT_TRUE(t.app().set_input_script("+0 tap-object Island1/IslandClick\n+6.5 tap-object SkipArea\n"
                                       "+0.1 tap-object SkipArea\n",
                                       "letters", err))
      << err;
  t.run_seconds(9);
  expect_presses_reach_only_the_popup(t, "island 1's letters", {"geem", "ba"});
}

TEST(PopUpPresses, OverAMinigame) {
  // The rope swing reads the pointer itself: a tap anywhere makes the monster leap.
  minigame_harness::Minigame m({.scene = "Island5_Game2", .letter = "tha"});
  m.run_seconds(2);
  auto* swing = m.world().find_first<Shared_RopeSwingController>();
  ASSERT_TRUE(swing);
  expect_presses_reach_only_the_popup(m.app(), "the rope swing", {});
  const float leapt = swing->starTime;
  EXPECT_GT(leapt, 0.0f);  // the press without a pop-up made it leap
  GlobalManager::Instance()->OnInfoButtonClicked();
  m.run_seconds(1);
  m.app().pointer_down({960, 540});
  m.step(2);
  m.app().pointer_up();
  m.run_seconds(2);
  EXPECT_EQ(swing->starTime, leapt);  // no leap through the gate
}
