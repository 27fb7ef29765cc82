// The catch kit: the collect-twelve manager (win, instruction, skip filter, nests), the two spawners,
// the basket and the items' motions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "minigames/kits/catch/Basket.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/CatchSpawners.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/Effects.h"
#include "framework/GlobalManager.h"
#include "tests/minigames/kits/catchfly_fixture.h"
#include "support/end_screen.h"

using namespace catchfly;

namespace {

// The manager with its nests and instruction voice; `fields` override its own.
std::vector<json> manager(json fields = json::object()) {
  // Objects refer to each other by id, so the builders here keep to separate ranges: 10s for the
  // manager, 20s for the nests, 30s for the spawner, 41 up for points, 50s and 60s for items, 70s
  // for sound. The voice does not play on awake, so a playing source means the manager started it.
  json f = {{"LeftNest", ref(20)}, {"RightNest", ref(21)}, {"MonsterInstructionAudio", ref(12)}, {"activeLetter", "ba"}};
  for (auto& [k, v] : fields.items()) f[k] = v;
  // The manager stays first and its AudioSource second among the components, because one test
  // removes the clip by those positions.
  return {obj(10, "GameManager",
              {comp(11, "GameManager", f),
               comp(12, "AudioSource", {{"play_on_awake", false}, {"clip", {{"asset", "Sfx/Voice"}}}})}),
          obj(20, "LeftNest", {}, {{"transform", at(-3, -2, 1)}}), obj(21, "RightNest", {}, {{"transform", at(3, -2, 1)}})};
}

// Two item templates (the last one right), inactive, each with a constant force and ForceIn3d.
std::vector<json> items() {
  // Each template takes a block of ten ids, 50 and 60, and uses the first seven. The wrong item is
  // first and the right one last, the order in which the spawner lists them.
  std::vector<json> out;
  int id = 50;
  for (const char* name : {"EggWrong", "EggRight"}) {
    // Without gravity an item moves only by what is applied to it, and the mass of 2 enters the
    // expected throw speed.
    out.push_back(obj(id, name,
                      {comp(id + 1, "RigidBody", {{"gravity_scale", 0}, {"mass", 2}}), comp(id + 2, "ConstantForce"),
                       comp(id + 3, "SpriteRenderer"), comp(id + 4, "ForceIn3d"),
                       comp(id + 5, "EggType", {{"type", std::string(name) == "EggRight" ? "TrueEgg" : "FalseEgg"}}),
                       comp(id + 6, "CircleCollider", {{"radius", 0.5}})},
                      {{"active", false}}));
    id += 10;
  }
  return out;
}

// Refers to points 41 onward and to items 50 and 60, so a scene with this spawner also needs
// points() with at least the same count, and items() unless LetterEggs is overridden. Entries in
// fields replace the defaults.
json spawner(const std::string& type, json fields, int points = 1) {
  json pts = json::array();
  for (int i = 0; i < points; ++i) pts.push_back(ref(41 + i));
  json f = {{"SpawnPoints", pts}, {"LetterEggs", {ref(50), ref(60)}}, {"SpawnRate", 1}};
  for (auto& [k, v] : fields.items()) f[k] = v;
  return obj(30, "Spawner", {comp(31, type, f)});
}

// Points stand two units apart at height 4, starting from x -2.
std::vector<json> points(int n) {
  std::vector<json> out;
  for (int i = 0; i < n; ++i) out.push_back(obj(41 + i, "Point" + std::to_string(i), {}, {{"transform", at(-2.0f + 2 * i, 4)}}));
  return out;
}

std::vector<json> join(std::vector<std::vector<json>> parts) {
  std::vector<json> out;
  for (auto& p : parts)
    for (auto& o : p) out.push_back(o);
  return out;
}

// Registers the clips before a test opens its scene, since the scene names them as assets. The
// voice length of 2 is what later appears as the talking duration. The counters look for the clone
// suffix, so the templates themselves are not counted.
struct CatchGame : Game {
  CatchGame() {
    t.add_resource("Sfx/Voice", "audio", R"({"length": 2})");
    t.add_resource("Sfx/One", "audio", R"({"length": 0.2})");
    t.add_resource("Sfx/Two", "audio", R"({"length": 0.2})");
  }
  GameManager* gm() { return get<GameManager>("GameManager"); }
  int right() { return count_named("EggRight(Clone)"); }
  int all() { return right() + count_named("EggWrong(Clone)"); }
};

json sound_manager() {
  return obj(70, "SoundManager",
             {comp(71, "AudioSource", {{"play_on_awake", false}}),
              comp(72, "SoundManager", {{"AS", ref(71)}, {"Sound1", {{"asset", "Sfx/One"}}}, {"Sound2", {{"asset", "Sfx/Two"}}}})});
}

}  // namespace

TEST(CatchGameManager, TwelfthScoreWinsOnceAndTheEndScreenFollowsTwoSecondsLater) {
  CatchGame g;
  g.open(manager(), {.on = true, .slot = "Game2"});
  GameManager* m = g.gm();
  ASSERT_EQ(GameManager::Ins.get(), m);
  EXPECT_TRUE(m->IsStartedGamePlay);  // a repeat visit opens play at once
  ASSERT_EQ(g.hub("EnableChest").size(), 1u);
  EXPECT_EQ(g.hub("EnableChest")[0]["distanceFromCamera"], 100);
  EXPECT_EQ(g.hub("EnableChest")[0]["orderInLayer"], 10);
  std::vector<int> raised;
  m->OnStopGame.add([&](int v) { raised.push_back(v); });
  // Eleven scores stay below the required twelve and must raise nothing; the next one raises the
  // stop with the value 1.
  for (int i = 0; i < 11; ++i) m->AddScore();
  EXPECT_TRUE(raised.empty());
  m->AddScore();
  const double won = g.at();
  EXPECT_EQ(raised, std::vector<int>{1});
  EXPECT_TRUE(m->IsFinished);
  EXPECT_TRUE(g.logged("12"));
  // A score after the win is still counted, 13, but raises no second stop.
  m->AddScore();
  EXPECT_EQ(m->Score, 13);
  EXPECT_EQ(raised.size(), 1u);
  // The end screen is bracketed around two seconds after the win: none two frames before, exactly
  // one a frame after. The later look at six seconds catches a repeated call.
  g.to(won + 2 - 2.0 / 60);
  EXPECT_TRUE(g.hub("ShowEndScreen").empty());
  g.to(won + 2 + 1.0 / 60);
  const auto end = g.hub("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(support::shows_end_screen(end[0], {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  g.to(won + 6);
  EXPECT_EQ(g.hub("ShowEndScreen").size(), 1u);
}

TEST(CatchGameManager, FirstVisitWaitsForTheInstructionAndNestsSitOnTheScreenEdges) {
  CatchGame g;
  g.open(manager(), {.on = true, .slot = "Game2", .firstVisit = true});
  GameManager* m = g.gm();
  // Half the view height of 5 times 1920 / 1080 is about 8.89. The nests leave their scene x of -3
  // and 3 for the edges and keep their y and z.
  EXPECT_NEAR(g.find("LeftNest")->transform().position().x, -1920.0f / 1080 * 5, 1e-3);
  EXPECT_NEAR(g.find("RightNest")->transform().position().x, 1920.0f / 1080 * 5, 1e-3);
  EXPECT_FLOAT_EQ(g.find("RightNest")->transform().position().y, -2);
  EXPECT_FLOAT_EQ(g.find("RightNest")->transform().position().z, 1);
  const auto instr = g.hub("PlayMonsterInstruction");
  ASSERT_EQ(instr.size(), 1u);
  EXPECT_EQ(instr[0]["talkingDuration"], 2);
  EXPECT_FALSE(m->IsStartedGamePlay);
  // The voice starts about one second in, so it is silent at 0.9 and playing at 1.1, while play is
  // still closed.
  g.to(0.9);
  EXPECT_FALSE(g.get<eng::AudioSource>("GameManager")->is_playing());
  g.to(1.1);
  EXPECT_TRUE(g.get<eng::AudioSource>("GameManager")->is_playing());
  EXPECT_FALSE(g.logged("callBack"));
  g.to(8);
  EXPECT_TRUE(m->IsStartedGamePlay);
  EXPECT_EQ(g.count_logged("callBack"), 1);
  ASSERT_EQ(g.hub("SetScreenSeen").size(), 1u);
  EXPECT_EQ(g.hub("SetScreenSeen")[0]["letter"], "ba");
}

TEST(CatchGameManager, SkipAnswersOnlyItsScreenAndLetter) {
  // A skip acts when the slot agrees with the manager's Game1 flag and the letter equals its
  // activeLetter. Row two fails on the slot, row three on the letter, and the last row is row two
  // mirrored with the flag off.
  struct Case {
    bool game1;
    const char* slot;
    const char* letter;
    bool acts;
  } cases[] = {
      {true, "Game1", "ba", true},  {true, "Game2", "ba", false}, {true, "Game1", "dal", false},
      {false, "Game2", "ba", true}, {false, "Game1", "ba", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " " + c.letter + (c.game1 ? " Game1" : " Game2"));
    CatchGame g;
    std::vector<json> objs = manager({{"Game1", c.game1}});
    g.open(objs, {.on = true, .slot = c.slot, .letter = c.letter, .firstVisit = true});
    int answered = 0;
    g.gm()->OnInstructionSkipped.add([&] { ++answered; });
    // The voice began at about 1 s and lasts 2 s, so it is playing now. Whether it still plays
    // after the skip tells if the manager answered.
    g.to(1.2);
    GlobalManager::Instance()->OnTutorialSkipped.raise();
    g.t.step(1);
    EXPECT_EQ(g.gm()->IsStartedGamePlay, c.acts);
    EXPECT_EQ(g.logged("callBack"), c.acts);
    EXPECT_EQ(g.get<eng::AudioSource>("GameManager")->is_playing(), !c.acts);
    EXPECT_EQ(answered, c.acts ? 1 : 0);
    // The monster's own callback later opens nothing again: callBack runs once either way.
    g.to(8);
    EXPECT_TRUE(g.gm()->IsStartedGamePlay);
    EXPECT_EQ(g.count_logged("callBack"), 1);
    EXPECT_EQ(g.hub("SetScreenSeen").size(), 1u);
  }
}

TEST(SpawnEgg, FirstThreeRightOneFromASinglePointThenTheSecondStage) {
  CatchGame g;
  g.open(join({manager(), items(), points(1), {spawner("SpawnEgg", {{"SpawnPosition", "Right"}})}}));
  SpawnEgg* s = g.get<SpawnEgg>("Spawner");
  ASSERT_NE(s, nullptr);
  // Ticks at 2, 3, ..., 8 s (the seventh), then after a fresh 2 s pause every 2 s: 10, 12.
  const std::vector<std::pair<double, int>> counts = {{1.95, 0}, {2.05, 1}, {4.05, 3}, {8.05, 7}, {9.95, 7}, {10.05, 8}, {11.95, 8}, {12.05, 9}};
  std::vector<eng::Object*> seen;
  for (auto [when, n] : counts) {
    g.to(when);
    EXPECT_EQ(g.all(), n) << "at " << when;
    // The first three items must all be right ones; later ticks may pick either template, so only
    // their total is checked.
    if (n == 3) {
      EXPECT_EQ(g.right(), 3);
    }
  }
  EXPECT_FALSE(s->IsallowSpawnRate);
  EXPECT_FLOAT_EQ(s->SpawnRate, 2);
  // Every item from the one point, unrotated, z 0, with its push toward the right.
  g.world().visit_all(false, [&](const eng::Object& o) {
    if (o.name().find("(Clone)") == std::string::npos) return true;
    const auto* f = o.get_component<eng::ConstantForce>();
    // The push varies between items, so bounds are checked. A spawner on the right gives no
    // leftward force and no positive torque.
    EXPECT_GE(f->force.x, 0);
    EXPECT_LE(f->force.x, 3);
    EXPECT_GE(f->force.y, 0);
    EXPECT_LE(f->force.y, 2);
    EXPECT_GE(f->torque, -1);
    EXPECT_LE(f->torque, 0);
    return true;
  });
  EXPECT_EQ(s->tempPointPos, 0);
  // The stop cancels the repetition.
  g.gm()->EggRequired = 1;
  g.gm()->AddScore();
  g.to(20);
  EXPECT_EQ(g.all(), 9);
}

TEST(SpawnEgg, TicksBeforePlayOpensAreLostAndALeftSpawnerPushesLeft) {
  CatchGame g;
  g.open(join({manager(), items(), points(3), {spawner("SpawnEgg", {{"SpawnPosition", "Left"}}, 3)}}));
  // Closes the gate by hand after opening the scene. The ticks at 2, 3 and 4 s then pass without
  // spawning or counting.
  g.gm()->IsStartedGamePlay = false;
  g.to(4.5);
  EXPECT_EQ(g.all(), 0);
  EXPECT_EQ(g.get<SpawnEgg>("Spawner")->countEggs, 0);
  g.gm()->IsStartedGamePlay = true;
  // Just the tick at 5 s spawns; the three missed ones are not made up for.
  g.to(5.05);
  EXPECT_EQ(g.right(), 1);
  const auto* f = g.get<SpawnEgg>("Spawner")->GO.get()->get_component<eng::ConstantForce>();
  // The signs mirror the right-hand spawner: force x from -3 to 0 and torque from 0 to 1.
  EXPECT_LE(f->force.x, 0);
  EXPECT_GE(f->force.x, -3);
  EXPECT_GE(f->torque, 0);
  EXPECT_LE(f->torque, 1);
}

TEST(Spawn3dFromZ, ThrowsOutOfTheScreenWithExtrasThatOutliveTheStop) {
  CatchGame g;
  g.open(join({manager(), items(), points(2), {sound_manager(), spawner("Spawn3dFromZ", {{"Delay", 1}, {"SpawnRate", 3}}, 2)}}));
  Spawn3dFromZ* s = g.get<Spawn3dFromZ>("Spawner");
  // The first throw is due at 1.1 s with a Delay of 1, so the count is checked two frames before
  // and one frame after.
  g.to(1.1 - 2.0 / 60);
  EXPECT_EQ(g.all(), 0);
  g.to(1.1 + 1.0 / 60);
  ASSERT_EQ(g.right(), 1);
  eng::Object* first = s->GO.get();
  // A third of the template's scale, then pushed up with a tenth to the right.
  EXPECT_NEAR(first->transform().local_scale().x, 1.0f / 3, 0.03);
  g.t.step(3);
  const eng::Vec2 v = first->get_component<eng::RigidBody>()->velocity();
  // A force of 1400 over one physics step of 0.02 s on a mass of 2 gives 1400 * 0.02 / 2 = 14
  // upward, and a tenth of that, 1.4, sideways.
  EXPECT_NEAR(v.y, 1400 * 0.02f / 2, 0.01);
  EXPECT_NEAR(v.x, v.y / 10, 0.01);
  EXPECT_EQ(g.played("Two"), 1);
  EXPECT_EQ(g.played("One"), 0);
  g.to(7.1 + 1.0 / 60);  // ticks at 1.1, 4.1, 7.1
  EXPECT_EQ(g.right(), 3);
  EXPECT_EQ(g.played("Two"), 3);
  g.to(10.1 + 1.0 / 60);  // the fourth: a random template, the first sound, an extra scheduled
  EXPECT_EQ(g.all(), 4);
  EXPECT_EQ(g.played("One"), 1);
  g.gm()->EggRequired = 1;
  g.gm()->AddScore();  // the stop, before the extra
  // The extra is due at 11.4 or 11.6 s. It has not appeared at 11.1 and must have appeared by
  // 11.75 even though the game has stopped.
  g.to(11.1);
  EXPECT_EQ(g.all(), 4);
  g.to(11.75);
  EXPECT_EQ(g.all(), 5);  // after 1.3 s or 1.5 s
  EXPECT_EQ(g.played("Two"), 4);
  // The regular ticks would have fallen at 13.1, 16.1 and 19.1 s; an unchanged total shows that
  // the stop cancelled them.
  g.to(20);
  EXPECT_EQ(g.all(), 5);
}

TEST(Basket, FollowsTheFingerSidewaysInsideTheScreenOnlyWhilePlayIsOpen) {
  CatchGame g;
  std::vector<json> objs = manager();
  objs.push_back(obj(80, "Basket", {comp(81, "BoxCollider", {{"size", {2, 1}}}), comp(82, "Basket")},
                     {{"transform", at(0, -3)}}));
  g.open(objs);
  eng::Object* b = g.find("Basket");
  g.gm()->IsStartedGamePlay = false;
  // The finger is at y 2 and the basket at y -3, so the later checks also show that only x is
  // followed and that the basket need not be touched.
  g.t.press_world({4, 2, 0});
  g.t.step(2);
  EXPECT_FLOAT_EQ(b->transform().position().x, 0);  // before play opens
  g.gm()->IsStartedGamePlay = true;
  g.t.step(1);
  EXPECT_NEAR(b->transform().position().x, 4, 1e-3);
  EXPECT_FLOAT_EQ(b->transform().position().y, -3);
  g.t.move_world({-6, 0, 0});
  g.t.step(2);
  EXPECT_NEAR(b->transform().position().x, -6, 1e-3);
  g.t.move_world({-9.5f, 0, 0});  // beyond the left edge (-8.89)
  // A finger outside the view is ignored, not clamped: the basket stays at -6 instead of sliding
  // to the edge.
  g.t.step(2);
  EXPECT_NEAR(b->transform().position().x, -6, 1e-3);
  g.t.pointer_up();
  g.t.step(2);
  g.t.move_world({2, 0, 0});
  g.t.step(2);
  EXPECT_NEAR(b->transform().position().x, -6, 1e-3);  // no finger down, no move; no way home either
  // Wins the game with a single score, so the next press arrives after the stop.
  g.gm()->EggRequired = 1;
  g.gm()->AddScore();
  g.t.press_world({3, 0, 0});
  g.t.step(2);
  EXPECT_NEAR(b->transform().position().x, -6, 1e-3);  // frozen after the stop
  EXPECT_FALSE(b->get_component<Basket>()->AllowMoveBasket);
}

TEST(CatchKit, WithoutAManagerSpawnersAndBasketDoNothingAndSayWhichOne) {
  CatchGame g;
  // No manager() in this scene, which is the case under test.
  std::vector<json> objs = join({items(), points(1), {spawner("SpawnEgg", {})}});
  objs.push_back(obj(80, "Basket", {comp(81, "BoxCollider", {{"size", {2, 1}}}), comp(82, "Basket")}, {{"transform", at(0, -3)}}));
  g.open(objs);
  g.t.press_world({4, 2, 0});
  // Long enough for several spawn ticks and many basket frames, so a single log line for each
  // means the message is not repeated.
  g.to(5);
  EXPECT_EQ(g.all(), 0);
  EXPECT_FLOAT_EQ(g.find("Basket")->transform().position().x, 0);
  EXPECT_EQ(g.t.log().count("SpawnEgg: no GameManager.Ins in the scene; it does nothing"), 1);
  EXPECT_EQ(g.t.log().count("Basket: no GameManager.Ins in the scene; it does nothing"), 1);
}

TEST(FloatBubble, PicksAnotherTargetAndNeverHangsOnFewTargets) {
  // Drawing again until the index differs from the current one would never end with zero or one
  // target, so in those cases the index must stay 0. With three targets it must move off 0.
  struct Case {
    int targets;
    int index;  // -1: any but 0
  } cases[] = {{0, 0}, {1, 0}, {3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targets);
    CatchGame g;
    std::vector<json> objs = {obj(1, "Bubble", {comp(2, "RigidBody", {{"gravity_scale", 0}}), comp(3, "FloatBubble")},
                                  {{"transform", {{"p", {0, 0, 0}}, {"s", {2, 2, 2}}}}}),
                              obj(4, "End", {}, {{"transform", at(3, 1)}})};
    // All targets lie left of the bubble, at x -5, -6 and -7, so the direction is negative
    // whichever one is picked.
    for (int i = 0; i < c.targets; ++i) objs.push_back(obj(10 + i, "T" + std::to_string(i), {}, {{"transform", at(-5.0f - i, 2)}}));
    g.open(objs);
    std::vector<eng::Handle<eng::Transform>> targets;
    for (int i = 0; i < c.targets; ++i) targets.emplace_back(&g.find("T" + std::to_string(i))->transform());
    FloatBubble* b = g.get<FloatBubble>("Bubble");
    b->MoveToEndPos(&g.find("End")->transform(), targets);
    EXPECT_TRUE(b->IsStartMove);
    if (c.index >= 0) EXPECT_EQ(b->Index, c.index);
    else EXPECT_NE(b->Index, 0);
    // The bubble begins at a tenth of its scene scale, 2 * 0.1 = 0.2, and is back at 2 about two
    // seconds later.
    EXPECT_NEAR(b->transform().local_scale().x, 0.2f, 1e-4);
    g.to(2.1);
    EXPECT_NEAR(b->transform().local_scale().x, 2, 1e-3);
    if (c.targets > 0) EXPECT_LT(b->Dir.x, 0);  // pulled toward its target, left of it
    else EXPECT_FLOAT_EQ(b->Dir.x, 0);
    // A later call only replaces the targets.
    const int index = b->Index;
    // The null end point and the empty list are accepted because the bubble is already moving: the
    // list is emptied and the index is kept.
    b->MoveToEndPos(nullptr, {});
    EXPECT_TRUE(b->targetPoint.empty());
    EXPECT_EQ(b->Index, index);
  }
}

TEST(ForceIn3d, DrawOrderScaleAndTurnOfAThrownItem) {
  CatchGame g;
  g.open({obj(1, "Item", {comp(2, "RigidBody", {{"gravity_scale", 0}}), comp(3, "SpriteRenderer"), comp(4, "ForceIn3d")}),
          obj(5, "Child", {comp(6, "SpriteRenderer")}, {{"parent", 1}}),
          obj(7, "Child2", {comp(8, "SpriteRenderer")}, {{"parent", 1}})});
  ForceIn3d* f = g.get<ForceIn3d>("Item");
  // The item's own renderer is collected along with those of its two children, and it comes first,
  // as the expected orders rely on.
  ASSERT_EQ(f->Sprites.size(), 3u);
  auto orders = [&] {
    std::vector<int> o;
    for (auto& s : f->Sprites) o.push_back(s.get()->sorting_order());
    return o;
  };
  EXPECT_EQ(orders(), (std::vector<int>{2, 3, 3}));
  f->AddForceTo3D(1400, {0, 1, 0});
  const double t = g.at();
  EXPECT_NEAR(f->transform().local_scale().x, 1.0f / 3, 1e-4);
  // The draw order changes between 1.05 and 1.15 s after the throw. Each sprite goes up by 3, so
  // the children stay one above the item.
  g.to(t + 1.05);
  EXPECT_EQ(orders(), (std::vector<int>{2, 3, 3}));
  g.to(t + 1.15);
  EXPECT_EQ(orders(), (std::vector<int>{5, 6, 6}));
  g.to(t + 6.1);
  EXPECT_NEAR(f->transform().local_scale().x, 2, 1e-3);
  float a = f->transform().local_euler_angles().z;
  // Euler angles may read as 0 to 360, so 350 becomes -10 before the range check.
  if (a > 180) a -= 360;
  EXPECT_GE(a, -60.01f);
  EXPECT_LE(a, 59.01f);
  // The turn is a whole number of degrees, from -60 to 59; the bounds above add a small margin.
  EXPECT_NEAR(a, std::round(a), 1e-2);
}

TEST(SSpawns, DropsACloneOfTheTemplateEachDelayFromAboveIt) {
  CatchGame g;
  g.open({obj(1, "Leaf", {comp(2, "SpriteRenderer")}, {{"transform", at(2, 1)}}), obj(3, "Container"),
          obj(4, "Leaves", {comp(5, "SSpawns", {{"T", ref(1)}, {"Container", ref(3)}, {"Delay", 0.5}, {"speed", 4}})})});
  SSpawns* s = g.get<SSpawns>("Leaves");
  // The drop point is taken from the template at (2, 1): three units left and eight up, giving
  // (-1, 9).
  EXPECT_FLOAT_EQ(s->InitPos.x, -1);
  EXPECT_FLOAT_EQ(s->InitPos.y, 9);
  g.to(0.55);
  eng::Transform& box = g.find("Container")->transform();
  ASSERT_EQ(box.children().size(), 1u);
  eng::Transform* leaf = box.children()[0];
  EXPECT_GT(leaf->position().y, 7.5);  // it starts at 9 and falls fast at first (the default easing)
  EXPECT_LE(leaf->position().y, 9);
  // Drops at 0.5, 1, 1.5 and 2 s make four leaves; the fifth is due at 2.5 s.
  g.to(2.3);
  EXPECT_EQ(box.children().size(), 4u);
  g.to(4.6);
  EXPECT_NEAR(leaf->position().y, -40, 1e-3);
  EXPECT_NEAR(leaf->position().x, 0, 1e-3);
}

TEST(EggType, TheMarkAndItsColour) {
  CatchGame g;
  // No type is given, so this item shows the default, TrueEgg. The other has a type but no
  // ChangeColor, so its sprite stays white and green reads 1.
  g.open({obj(1, "Right", {comp(2, "SpriteRenderer"), comp(3, "EggType", {{"ChangeColor", true}, {"color", {1, 0, 0, 1}}})}),
          obj(4, "Wrong", {comp(5, "SpriteRenderer"), comp(6, "EggType", {{"type", "FalseEgg"}})})});
  EXPECT_EQ(g.get<EggType>("Right")->GetEggType(), TypeE::TrueEgg);
  EXPECT_EQ(g.get<EggType>("Wrong")->GetEggType(), TypeE::FalseEgg);
  EXPECT_FLOAT_EQ(g.get<eng::SpriteRenderer>("Right")->color.g, 0);
  EXPECT_FLOAT_EQ(g.get<eng::SpriteRenderer>("Wrong")->color.g, 1);
}

TEST(CatchGameManager, AScoreFromAStopHandlerRaisesNoSecondWin) {
  CatchGame g;
  g.open(manager());
  GameManager* m = g.gm();
  int raised = 0;
  // The handler scores again while the stop is being raised. The finished state must already be
  // set by then, or each nested score would raise another stop. The twelfth score plus the nested
  // one make 13.
  m->OnStopGame.add([&](int) {
    ++raised;
    m->AddScore();
  });
  for (int i = 0; i < 12; ++i) m->AddScore();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(m->Score, 13);
}

TEST(CatchGameManager, AnInstructionWithoutAClipOpensPlayAtOnce) {
  CatchGame g;
  std::vector<json> objs = manager();
  // Removes the clip from the manager's AudioSource. There is then no voice length to wait for, so
  // no instruction is sent and play opens even on a first visit.
  objs[0]["components"][1]["fields"].erase("clip");
  g.open(objs, {.on = true, .slot = "Game2", .firstVisit = true});
  EXPECT_TRUE(g.gm()->IsStartedGamePlay);
  EXPECT_TRUE(g.hub("PlayMonsterInstruction").empty());
  EXPECT_EQ(g.t.log().count("GameManager: HaveInstruction without an instruction clip; play opens at once"), 1);
}

TEST(SpawnEgg, AnEmptyItemListSpawnsNothingAndSaysSoOnce) {
  CatchGame g;
  // The empty list replaces the default references to 50 and 60, so items() can be left out.
  g.open(join({manager(), points(1), {spawner("SpawnEgg", {{"LetterEggs", json::array()}})}}));
  // Ticks from 2 to 6 s all find the list empty, yet neither the counter moves nor the message
  // repeats.
  g.to(6);
  EXPECT_EQ(g.get<SpawnEgg>("Spawner")->countEggs, 0);
  EXPECT_EQ(g.t.log().count("SpawnEgg: LetterEggs is empty; nothing spawns"), 1);
}

TEST(KitSampleCatchTrigger, AnswersEachFallingItemOnce) {
  CatchGame g;
  g.t.add_resource("Fx/Poff", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "Poff"}]})");
  g.t.add_resource("Fx/Star", "prefab", R"({"format": 1, "objects": [{"id": 1, "name": "Star"}]})");
  std::vector<json> objs = manager();
  for (auto& t : items()) {
    // Seven is the first id left free in each template's block of ten.
    t["components"].push_back(comp(t["id"].get<int>() + 7, "PoffParticels", {{"Poff", {{"asset", "Fx/Poff"}}}, {"StarPoof", {{"asset", "Fx/Star"}}}}));
    objs.push_back(t);
  }
  objs.push_back(obj(80, "Basket", {comp(81, "BoxCollider", {{"size", {3, 1}}, {"is_trigger", true}}), comp(82, "KitSampleCatchTrigger")},
                     {{"transform", at(0, -3)}}));
  objs.push_back(obj(85, "Shake", {comp(86, "CameraShake")}));
  g.open(objs, {.on = true, .slot = "Game2"});
  // Clones an inactive template above the basket, so the clone has to be switched on. Its start at
  // y -1.5 is one unit above the basket's top edge at -2.5. A handle is returned because a caught
  // item is destroyed.
  auto drop = [&](const char* name, float vy) {
    eng::Object* o = g.world().instantiate(*g.find_any(name), eng::InstantiateOptions::at({0, -1.5f, 0}));
    o->set_active(true);
    o->get_component<eng::RigidBody>()->set_velocity({0, vy});
    return eng::Handle<eng::Object>(o);
  };
  auto rising = drop("EggRight", 0);
  // Starts below the basket instead and moves up at 40 units a second, so it enters the trigger
  // while rising. It must neither score nor be destroyed.
  rising.get()->transform().set_position({0, -4.5f, 0});
  rising.get()->get_component<eng::RigidBody>()->set_velocity({0, 40});  // passes up through the basket
  g.t.step(20);
  EXPECT_EQ(g.gm()->Score, 0);
  EXPECT_NE(rising.get(), nullptr);
  auto right = drop("EggRight", -8);
  // With radius 0.5 the item's lower edge starts at -2 and meets the basket's top at -2.5 after
  // about 0.06 s at speed 8, well within ten frames.
  g.t.step(10);
  EXPECT_EQ(g.gm()->Score, 1);
  EXPECT_EQ(right.get(), nullptr);
  ASSERT_EQ(g.find("Basket")->transform().children().size(), 1u);  // the star poof, under the basket
  auto wrong = drop("EggWrong", -8);
  // Checked early, just after the contact, since the shake could have ended by the close of the
  // longer run below.
  g.t.step(6);
  EXPECT_TRUE(g.get<CameraShake>("Shake")->shaking());
  g.t.step(20);
  EXPECT_EQ(g.gm()->Score, 1);
  EXPECT_EQ(g.hub("OnIncorrect").size(), 1u);
  EXPECT_EQ(g.count_named("Poff(Clone)"), 1);
  EXPECT_NE(wrong.get(), nullptr);  // a wrong item falls on
}
