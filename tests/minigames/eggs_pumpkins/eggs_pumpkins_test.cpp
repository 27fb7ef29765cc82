// The egg game on dal's real scene (Island1_Game1) and the pumpkin game on yaa's (Island5_Game1),
// through the minigame harness: what a catch, a rim hit, a miss and the laying zone do. The
// spawners are stopped after the first frame so only the items a test drops are in play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/CatchSpawners.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/puzzle/eggs_pumpkins/CatchChecks.h"
#include "minigames/puzzle/eggs_pumpkins/EggPieces.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Catch {
  Minigame m;
  std::string root;
  Catch(const std::string& scene, const std::string& letter, const std::string& game)
      : m({.scene = scene, .letter = letter}), root(game + "(Clone)/") {
    m.step(2);
    for (SpawnEgg* s : m.world().find_all<SpawnEgg>()) s->cancel_invoke();
    eng::audio().clear_record();
  }
  eng::Object* at(const std::string& path) { return m.world().find_by_path(root + path); }
  GameManager& mgr() { return *GameManager::Ins.get(); }
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  // A live copy of a template ("Right", "Wrong1"...: the spawner's list) at (x, y), at rest.
  eng::Object* drop(const std::string& tmpl, float x, float y) {
    eng::Object* t = nullptr;
    for (const auto& h : m.world().find_all<SpawnEgg>()[0]->LetterEggs)
      if (h.get() && h->name() == tmpl) t = h.get();
    EXPECT_NE(t, nullptr) << tmpl;
    if (!t) return nullptr;
    eng::Object* o = m.world().instantiate(*t, eng::InstantiateOptions::at({x, y, 0}));
    o->set_active(true);
    return o;
  }
  int one_shots(const std::string& clip) const {
    int n = 0;
    for (const auto& r : eng::audio().record()) n += r.op == "one_shot" && r.clip == clip;
    return n;
  }
  // Steps until pred holds, at most `seconds`; the time it first held (-1: never).
  template <class P>
  double until(P pred, double seconds) {
    for (int f = 0; f < seconds * 60; ++f) {
      if (pred()) return now();
      m.step();
    }
    return pred() ? now() : -1;
  }
};

struct Eggs : Catch {
  Eggs() : Catch("Island1_Game1", "dal", "Eggs") {}
  eng::Object* nest() { return at("Nest"); }
};

struct Pumpkins : Catch {
  Pumpkins() : Catch("Island5_Game1", "yaa", "Pumpkins") {}
  eng::Object* basket() { return at("Basket"); }
};

}  // namespace

TEST(Eggs, ARightEggInTheNestSinksThenBurstsIntoStarsAndCounts) {
  Eggs e;
  const eng::Vec3 n = e.nest()->transform().position();
  eng::Handle<eng::Object> egg(e.drop("Right", n.x, n.y + 1.6f));
  const double in = e.until([&] { return egg->transform().parent() == &e.nest()->transform(); }, 3);
  ASSERT_GE(in, 0);
  // At once: frozen in the nest, the hit and letter sounds, the nest shaking, no trail yet.
  EXPECT_FALSE(egg->get_component<eng::RigidBody>()->simulated());
  EXPECT_EQ(e.one_shots("Catch"), 1);
  EXPECT_EQ(e.one_shots("dal"), 1);
  EXPECT_TRUE(e.m.calls("CollectToChest").empty());
  e.m.step(2);
  EXPECT_NE(e.nest()->transform().local_position().y, -2.4f);  // the shake moves it up and down
  // 0.4 s after the entry: stars under the nest, the correct sound, the trail from the nest, gone.
  const double gone = e.until([&] { return !egg.get(); }, 1);
  EXPECT_NEAR(gone - in, 0.4, kFrame + 1e-6);
  const auto trail = e.m.calls("CollectToChest");
  ASSERT_EQ(trail.size(), 1u);
  EXPECT_NEAR(trail[0].args["duration"].get<double>(), 2.35, 1e-6);
  EXPECT_NEAR(trail[0].args["x"].get<double>(), e.nest()->transform().position().x, 1e-3);
  EXPECT_NEAR(trail[0].args["y"].get<double>(), e.nest()->transform().position().y, 1e-3);
  EXPECT_EQ(e.one_shots("Correct"), 1);
  EXPECT_EQ(e.mgr().Score, 1);
  int stars = 0;
  for (eng::Transform* c : e.nest()->transform().children()) stars += c->object()->name() == "StarPoof(Clone)";
  EXPECT_EQ(stars, 1);
  EXPECT_TRUE(e.m.calls("OnIncorrect").empty());
}

TEST(Eggs, TheSinkAndTheEndOfEachAnswer) {
  // Right sinks 0.7 and counts; wrong sinks 0.6, is reported at once, and at 0.4 s bursts with the
  // wrong sound and the screen shake.
  struct Case {
    const char* tmpl;
    float sink;
    bool right;
  };
  for (const Case& c : {Case{"Right", 0.7f, true}, Case{"Wrong1", 0.6f, false}}) {
    SCOPED_TRACE(c.tmpl);
    Eggs e;
    const eng::Vec3 n = e.nest()->transform().position();
    eng::Handle<eng::Object> egg(e.drop(c.tmpl, n.x, n.y + 1.6f));
    ASSERT_GE(e.until([&] { return egg->transform().parent() == &e.nest()->transform(); }, 3), 0);
    const float y0 = egg->transform().position().y;
    EXPECT_EQ(e.m.calls("OnIncorrect").size(), c.right ? 0u : 1u);
    e.m.run_seconds(0.35);
    EXPECT_NEAR(y0 - egg->transform().position().y, c.sink, 0.1f);  // most of the 0.5 s sink
    CameraShake* shake = CameraShake::Ins.get();
    ASSERT_NE(shake, nullptr);
    EXPECT_FALSE(shake->shaking());
    e.until([&] { return !egg.get(); }, 1);
    EXPECT_EQ(shake->shaking(), !c.right);
    EXPECT_EQ(e.one_shots("Wrong"), c.right ? 0 : 1);
    EXPECT_EQ(e.mgr().Score, c.right ? 1 : 0);
    EXPECT_EQ(e.m.calls("CollectToChest").size(), c.right ? 1u : 0u);
  }
}

TEST(Eggs, AnEggOnTheRimIsPushedUpSpinningAndCanStillFallIn) {
  Eggs e;
  const eng::Vec3 n = e.nest()->transform().position();
  eng::Handle<eng::Object> egg(e.drop("Right", n.x + 1.45f, n.y + 1.4f));
  egg->get_component<eng::RigidBody>()->set_freeze_rotation(true);
  auto* force = egg->get_component<eng::ConstantForce>();
  ASSERT_GE(e.until([&] { return force->torque == 20.0f; }, 3), 0);
  EXPECT_EQ(force->force.x, 0.0f);
  EXPECT_EQ(force->force.y, 10.0f);
  EXPECT_FALSE(egg->get_component<eng::RigidBody>()->freeze_rotation());
  // Nudged over the trigger it is still caught.
  egg->transform().set_position({n.x, n.y + 0.9f, 0});
  EXPECT_GE(e.until([&] { return !egg.get(); }, 3), 0);
  EXPECT_EQ(e.mgr().Score, 1);
}

TEST(Eggs, ARightEggOnTheGroundBreaksAndAWrongOneFallsThrough) {
  Eggs e;
  const float x = 6.5f;  // far from the nest
  e.nest()->transform().set_position({-6, -2.4f, 0});
  eng::Handle<eng::Object> right(e.drop("Right", x, -2.8f));
  eng::Handle<eng::Object> wrong(e.drop("Wrong2", x - 2.5f, -2.8f));
  const double hit = e.until([&] { return !right->get_component<eng::RigidBody>()->simulated(); }, 3);
  ASSERT_GE(hit, 0);
  // The hit sound plays on the egg's own source after its contact stopped the whistle.
  int hits = 0;
  for (const auto& r : eng::audio().record()) hits += r.op == "play" && r.clip == "Crack";
  EXPECT_EQ(hits, 1);
  for (eng::Renderer* r : right->get_components_in_children<eng::Renderer>(true)) EXPECT_FALSE(r->enabled());
  eng::Object* broken = nullptr;
  for (const auto& o : e.m.world().scene_roots())
    if (o->name() == "BrokenEgg(Clone)") broken = o;
  ASSERT_NE(broken, nullptr);
  EXPECT_NEAR(broken->transform().position().x, right->transform().position().x, 1e-3);
  const double logged = e.until([&] { return e.m.app().log().count("BreakEgg") > 0; }, 2);
  EXPECT_NEAR(logged - hit, 1.0, 2 * kFrame);
  e.m.run_seconds(1.1);
  EXPECT_NEAR(broken->transform().local_scale().x, 0.0f, 1e-4);
  EXPECT_TRUE(right.get());  // neither is destroyed
  // The wrong egg lost its collider at the ground and dropped through, out of the scene (an egg
  // resting on the ground would still be there).
  EXPECT_FALSE(wrong.get());
  EXPECT_EQ(e.mgr().Score, 0);
  EXPECT_TRUE(e.m.calls("OnIncorrect").empty());
}

TEST(Eggs, TheLayingZoneLiftsAnEggOnceAndAZoneWithoutChangePhysicsDoesNothing) {
  for (bool change : {true, false}) {
    SCOPED_TRACE(change);
    Eggs e;
    e.at("LayingZone")->get_component<FallingTriggerDaa>()->ChangePhysics = change;
    eng::Handle<eng::Object> egg(e.drop("Wrong1", 0, 3.2f));
    e.m.step(3);
    const float vy = egg->get_component<eng::RigidBody>()->velocity().y;
    if (change)
      EXPECT_GT(vy, 0.5f);
    else
      EXPECT_LT(vy, 0.0f);
    // It leaves the zone downward and falls on.
    EXPECT_GE(e.until([&] { return egg->transform().position().y < 1.5f; }, 3), 0);
  }
}

TEST(Pumpkins, TheBasketShakesForEveryPumpkinAndTheEndComesAfterAFifthOfASecond) {
  for (const char* tmpl : {"Right", "Wrong2"}) {
    SCOPED_TRACE(tmpl);
    Pumpkins p;
    const bool right = std::string(tmpl) == "Right";
    const eng::Vec3 b = p.basket()->transform().position();
    eng::Transform& picture = p.at("Basket/Picture")->transform();
    eng::Handle<eng::Object> item(p.drop(tmpl, b.x, b.y + 2.0f));
    const double in = p.until([&] { return p.one_shots("Catch") > 0; }, 3);
    ASSERT_GE(in, 0);
    EXPECT_EQ(p.m.calls("OnIncorrect").size(), right ? 0u : 1u);
    EXPECT_EQ(p.one_shots("yaa"), right ? 1 : 0);
    p.m.step(3);
    EXPECT_NE(picture.local_position().y, 0.0f);
    // Not caught hold of: it keeps falling under physics, at the top level.
    EXPECT_TRUE(item->get_component<eng::RigidBody>()->simulated());
    EXPECT_EQ(item->transform().parent(), nullptr);
    const double gone = p.until([&] { return !item.get(); }, 1);
    EXPECT_NEAR(gone - in, 0.18, kFrame + 1e-6);
    EXPECT_EQ(p.mgr().Score, right ? 1 : 0);
    EXPECT_EQ(p.m.calls("CollectToChest").size(), right ? 1u : 0u);
    EXPECT_EQ(CameraShake::Ins->shaking(), !right);
    p.m.run_seconds(0.6);
    EXPECT_EQ(picture.local_position().y, 0.0f);
  }
}

TEST(Pumpkins, OverlappingCatchesLeaveTheBasketAtRest) {
  Pumpkins p;
  const eng::Vec3 b = p.basket()->transform().position();
  eng::Transform& picture = p.at("Basket/Picture")->transform();
  p.drop("Right", b.x - 0.4f, b.y + 1.2f);
  p.until([&] { return p.one_shots("Catch") > 0; }, 3);
  p.m.run_seconds(0.2);  // the first shake is under way
  p.drop("Wrong1", b.x + 0.4f, b.y + 1.2f);
  p.until([&] { return p.one_shots("Catch") > 1; }, 3);
  p.m.run_seconds(1.0);
  EXPECT_EQ(picture.local_position().x, 0.0f);
  EXPECT_EQ(picture.local_position().y, 0.0f);
}

TEST(EggsPumpkins, AnObjectWithoutAnAnswerMarkIsIgnored) {
  Eggs e;
  const eng::Vec3 n = e.nest()->transform().position();
  eng::Object* stray = e.drop("Right", n.x, n.y + 1.6f);
  e.m.world().destroy(stray->get_component<EggType>());
  e.m.run_seconds(2);
  EXPECT_EQ(e.mgr().Score, 0);
  EXPECT_TRUE(e.m.calls("CollectToChest").empty());
  int warned = 0;
  for (const eng::LogRecord& r : e.m.app().log().records) warned += r.text.find("without EggType") != std::string::npos;
  EXPECT_EQ(warned, 2);  // once by the nest it fell through, once by the ground it lies on
}

// A child slides the catcher to the screen's side, into the unseen walls that keep the items on
// screen: scenery, not an item without its mark, so nothing is logged and nothing counts.
TEST(EggsPumpkins, ACatcherSlidIntoTheSideWallsLogsNothing) {
  struct Case {
    const char* scene;
    const char* letter;
    const char* game;
    const char* catcher;
  };
  for (const Case& k : {Case{"Island1_Game1", "dal", "Eggs", "Nest"}, Case{"Island5_Game1", "yaa", "Pumpkins", "Basket"}}) {
    SCOPED_TRACE(k.game);
    Catch c(k.scene, k.letter, k.game);
    eng::Object* catcher = c.at(k.catcher);
    ASSERT_NE(catcher, nullptr);
    const eng::Vec3 home = catcher->transform().local_position();
    for (float x : {-4.6f, 4.6f, 0.0f}) {
      catcher->transform().set_local_position({x, home.y, home.z});
      c.m.run_seconds(0.3);
    }
    int warned = 0;
    for (const eng::LogRecord& r : c.m.app().log().records) warned += r.level >= eng::LogLevel::warning;
    EXPECT_EQ(warned, 0);
    EXPECT_TRUE(c.m.calls("CollectToChest").empty());
    EXPECT_TRUE(c.m.calls("OnIncorrect").empty());
  }
}

TEST(EggsPumpkins, TheGameEndsOnceAfterTwelveRightCatchesWhateverComesLater) {
  Eggs e;
  const eng::Vec3 n = e.nest()->transform().position();
  for (int k = 0; k < 13; ++k) {
    eng::Handle<eng::Object> egg(e.drop("Right", n.x, n.y + 1.6f));
    e.until([&] { return !egg.get(); }, 3);
  }
  EXPECT_EQ(e.mgr().Score, 13);
  ASSERT_TRUE(e.m.run_until("ShowEndScreen", 3));
  e.m.run_seconds(1);
  ASSERT_EQ(e.m.calls("ShowEndScreen").size(), 1u);
  EXPECT_EQ(e.m.calls("CollectToChest").size(), 13u);
}

// The letter on a falling item is what the child reads: however the spawner's torque turns it, it
// stays near upright while it falls free, down to an item's height above the catcher (on the rim
// and in the catch it may spin, as it should).
TEST(EggsPumpkins, AFallingItemsLetterStaysNearUpright) {
  struct Case {
    const char* scene;
    const char* letter;
    const char* catcher;
  };
  for (const Case& k : {Case{"Island1_Game1", "dal", "Nest"}, Case{"Island5_Game1", "yaa", "Basket"}}) {
    SCOPED_TRACE(k.letter);
    Minigame m({.scene = k.scene, .letter = k.letter, .script = winning_script(k.scene, k.letter)});
    m.step(2);
    eng::Object* catcher = nullptr;
    for (CheckEggs* c : m.world().find_all<CheckEggs>()) catcher = c->object();
    for (CheckPumpkin* c : m.world().find_all<CheckPumpkin>()) catcher = c->object();
    ASSERT_NE(catcher, nullptr);
    const float floor_y = catcher->transform().position().y + 1.6f;
    float worst = 0;
    int seen = 0;
    for (int f = 0; f < 40 * 60; ++f) {
      m.step();
      for (EggType* e : m.world().find_all<EggType>()) {
        if (!e->object()->active_in_hierarchy() || e->transform().position().y < floor_y) continue;
        const eng::Vec3 up = e->transform().rotation() * eng::Vec3{0, 1, 0};
        const float a = std::abs(std::atan2(up.x, up.y)) * 57.2958f;
        worst = std::max(worst, a);
        ++seen;
      }
    }
    EXPECT_GT(seen, 0);
    EXPECT_LE(worst, 20.0f) << "a letter turned " << worst << " degrees on its way down";
  }
}
