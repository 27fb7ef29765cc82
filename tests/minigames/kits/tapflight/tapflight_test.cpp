// The tap-to-fly family: the manager's win, the flyer, the letter catch and obstacles, the three
// spawners and the win stars, and derived classes that replace every virtual slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "framework/GlobalManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/tapflight/FlightCatch.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/tapflight/SpawnLetters.h"
#include "minigames/kits/tapflight/TapContrroller.h"
#include "minigames/kits/tapflight/WinStars.h"
#include "tests/minigames/kits/catchfly_fixture.h"

using namespace catchfly;

namespace {

// ---- derived classes over every virtual slot ----

std::vector<std::string>& calls() {
  // All the derived classes below write to this one log. It outlives each game, so FlyGame clears
  // it before a scene is opened.
  static std::vector<std::string> c;
  return c;
}

// Records its slots and still forwards to the base, so the flyer behaves as usual while the log
// shows that the overrides were reached.
class TestFlyer : public TapContrroller {
  ENG_COMPONENT(TestFlyer, TapContrroller)
 public:
  void on_first_frame() override {
    calls().push_back("flyer first frame");
    TapContrroller::on_first_frame();
  }
  void update() override {
    // Frames in a row are folded into one entry. Otherwise a second of play would add sixty lines
    // and bury the other calls.
    if (calls().empty() || calls().back() != "flyer frame") calls().push_back("flyer frame");
    TapContrroller::update();
  }
  void on_collision_enter(const eng::Collision& c) override {
    // The base runs first, so an entry in the log means that its collision handling has already
    // returned.
    TapContrroller::on_collision_enter(c);
    calls().push_back("flyer collision");
  }
};

// The first frame is forwarded because the base sets up the repeated spawning there. LetterSpawn
// is replaced outright, so a scene with this spawner needs no letters.
class TestSpawner : public SpawnLetters {
  ENG_COMPONENT(TestSpawner, SpawnLetters)
 public:
  void on_first_frame() override {
    calls().push_back("spawner first frame");
    SpawnLetters::on_first_frame();
  }
  void LetterSpawn() override { calls().push_back("spawn"); }
};

// Replaces the spawn without calling the base, so a win can be tested without a star template in
// the scene.
class TestStars : public SpawnStarsForWin {
  ENG_COMPONENT(TestStars, SpawnStarsForWin)
 public:
  void SpawnWinStar() override { calls().push_back("stars"); }
};

// Does not forward to the base, so play does not start when an instruction ends; the log entry is
// the only effect.
class TestManager : public Game1ManagerFaa {
  ENG_COMPONENT(TestManager, Game1ManagerFaa)
 public:
  void callBack() override { calls().push_back("callBack"); }
};

// Scenes name their components by type string, so these classes must be registered before a scene
// can create them.
void register_test_types(eng::Registry& r) {
  r.add<TestFlyer>();
  r.add<TestSpawner>();
  r.add<TestStars>();
  r.add<TestManager>();
}

// Supplies the sounds and effect prefabs that the scene builders below refer to by path. Each
// sound lasts 2 s, which also sets the length of the spoken instruction.
struct FlyGame : Game {
  FlyGame() : Game({.types = {register_test_types}}) {
    calls().clear();
    for (const char* c : {"Voice", "Right", "Tap", "Correct", "Wrong"})
      t.add_resource(std::string("Sfx/") + c, "audio", R"({"length": 2})");
    t.add_resource("Fx/Good", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "GoodFx"}]})");
    t.add_resource("Fx/Bad", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "BadFx"}]})");
  }
  Game1ManagerFaa* m() { return Game1ManagerFaa::Instance.get(); }
  // The lookup by base type also finds a TestFlyer, which the collision test depends on.
  TapContrroller* flyer() { return get<TapContrroller>("Flyer"); }
  eng::RigidBody* body() { return get<eng::RigidBody>("Flyer"); }
};

json asset(const std::string& p) { return {{"asset", p}}; }

// Builds the manager, the sound manager and the particle manager that nearly every scene here
// needs. They use ids 10 to 12, 60 to 62, 65 and 66, so a test has to number its own objects
// around them.
std::vector<json> manager(const std::string& type = "Game1ManagerFaa", json fields = json::object()) {
  json f = {{"MonsterInstructionAudio", ref(12)}, {"activeLetter", "ba"}};
  // Copied over the defaults key by key, so a test can replace a single field and keep the others.
  for (auto& [k, v] : fields.items()) f[k] = v;
  return {obj(10, "FlyManager", {comp(11, type, f), comp(12, "AudioSource", {{"play_on_awake", false}, {"clip", asset("Sfx/Voice")}})}),
          obj(60, "SoundManagerFaaGame1",
              {comp(61, "AudioSource", {{"play_on_awake", false}}),
               comp(62, "SoundManagerFaaGame1", {{"AS", ref(61)}, {"HitTapGameSound", asset("Sfx/Tap")},
                                                  {"CorrectSFX", asset("Sfx/Correct")}, {"InCorrectSFX", asset("Sfx/Wrong")}})}),
          obj(65, "ParticleManager", {comp(66, "ParticleManager", {{"ParticleSelectCurrect", asset("Fx/Good")},
                                                                   {"ParticleSelectIncurrect", asset("Fx/Bad")}})})};
}

// Takes ids 20 to 23, leaving 24 free for a test that adds another component to the flyer.
json flyer(const std::string& type = "TapContrroller", json fields = json::object(), float y = 0) {
  json f = {{"TapForce", 300}, {"TapSound", true}};
  for (auto& [k, v] : fields.items()) f[k] = v;
  return obj(20, "Flyer",
             {comp(21, "RigidBody", {{"gravity_scale", 1}, {"mass", 1}, {"freeze_rotation", true}}),
              comp(22, "CircleCollider", {{"radius", 0.5}}), comp(23, type, f)},
             {{"transform", at(0, y)}});
}

// A letter at x (inactive templates when `active` is false).
json letter(int id, const std::string& name, bool right, float x, bool active = true) {
  // A letter uses six ids in a row, from id to id + 5, which is why the tests number their letters
  // ten apart.
  return obj(id, name,
             {comp(id + 1, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}}), comp(id + 2, "SpriteRenderer"),
              comp(id + 3, "AnswerType", {{"type", right ? "True" : "False"}, {"SoundAnswer", asset("Sfx/Right")}}),
              comp(id + 4, "AudioSource", {{"play_on_awake", false}}), comp(id + 5, "SelectLetter")},
             {{"transform", at(x, 0)}, {"active", active}});
}

std::vector<json> join(std::vector<std::vector<json>> parts) {
  std::vector<json> out;
  for (auto& p : parts)
    for (auto& o : p) out.push_back(o);
  return out;
}

// Brings an angle above 180 into the negative range, so a downward tilt read as 335 becomes -25
// and can be compared with zero.
float rot_z(eng::Transform& t) {
  float a = t.euler_angles().z;
  return a > 180 ? a - 360 : a;
}

}  // namespace

TEST(Game1ManagerFaa, TwelfthLetterWinsOnceWithTheStarsAndTheEndScreenFourSecondsLater) {
  FlyGame g;
  g.open(join({manager(), {obj(30, "Stars", {comp(31, "TestStars")})}}), {.on = true});
  EXPECT_TRUE(g.logged("StartPlay"));
  EXPECT_TRUE(g.hub("PlayMonsterInstruction").empty());
  std::vector<int> raised;
  g.m()->OnStopGame.add([&](int v) { raised.push_back(v); });
  // Eleven points must raise nothing. The twelfth is the first to reach the manager's default
  // target.
  for (int i = 0; i < 11; ++i) g.m()->AddScore();
  EXPECT_TRUE(raised.empty());
  g.m()->AddScore();
  const double won = g.at();
  EXPECT_EQ(raised, std::vector<int>{1});
  EXPECT_TRUE(g.m()->gameCompleted);
  EXPECT_TRUE(g.logged("12"));
  EXPECT_EQ(calls(), std::vector<std::string>{"stars"});  // the derived slot, not the base
  // A point after the win still adds to Score, but it must not raise the stop or call for the
  // stars again.
  g.m()->AddScore();
  EXPECT_EQ(g.m()->Score, 13);
  EXPECT_EQ(raised.size(), 1u);
  EXPECT_EQ(calls().size(), 1u);
  // The end screen is bracketed closely: still absent two frames before the 4 s are up, and there
  // one frame after.
  g.to(won + 4 - 2.0 / 60);
  EXPECT_TRUE(g.hub("ShowEndScreen").empty());
  g.to(won + 4 + 1.0 / 60);
  const auto end = g.hub("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["playSpeedEnding"], true);
  EXPECT_EQ(end[0]["showMonster"], true);
}

TEST(Game1ManagerFaa, FirstVisitInstructionEndsInTheDerivedCallBackAndTheSkipIsFiltered) {
  // The Game1 flag selects the slot the manager answers to, and the active letter must be its own
  // "ba". Rows two and four each break one of these conditions, so the skip must leave the
  // instruction playing.
  struct Case {
    bool game1;
    const char* slot;
    const char* letter;
    bool acts;
  } cases[] = {{false, "Game2", "ba", true}, {false, "Game1", "ba", false}, {true, "Game1", "ba", true}, {true, "Game1", "seen", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " " + c.letter);
    FlyGame g;
    g.open(manager("TestManager", {{"HaveInstruction", true}, {"Game1", c.game1}}),
           {.on = true, .slot = c.slot, .letter = c.letter, .firstVisit = true});
    ASSERT_EQ(g.hub("PlayMonsterInstruction").size(), 1u);
    EXPECT_TRUE(g.get<eng::AudioSource>("FlyManager")->is_playing());  // at once
    GlobalManager::Instance()->OnTutorialSkipped.raise();
    EXPECT_EQ(calls().size(), c.acts ? 1u : 0u);
    EXPECT_EQ(g.get<eng::AudioSource>("FlyManager")->is_playing(), !c.acts);
  }
  // Without a skip the instruction's end reaches the derived callBack.
  FlyGame g;
  g.open(manager("TestManager", {{"HaveInstruction", true}}), {.on = true, .slot = "Game2", .firstVisit = true});
  // Eight seconds is well past the 2 s voice clip, so the instruction has ended by itself.
  g.to(8);
  EXPECT_EQ(calls(), std::vector<std::string>{"callBack"});
  EXPECT_FALSE(g.logged("StartPlay"));
}

TEST(TapContrroller, HangsUntilTheFirstTapThenEachTapKicksOnceBelowTheCeiling) {
  FlyGame g;
  g.open(join({manager(), {flyer()}}));
  eng::Transform& f = g.find("Flyer")->transform();
  // Until the first tap the body has no gravity. The scene's value of 1 is kept in TempGravity,
  // from where the tap restores it.
  EXPECT_FLOAT_EQ(g.body()->gravity_scale(), 0);
  EXPECT_FLOAT_EQ(g.flyer()->TempGravity, 1);
  EXPECT_NEAR(rot_z(f), -25, 1e-3);
  g.to(1);
  EXPECT_FLOAT_EQ(f.position().y, 0);
  // The flyer is given a fall of 3 m/s first. A kick that merely added to it would end near 3
  // instead of 6, so the check below also proves that the old speed is cleared.
  g.body()->set_velocity({0, -3});
  // The press lands 5 units away from the flyer, since a tap counts wherever it falls.
  g.t.press_world({5, 0, 0});
  g.t.step(1);
  EXPECT_FLOAT_EQ(g.body()->gravity_scale(), 1);
  EXPECT_EQ(g.played("Tap"), 1);
  g.t.step(2);
  // Zeroed, then 300 N for one 0.02 s step on 1 kg (6 m/s), less the gravity of the steps so far.
  EXPECT_NEAR(g.body()->velocity().y, 6, 0.5);
  g.t.pointer_up();
  g.t.step(1);
  const float vy = g.body()->velocity().y;
  g.t.step(6);
  EXPECT_LT(g.body()->velocity().y, vy);  // no further lift while held or after
  EXPECT_LT(rot_z(f), 0);                  // tilting back down
  // At the ceiling a tap restores gravity but gives no lift.
  f.set_position({0, 4.6f, 0});
  g.body()->set_velocity({0, -1});
  g.t.press_world({5, 0, 0});
  g.t.step(3);
  EXPECT_LT(g.body()->velocity().y, -1);
}

TEST(TapContrroller, IgnoresTapsAndStaysStillWhileAnInstructionPlays) {
  FlyGame g;
  g.open(join({manager(), {flyer()}}), {.on = true});
  eng::Transform& f = g.find("Flyer")->transform();
  GlobalManager::Instance()->tutorialPlaying = true;
  // The starting tilt is removed so that even one frame of tilting during the instruction would
  // show as a nonzero angle.
  f.set_rotation(eng::Quat::identity());
  g.t.press_world({5, 0, 0});
  g.t.step(10);
  EXPECT_FLOAT_EQ(g.body()->gravity_scale(), 0);
  EXPECT_NEAR(rot_z(f), 0, 1e-3);
  EXPECT_EQ(g.played("Tap"), 0);
  // Clearing the flag is enough to bring the flyer back to life: its tilt moves in the very next
  // frame.
  GlobalManager::Instance()->tutorialPlaying = false;
  g.t.step(1);
  EXPECT_LT(rot_z(f), 0);
}

TEST(TapContrroller, CollisionsSlowTimeUntilTheNextTapAndTheFlyerNeverLeavesItSlow) {
  FlyGame g;
  // Without tap force the first tap only switches gravity on, so the flyer drops. The ground's top
  // is at -1.5 and the flyer's radius is 0.5, so it lands at about y = -1, well within the 1.5 s.
  g.open(join({manager(), {flyer("TestFlyer", {{"TapForce", 0}}),
                           obj(40, "Ground", {comp(41, "BoxCollider", {{"size", {20, 1}}})}, {{"transform", at(0, -2)}})}}));
  g.t.press_world({5, 0, 0});  // gravity on: it falls onto the ground
  g.t.step(2);
  // The finger is lifted here so that the next press counts as a new tap.
  g.t.pointer_up();
  g.to(1.5);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.99f);
  // The derived flyer's slots ran, its collision step after the base's.
  EXPECT_EQ(calls()[0], "flyer first frame");
  EXPECT_NE(std::find(calls().begin(), calls().end(), "flyer frame"), calls().end());
  EXPECT_NE(std::find(calls().begin(), calls().end(), "flyer collision"), calls().end());
  g.t.press_world({5, 0, 0});
  g.t.step(1);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1);
  g.t.pointer_up();
  // Lowering the target to one letter lets a single point win the game.
  g.m()->letterRequired = 1;
  g.m()->AddScore();  // the win: frozen in the air
  EXPECT_TRUE(g.flyer()->FineshedGame);
  EXPECT_FLOAT_EQ(g.body()->gravity_scale(), 0);
  // The flyer is lifted clear and then put back 0.4 deep into the ground, because a collision is
  // reported on entry. After the win the slowdown is 0.5 instead of the 0.99 used during play.
  g.find("Flyer")->transform().set_position({0, 1, 0});
  g.t.step(5);
  g.find("Flyer")->transform().set_position({0, -1.4f, 0});  // back onto the ground
  g.t.step(5);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.5f);
  g.t.press_world({5, 0, 0});
  g.t.step(2);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0.5f);  // taps do nothing after the game
  // Time is still at half speed here and taps no longer restore it, so leaving the scene has to.
  // Otherwise the next scene would run slow.
  g.t.add_scene("Next", R"({"format":1,"objects":[]})");
  ASSERT_TRUE(g.t.load("Next").ok);
  g.t.step(1);
  EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1);
}

TEST(TapContrroller, ADeadZoneStopsTheBodyAndAHitDropsTheFlyerStepByStep) {
  FlyGame g;
  g.open(join({manager(), {flyer(),
                           obj(40, "Other", {comp(41, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}})},
                               {{"transform", at(0, 0)}, {"tag", "Finish"}})}}));
  // The other object already overlaps the flyer but carries a different tag, so the body must go
  // on being simulated.
  g.t.step(3);
  EXPECT_TRUE(g.body()->simulated());
  // After the new tag is set the object is moved away and back, which gives a fresh trigger entry
  // under that tag.
  g.find("Other")->set_tag("DeadZone");
  g.find("Other")->transform().set_position({30, 0, 0});
  g.t.step(2);
  g.find("Other")->transform().set_position({0, 0, 0});
  g.t.step(3);
  EXPECT_FALSE(g.body()->simulated());

  // With the body out of the simulation, physics cannot move the flyer, so all the height lost
  // below comes from HitAnimation.
  eng::Transform& f = g.find("Flyer")->transform();
  const float y0 = f.position().y;
  g.flyer()->HitAnimation();
  EXPECT_NEAR(f.position().y, y0 - 0.17f, 1e-4);
  g.t.step(30);
  // Once now and once per frame while the summed frame times stay within 0.2 s (12 frames).
  const float drops = (y0 - f.position().y) / 0.17f;
  // One immediate drop and twelve frame drops make 13. The half-step margins leave room for float
  // error but not for a drop more or less.
  EXPECT_GE(drops, 12.5f);
  EXPECT_LE(drops, 13.5f);
}

TEST(SelectLetter, RightAndWrongCatches) {
  struct Case {
    bool right;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right ? "right" : "wrong");
    FlyGame g;
    // The letter starts at x = 6, out of the flyer's reach, so the catch begins only when the test
    // moves it.
    g.open(join({manager(), {flyer(), letter(70, "Letter", c.right, 6)}}), {.on = true});
    // A target of five keeps the one right catch from ending the game.
    g.m()->letterRequired = 5;
    g.find("Letter")->transform().set_position({0.3f, 0, 0});
    while (!g.logged("True") && !g.logged("False") && g.at() < 1) g.t.step(1);
    const double hit = g.at();
    EXPECT_EQ(g.m()->Score, c.right ? 1 : 0);
    EXPECT_EQ(g.logged("True"), c.right);
    EXPECT_EQ(g.logged("False"), !c.right);
    const auto chest = g.hub("CollectToChest");
    EXPECT_EQ(chest.size(), c.right ? 1u : 0u);
    if (c.right) {
      EXPECT_NEAR(chest[0]["x"].get<double>(), 0.3, 1e-3);
      EXPECT_EQ(chest[0]["duration"], 2.5);
    }
    EXPECT_EQ(g.hub("OnIncorrect").size(), c.right ? 0u : 1u);
    EXPECT_EQ(g.played("Right"), c.right ? 1 : 0);
    EXPECT_EQ(g.played("Correct"), c.right ? 1 : 0);
    EXPECT_EQ(g.played("Wrong"), c.right ? 0 : 1);
    EXPECT_EQ(g.count_named("GoodFx(Clone)"), c.right ? 1 : 0);
    EXPECT_EQ(g.count_named("BadFx(Clone)"), c.right ? 0 : 1);
    // The letter can no longer be seen or touched from the catch on, but its object lives for
    // about another second, as the two checks around hit + 1 show.
    EXPECT_FALSE(g.get<eng::BoxCollider>("Letter")->enabled());
    EXPECT_FALSE(g.get<eng::SpriteRenderer>("Letter")->enabled());
    g.to(hit + 0.9);
    EXPECT_NE(g.find("Letter"), nullptr);
    g.to(hit + 1.1);
    EXPECT_EQ(g.find("Letter"), nullptr);
  }
}

TEST(HitObstacle, OnlyAFlyerSetsItOffAndOnlyOnce) {
  FlyGame g;
  g.open(join({manager(), {flyer(),
                           obj(40, "Bird", {comp(41, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}}),
                                            comp(42, "HitObstacle", {{"SR", ref(44)}})},
                               {{"transform", at(10, 0)}}),
                           obj(43, "BirdArt", {comp(44, "SpriteRenderer")}, {{"parent", 40}}),
                           obj(50, "Rock", {comp(51, "RigidBody", {{"gravity_scale", 0}}), comp(52, "CircleCollider", {{"radius", 0.5}})},
                               {{"transform", at(10, 3)}})}}),
         {.on = true});
  // The rock has a body and a collider and overlaps the bird, but it is no flyer, so the obstacle
  // must not react and must still be ready for the real hit.
  g.find("Rock")->transform().set_position({10, 0.2f, 0});
  g.t.step(3);
  EXPECT_TRUE(g.hub("OnHitObstacle").empty());
  g.find("Bird")->transform().set_position({0, 0, 0});
  g.t.step(3);
  ASSERT_EQ(g.hub("OnHitObstacle").size(), 1u);
  EXPECT_EQ(g.hub("OnHitObstacle")[0]["damage"], 1);
  EXPECT_EQ(g.find("BirdArt"), nullptr);  // hidden
  EXPECT_FALSE(g.get<eng::BoxCollider>("Bird")->enabled());
  // One hit drop is 0.17, so the first one alone already takes the flyer below -0.1.
  EXPECT_LT(g.find("Flyer")->transform().position().y, -0.1f);  // the hit drop
}

TEST(SpawnLetters, FirstTwoRightThenSixtyPercentAndTheSeventhSwitchesToOneASecond) {
  FlyGame g;
  json letters = json::array();
  std::vector<json> objs = manager();
  const char* names[] = {"W1", "W2", "W3", "W4", "W5", "LetterRight"};
  // Only the last of the six is a right letter. The templates are inactive, and counting names
  // that end in "(Clone)" keeps them out of the totals.
  for (int i = 0; i < 6; ++i) {
    objs.push_back(letter(100 + 10 * i, names[i], i == 5, 0, false));
    letters.push_back(ref(100 + 10 * i));
  }
  objs.push_back(obj(200, "End", {}, {{"transform", at(-30, 0)}}));
  objs.push_back(obj(210, "LetterSpawner", {comp(211, "SpawnLetters", {{"Letters", letters}, {"endPos", ref(200)}, {"SpawnRate", 3}})}));
  // The spawn points are not listed in any field: the spawner collects its child objects, in scene
  // order.
  objs.push_back(obj(212, "P0", {}, {{"parent", 210}, {"transform", at(12, 1)}}));
  objs.push_back(obj(213, "P1", {}, {{"parent", 210}, {"transform", at(12, -1)}}));
  g.open(objs);
  SpawnLetters* s = g.get<SpawnLetters>("LetterSpawner");
  ASSERT_EQ(s->SpawnPoints.size(), 2u);
  EXPECT_EQ(s->SpawnPoints[1].get(), &g.find("P1")->transform());
  auto total = [&] {
    int n = 0;
    for (const char* nm : names) n += g.count_named(std::string(nm) + "(Clone)");
    return n;
  };
  // The first tick comes at 2 s and the second at 3 s more, and both must give the right letter
  // whatever is drawn later.
  g.to(2.05);
  EXPECT_EQ(g.count_named("LetterRight(Clone)"), 1);
  g.to(5.05);
  EXPECT_EQ(g.count_named("LetterRight(Clone)"), 2);
  // Ticks at 2, 5, ..., 20 (the seventh); then 2 s later every second.
  g.to(20.05);
  EXPECT_EQ(total(), 7);
  EXPECT_FALSE(s->IsallowSpawnRate);
  g.to(21.95);
  EXPECT_EQ(total(), 7);
  g.to(22.05);
  EXPECT_EQ(total(), 8);
  g.to(25.05);
  // Ticks at 22, 23, 24 and 25 s add four letters to the seven.
  EXPECT_EQ(total(), 11);
  // Flying to the end point over 20 s; the stop hides every letter 0.5 s later.
  eng::Object* first = nullptr;
  g.world().visit_all(false, [&](const eng::Object& o) {
    if (!first && o.name().find("(Clone)") != std::string::npos) first = const_cast<eng::Object*>(&o);
    return true;
  });
  ASSERT_NE(first, nullptr);
  EXPECT_LT(first->transform().position().x, 12);
  g.m()->letterRequired = 1;
  g.m()->AddScore();
  // These two waits bracket the 0.5 s between the stop and the hiding: letters are still there at
  // 0.45 s and gone at 0.55 s.
  g.to(g.at() + 0.45);
  EXPECT_GT(total(), 0);
  g.to(g.at() + 0.1);
  EXPECT_EQ(total(), 0);
  EXPECT_EQ(g.world().find_all<AnswerType>(true).size(), 6u);  // the inactive templates stay
  // Waiting on to 40 s shows that the stop also ended the spawning, and did not just clear what
  // was on screen.
  g.to(40);
  EXPECT_EQ(total(), 0);
}

TEST(SpawnLetters, FewerThanSixLettersDrawWrongOnesBeforeTheLastAndSaySo) {
  struct Case {
    int letters;
  } cases[] = {{0}, {1}, {3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    FlyGame g;
    std::vector<json> objs = manager();
    json letters = json::array();
    for (int i = 0; i < c.letters; ++i) {
      // The last entry is the right letter here too, as in the full list of six.
      objs.push_back(letter(100 + 10 * i, "L" + std::to_string(i), i == c.letters - 1, 0, false));
      letters.push_back(ref(100 + 10 * i));
    }
    objs.push_back(obj(210, "LetterSpawner", {comp(211, "SpawnLetters", {{"Letters", letters}, {"SpawnRate", 1}})}));
    objs.push_back(obj(212, "P0", {}, {{"parent", 210}, {"transform", at(12, 1)}}));
    g.open(objs);
    g.to(40);
    int made = 0, last = 0;
    for (int i = 0; i < c.letters; ++i) {
      const int n = g.count_named("L" + std::to_string(i) + "(Clone)");
      made += n;
      if (i == c.letters - 1) last = n;
    }
    // The first seven ticks run from 2 to 8 s, then comes the 2 s pause, and 10 to 40 s gives 31
    // more: 7 + 31 = 38.
    EXPECT_EQ(made, c.letters == 0 ? 0 : 38);  // 2, 3, ..., 8, then 10, 11, ..., 40
    if (c.letters == 1) {
      // A single letter has no entries before it, so it serves for both right and wrong draws.
      EXPECT_EQ(last, made);
    } else if (c.letters == 3) {
      // With three letters the wrong draws come from the first two, so the last one cannot account
      // for all the clones.
      EXPECT_LT(last, made);
    }
    // The message belongs to the setup and not to the draws, so it appears once even after 38
    // letters.
    EXPECT_EQ(g.t.log().count("SpawnLetters: fewer than six Letters; wrong letters come from the entries before the last"), 1);
  }
}

TEST(SpawnletterGame2, ListOrderReshuffledAfterTheLastAndObstaclesHigherAndFarther) {
  FlyGame g;
  std::vector<json> objs = manager();
  json letters = json::array();
  for (int i = 0; i < 4; ++i) {
    objs.push_back(letter(100 + 10 * i, "L" + std::to_string(i), i == 3, 0, false));
    letters.push_back(ref(100 + 10 * i));
  }
  objs.push_back(obj(180, "Bird", {comp(181, "SpriteRenderer")}, {{"active", false}}));
  objs.push_back(obj(200, "End", {}, {{"transform", at(-10, 0)}}));
  objs.push_back(obj(210, "LetterSpawner2", {comp(211, "SpawnletterGame2", {{"Letters", letters}, {"endPos", ref(200)}, {"SpawnRate", 1}, {"Obastacles", {ref(180)}}})}));
  objs.push_back(obj(212, "P0", {}, {{"parent", 210}, {"transform", at(12, 1)}}));
  g.open(objs);
  SpawnletterGame2* s = g.get<SpawnletterGame2>("LetterSpawner2");
  std::vector<std::string> order;
  std::vector<eng::Object*> seen;
  int birds = 0;
  // This spawner keeps its pace: 40 ticks, one second apart from 2 s on, must give 40 letters with
  // no pause after the seventh.
  for (int tick = 0; tick < 40; ++tick) {
    g.to(2.05 + tick);
    g.world().visit_all(false, [&](const eng::Object& o) {
      eng::Object* p = const_cast<eng::Object*>(&o);
      // The same clone is met again on later ticks while it flies, so objects already seen are
      // skipped and each is counted once, at its first appearance.
      if (o.name().find("(Clone)") == std::string::npos || std::find(seen.begin(), seen.end(), p) != seen.end()) return true;
      seen.push_back(p);
      if (o.name() == "Bird(Clone)") {
        ++birds;
        // The spawn point is at y = 1, so a bird appears 2.3 above the letters' path.
        EXPECT_NEAR(o.transform().position().y, 3.3, 0.05);
      } else {
        order.push_back(o.name());
      }
      return true;
    });
  }
  ASSERT_EQ(order.size(), 40u);
  // The first round follows the list as it was given; shuffling starts only after its last letter.
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"L0(Clone)", "L1(Clone)", "L2(Clone)", "L3(Clone)"}));
  // Each round of four is one of each letter.
  for (size_t r = 0; r < 10; ++r) {
    std::vector<std::string> round(order.begin() + 4 * r, order.begin() + 4 * r + 4);
    // The order within a later round is random, so the names are sorted to check that none is
    // missing or repeated.
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::string>{"L0(Clone)", "L1(Clone)", "L2(Clone)", "L3(Clone)"})) << r;
  }
  // Birds come by chance, so only a range is checked: more than one, but on fewer than half of the
  // ticks.
  EXPECT_GT(birds, 1);
  EXPECT_LT(birds, 20);
  // Forty letters are ten complete rounds of four, which leaves the counter back at the start of
  // the list.
  EXPECT_EQ(s->countEggs, 0);
  // A letter flies flat toward (endPos x, its y); a bird to 2.1 x endPos x, in the same 20 s.
  g.t.step(1);
  // A tick can bring a bird along with its letter. If the bird was recorded last, the letter is
  // the entry just before it.
  eng::Object* l = seen.back()->name() == "Bird(Clone)" ? seen[seen.size() - 2] : seen.back();
  g.to(g.at() + 20.1);
  EXPECT_NEAR(l->transform().position().x, -10, 1e-3);
  EXPECT_NEAR(l->transform().position().y, 1, 1e-3);
  const auto bird = std::find_if(seen.begin(), seen.end(), [](eng::Object* o) { return o->name() == "Bird(Clone)"; });
  ASSERT_NE(bird, seen.end());
  // The end point is at x = -10, so the bird's own goal is 2.1 x -10 = -21.
  EXPECT_NEAR((*bird)->transform().position().x, -21, 1e-3);
  // The end markers go with their flights.
  g.m()->letterRequired = 1;
  g.m()->AddScore();
  // The last flights may have just begun, so 21 s lets each of them finish its 20 s before the
  // markers are counted.
  g.to(g.at() + 21);
  EXPECT_EQ(g.count_named("EndPosetion"), 0);
}

TEST(SpawnFlowers, StopFlowersHoldsEveryTweenAndTheFirstSpawnWaitsRepeatDelay) {
  FlyGame g;
  std::vector<json> objs = manager();
  objs.push_back(letter(100, "Flower", true, 0, false));
  objs.push_back(obj(200, "End", {}, {{"transform", at(-30, 0)}}));
  objs.push_back(obj(210, "FlowerSpawner", {comp(211, "SpawnFlowers", {{"Letters", {ref(100)}}, {"endPos", ref(200)}, {"SpawnRate", 2}, {"RepeatDelay", 3}})}));
  objs.push_back(obj(212, "P0", {}, {{"parent", 210}, {"transform", at(12, 0)}}));
  objs.push_back(obj(220, "Mover"));
  g.open(objs);
  eng::Transform& mover = g.find("Mover")->transform();
  // This object has nothing to do with the flowers. It moves one unit a second, which makes it a
  // witness that the stop holds tweens other than the spawner's own.
  eng::tweens().move(mover, {10, 0, 0}, 10).ease(eng::Ease::Linear);
  g.to(2.95);
  EXPECT_EQ(g.count_named("Flower(Clone)"), 0);
  g.to(3.05);
  EXPECT_EQ(g.count_named("Flower(Clone)"), 1);
  SpawnFlowers* s = g.get<SpawnFlowers>("FlowerSpawner");
  s->stopFlowers = true;
  g.t.step(1);
  // The position is read one frame after the flag is set, once the spawner has had a frame to act
  // on it.
  const float x = mover.position().x;
  g.to(6);
  EXPECT_FLOAT_EQ(mover.position().x, x);
  EXPECT_FLOAT_EQ(s->RepeatDelay, 100);
  s->stopFlowers = false;
  g.to(7);
  EXPECT_GT(mover.position().x, x);
  // On release the delay becomes 2, and not the 3 the scene started with.
  EXPECT_FLOAT_EQ(s->RepeatDelay, 2);
  // Its stop only stops spawning: nothing is hidden.
  const int before = g.count_named("Flower(Clone)");
  g.m()->letterRequired = 1;
  g.m()->AddScore();
  g.to(15);
  // An unchanged count shows both halves at once: no flower was added after the win, and none was
  // taken away.
  EXPECT_EQ(g.count_named("Flower(Clone)"), before);
}

TEST(SpawnLetters, ADerivedSpawnerGetsTheRepeatedLetterSpawn) {
  FlyGame g;
  g.open(join({manager(), {obj(210, "LetterSpawner", {comp(211, "TestSpawner", {{"SpawnRate", 1}})})}}));
  g.to(4.05);
  // The default first tick at 2 s and a rate of 1 give calls at 2, 3 and 4 s. Each must reach the
  // override, not the base.
  EXPECT_EQ(calls(), (std::vector<std::string>{"spawner first frame", "spawn", "spawn", "spawn"}));
}

TEST(SpawnStarsForWin, StarsSweepAcrossTheFlyerFromTheChosenSide) {
  // The flyer is at (2, 3). From the left the stars go from 2 - 20 = -18 to 2 + 4 = 6, and from
  // the right from 22 to -2. Their height is either Ypos, -1, or the flyer's own 3.
  struct Case {
    bool left;
    bool playerY;
    float fromX, toX, y;
  } cases[] = {{true, false, -18, 6, -1}, {false, true, 22, -2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    FlyGame g;
    g.open(join({manager(),
                 {obj(20, "Flyer", {comp(21, "RigidBody", {{"gravity_scale", 0}}), comp(23, "TapContrroller"),
                                    comp(24, "SpawnStarsForWin", {{"Stars", ref(30)}, {"Left", c.left}, {"Ypos", -1}, {"talkPlayerYPos", c.playerY}})},
                      {{"transform", at(2, 3)}}),
                  obj(30, "Stars", {comp(31, "StarsObj", {{"S", {ref(33)}}}), comp(32, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}})},
                      {{"active", false}}),
                  obj(33, "Star", {comp(34, "SpriteRenderer")}, {{"parent", 30}})}}));
    // The spawn is called directly, so the sweep is tested without playing to a win.
    g.get<SpawnStarsForWin>("Flyer")->SpawnWinStar();
    eng::Object* stars = g.find("Stars(Clone)");
    ASSERT_NE(stars, nullptr);
    EXPECT_FLOAT_EQ(stars->transform().position().x, c.fromX);
    EXPECT_FLOAT_EQ(stars->transform().position().y, c.y);
    g.to(4.1);
    EXPECT_NEAR(stars->transform().position().x, c.toX, 1e-3);
  }
  // The group's trigger: its sprites go off 0.1 s after a collider enters; the object stays.
  FlyGame g;
  g.open(join({manager(), {flyer(),
                           obj(30, "Stars", {comp(31, "StarsObj", {{"S", {ref(33)}}}), comp(32, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}})},
                               {{"transform", at(10, 0)}}),
                           obj(33, "Star", {comp(34, "SpriteRenderer")}, {{"parent", 30}})}}));
  g.find("Stars")->transform().set_position({0, 0, 0});
  // Two frames are enough for the entry but short of the 0.1 s delay, so the sprite is still on.
  // Six more bring the time to about 0.13 s.
  g.t.step(2);
  EXPECT_TRUE(g.get<eng::SpriteRenderer>("Star")->enabled());
  g.t.step(6);
  EXPECT_FALSE(g.get<eng::SpriteRenderer>("Star")->enabled());
  EXPECT_NE(g.find("Stars"), nullptr);
}

TEST(SelectFlower, AnyColliderWobblesTheFlowerAndItSettles) {
  FlyGame g;
  g.open(join({manager(), {flyer(), obj(30, "Flower", {comp(31, "Shake")}, {{"transform", at(10, 0)}}),
                           obj(32, "Head", {comp(33, "BoxCollider", {{"size", {1, 1}}, {"is_trigger", true}}), comp(34, "SelectFlower")},
                               {{"parent", 30}})}}));
  EXPECT_FLOAT_EQ(g.get<Shake>("Flower")->x, 10);
  // The trigger and SelectFlower sit on the child, so moving the flower carries its head into the
  // flyer, and the wobble is then read from the parent's scale.
  g.find("Flower")->transform().set_position({0, 0, 0});
  g.t.step(4);
  EXPECT_NE(g.find("Flower")->transform().local_scale().y, 1);
  g.to(g.at() + 0.4);
  EXPECT_NEAR(g.find("Flower")->transform().local_scale().y, 1, 1e-4);
}

TEST(SelectLetter, ALetterTouchedByTwoCollidersAtOnceAnswersOnce) {
  FlyGame g;
  json f = flyer();
  // The flyer's circle and this box can enter the letter in the same physics step, so two entries
  // may arrive for one catch. Only one may score.
  f["components"].push_back(comp(24, "BoxCollider", {{"size", {1, 1}}}));
  g.open(join({manager(), {f, letter(70, "Letter", true, 6)}}), {.on = true});
  g.find("Letter")->transform().set_position({0.2f, 0, 0});
  g.t.step(4);
  EXPECT_EQ(g.m()->Score, 1);
  EXPECT_EQ(g.hub("CollectToChest").size(), 1u);
}

TEST(Game1ManagerFaa, AnInstructionWithoutAClipStartsAsARepeatVisit) {
  FlyGame g;
  std::vector<json> objs = manager("Game1ManagerFaa", {{"HaveInstruction", true}});
  // The builder puts the manager object first and its audio source second among the components, so
  // this removes just the instruction's clip.
  objs[0]["components"][1]["fields"].erase("clip");
  // Although this is a first visit, with no clip to wait for play must start at once, or the game
  // would hang on an instruction that cannot end.
  g.open(objs, {.on = true, .slot = "Game2", .firstVisit = true});
  EXPECT_TRUE(g.logged("StartPlay"));
  EXPECT_TRUE(g.hub("PlayMonsterInstruction").empty());
  EXPECT_EQ(g.t.log().count("Game1ManagerFaa: HaveInstruction without an instruction clip"), 1);
}
