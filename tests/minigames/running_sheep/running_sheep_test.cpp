// The running sheep game on khaa's real scene (Island4_Game2), through the minigame harness: the
// stream and its paths, the template passes, the steering and its edge margins, the touches, the
// obstacle hit, the win, the first visit, and the waypoint paths of odd lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/GlobalManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"
#include "minigames/puzzle/running_sheep/SheepMove.h"
#include "minigames/puzzle/running_sheep/SpawnLetterKhaaGame2.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using namespace minigame_harness;

namespace {

// One step of the clock. Tolerances are given in frames because an event can only be seen on a
// frame's edge.
constexpr double kFrame = 1.0 / 60;

// Leaves out z, so drawing depth doesn't count as distance.
float dist(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Loads the scene and takes one step, so the scripts' first frame has already run when a test gets
// its hands on them. A test that must change something earlier has to build the Minigame itself.
struct Meadow {
  Minigame m;
  explicit Meadow(bool first_visit = false, const std::string& script = "")
      : m({.scene = "Island4_Game2", .letter = "khaa", .first_visit = first_visit, .script = script}) {
    m.step();
  }
  GameManagerKhaaShepGame2& mgr() { return *GameManagerKhaaShepGame2::Instance.get(); }
  SpawnLetterKhaaGame2& spawner() { return *m.world().find_first<SpawnLetterKhaaGame2>(); }
  SheepMove& sheep() { return *m.world().find_first<SheepMove>(); }
  // Time since the scene loaded, and not since the app started, so that it can be compared with
  // the stream's five seconds.
  double now() const { return eng::Time::now_d() - m.loaded_time(); }
  // What a spawned object shows: its letter sprite's path, or its template's name.
  static std::string kind(eng::Object* o) {
    // Letters are told apart by the sprite of their second renderer, hidden ones included, with
    // "?" when there is none. Anything else goes by its name up to "(Clone)", so "obs1(Clone)"
    // gives "obs1" and a template's plain name stays whole.
    if (o->get_component<AnswerType>()) {
      auto sprites = o->get_components_in_children<eng::SpriteRenderer>(true);
      return sprites.size() > 1 && sprites[1]->sprite ? sprites[1]->sprite->path() : std::string("?");
    }
    const std::string& n = o->name();
    return n.substr(0, n.find("(Clone)"));
  }
  // The first live letter of the given answer in flight (null when none is).
  AnswerType* letter(TypeAnswer t) {
    for (AnswerType* a : m.world().find_all<AnswerType>())
      if (a->GetAnswerType() == t && a->object()->get_component<eng::Collider>()->enabled()) return a;
    return nullptr;
  }
  // Stops `o` on its path and puts it on the sheep; the contact begins at the next physics step.
  void touch(eng::Object* o) {
    // The path's tween must go first, or it would carry the object away from the sheep again on
    // the next step.
    eng::tweens().kill_target(&o->transform());
    o->transform().set_position(sheep().transform().position());
    m.step(2);
  }
  AnswerType* wait_letter(TypeAnswer t) {
    // Looks before it steps, so a letter already in flight is returned without time passing. After
    // 1200 frames, or 20 s, it gives up with null, which callers must check.
    for (int f = 0; f < 60 * 20; ++f, m.step())
      if (AnswerType* a = letter(t)) return a;
    return nullptr;
  }
};

}  // namespace

TEST(RunningSheep, TheFirstObjectComesAtFiveSecondsOnEveryVisitAndLegsShorten) {
  {
    Meadow first_visit(true);
    EXPECT_EQ(first_visit.m.calls("PlayMonsterInstruction").size(), 1u);
    first_visit.m.run_seconds(4.5);
    // The flag is held up across the fifth second to show that a running instruction doesn't delay
    // the first object. It is lowered again below, before the next scene is built.
    GlobalManager::Instance()->tutorialPlaying = true;  // a long instruction still speaking
    while (first_visit.spawner().Spwnobjects.empty() && first_visit.now() < 6) first_visit.m.step();
    EXPECT_NEAR(first_visit.now(), 5.0, kFrame + 1e-6);
    GlobalManager::Instance()->tutorialPlaying = false;
  }
  Meadow r;
  SpawnLetterKhaaGame2& s = r.spawner();
  while (s.Spwnobjects.empty() && r.now() < 6) r.m.step();
  EXPECT_NEAR(r.now(), 5.0, kFrame + 1e-6);
  eng::Transform* first = s.Spwnobjects[0].get();
  // Spawned objects must hang under the container, because the win hides the whole stream by
  // switching that one object off.
  ASSERT_TRUE(first->parent() == s.Container.get());
  // Point 0 sends it down WayPoints1, any other point down WayPoints2.
  const auto& lane = s.tempPointPos == 0 ? s.WayPoints1 : s.WayPoints2;
  MoveItemsOnwayPoints* mv = first->object()->get_component<MoveItemsOnwayPoints>();
  std::vector<double> reached;
  const double start = r.now();
  int seen = 0;
  // The five legs add up to 9.5 s, so 12 s leaves room and still ends the loop if the object never
  // disappears.
  while (first->object()->active_self() && r.now() < start + 12) {
    r.m.step();
    // The counter goes up on reaching a waypoint, so the one just reached has index count - 1.
    if (mv->count != seen) {
      seen = mv->count;
      reached.push_back(r.now() - start);
      EXPECT_LT(dist(first->position(), lane[static_cast<size_t>(seen - 1)]->position()), 1e-3f) << seen;
    }
  }
  ASSERT_EQ(reached.size(), lane.size());
  // Each leg is 0.3 s shorter than the one before. The arrivals are therefore due at 2.5, 4.7,
  // 6.6, 8.2 and 9.5 s.
  const double legs[] = {2.5, 2.2, 1.9, 1.6, 1.3};
  double at = 0;
  for (size_t k = 0; k < reached.size(); ++k) {
    at += legs[k];
    EXPECT_NEAR(reached[k], at, 2 * kFrame) << k;
  }
  EXPECT_EQ(mv->s->sorting_order(), 4);
  EXPECT_FALSE(first->object()->active_self());  // gone after its last waypoint
}

TEST(RunningSheep, EachPassBringsEveryTemplateOnceTheFirstInTheScenesOrder) {
  Meadow r;
  SpawnLetterKhaaGame2& s = r.spawner();
  std::vector<std::string> order;
  for (const auto& t : s.Letters) order.push_back(Meadow::kind(t.get()));
  const size_t n = order.size();
  while (s.Spwnobjects.size() < 2 * n + 1) r.m.step();
  std::vector<std::string> made;
  for (const auto& h : s.Spwnobjects) made.push_back(Meadow::kind(h->object()));
  EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + static_cast<long>(n)), order);
  std::vector<std::string> second(made.begin() + static_cast<long>(n), made.begin() + static_cast<long>(2 * n));
  // Only the first pass has a fixed order. Sorting both lists checks that the second holds the
  // same templates with none left out or doubled.
  std::sort(second.begin(), second.end());
  std::sort(order.begin(), order.end());
  EXPECT_EQ(second, order);
  // The counter runs on over the passes and doesn't start again with each one.
  EXPECT_EQ(s.count, static_cast<int>(2 * n + 1));
}

TEST(RunningSheep, TheSheepFollowsOnlyTheFingersXAndIgnoresTheEdges) {
  Meadow r;
  SheepMove& sheep = r.sheep();
  eng::Camera* cam = eng::Camera::main();
  const float y = sheep.transform().local_position().y;
  const float left = cam->screen_to_world({0, 0, 0}).x, right = cam->screen_to_world({1920, 0, 0}).x;
  // The finger is put at height 4, away from the sheep's own, so a sheep that followed it in y
  // would fail the last check.
  auto px = [&](float x) { return cam->world_to_screen({x, 4.0f, 0}); };
  struct Case {
    float x;
    bool moves;
  } cases[] = {{right - 0.05f, false}, {left + 0.05f, false}, {3.0f, true}, {-3.0f, true}};
  // The cases share one sheep, so each starts where the last one ended. The fourth goes from near
  // 3 to -3 and must cover more than 4.8 of those 6 units.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const float before = sheep.transform().position().x;
    const eng::Vec3 p = px(c.x);
    r.m.play("+0 down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n+0.5 up\n");
    r.m.run_seconds(0.6);
    const float after = sheep.transform().position().x;
    if (c.moves) {
      // A blend of dt x Speed a frame: most of the way in half a second, never past the finger.
      EXPECT_GT(std::fabs(after - before), 0.8f * std::fabs(c.x - before));
      EXPECT_LE(std::fabs(c.x - after), std::fabs(c.x - before));
    } else {
      EXPECT_FLOAT_EQ(after, before);
    }
    EXPECT_FLOAT_EQ(sheep.transform().local_position().y, y);
  }
}

TEST(RunningSheep, RightLettersScoreWrongOnesAndObstaclesNeverLowerIt) {
  Meadow r;
  AnswerType* right = r.wait_letter(TypeAnswer::True);
  ASSERT_TRUE(right);
  // A handle turns null when its object is destroyed, while the raw pointer would be left
  // dangling. The lifetime check below depends on that.
  eng::Handle<eng::Object> right_obj(right->object());
  r.touch(right->object());
  EXPECT_EQ(r.mgr().Score, 1);
  ASSERT_EQ(r.m.calls("CollectToChest").size(), 1u);
  EXPECT_NEAR(r.m.calls("CollectToChest")[0].args["duration"].get<double>(), 2.0, 1e-6);
  EXPECT_TRUE(r.m.app().log().contains("True"));
  auto sprites = right->object()->get_components_in_children<eng::SpriteRenderer>(true);
  EXPECT_FALSE(sprites[0]->enabled());
  EXPECT_FALSE(sprites[1]->enabled());
  EXPECT_FALSE(right->object()->get_component<eng::Collider>()->enabled());
  EXPECT_TRUE(right->object()->get_component<SellectLetterKhaaSheepGame2>()->ExplodePs->is_playing());
  // The touch already used two frames, so this stops one frame short of 6 s and the three steps
  // below go two frames past it. The object must vanish in between.
  r.m.run_seconds(6.0 - 3 * kFrame);
  EXPECT_TRUE(right_obj.get());
  r.m.step(3);
  EXPECT_FALSE(right_obj.get());

  AnswerType* wrong = r.wait_letter(TypeAnswer::False);
  ASSERT_TRUE(wrong);
  r.touch(wrong->object());
  EXPECT_EQ(r.mgr().Score, 1);
  ASSERT_EQ(r.m.calls("OnIncorrect").size(), 1u);
  EXPECT_TRUE(r.m.app().log().contains("False"));

  SheepMove& sheep = r.sheep();
  eng::Object* rock = nullptr;
  // The step also runs after a rock is found, before the condition ends the loop. Handles are
  // tested first because touched letters are destroyed while their entries stay in the list.
  for (int f = 0; f < 60 * 20 && !rock; ++f, r.m.step())
    for (const auto& h : r.spawner().Spwnobjects)
      if (h.get() && h->object()->name() == "obs1(Clone)" && h->object()->active_self()) rock = h->object();
  ASSERT_TRUE(rock);
  r.touch(rock);
  ASSERT_EQ(r.m.calls("OnHitObstacle").size(), 1u);
  EXPECT_TRUE(sheep.PSBird->is_playing());
  EXPECT_TRUE(sheep.PSHitCow->object()->active_self());
  EXPECT_TRUE(sheep.PSHitCow->is_playing());
  // Both effects were playing right after the hit, so this pins their end to about three seconds.
  r.m.run_seconds(3.0 + kFrame);
  EXPECT_FALSE(sheep.PSBird->is_playing());
  EXPECT_FALSE(sheep.PSHitCow->is_playing());
  EXPECT_EQ(r.mgr().Score, 1);
}

TEST(RunningSheep, TheWinHidesTheStreamDropsTheFlagFreezesTheSheepAndEndsOnce) {
  Meadow r;
  SheepMove& sheep = r.sheep();
  // One right letter from here makes 12, the winning score, so the test needn't collect them all.
  r.mgr().Score = 11;
  AnswerType* right = r.wait_letter(TypeAnswer::True);
  ASSERT_TRUE(right);
  r.touch(right->object());
  // Taken after the touch's own two steps. The waits below subtract the time already used, so each
  // one is measured from this moment.
  const double won = r.now();
  EXPECT_TRUE(r.mgr().gameCompleted);
  EXPECT_TRUE(r.m.app().log().contains("in"));
  EXPECT_FALSE(sheep.AllowMove);
  const eng::Vec3 at = sheep.transform().position();
  eng::Object* flag = r.m.world().find_by_path("Flag(Clone)");
  ASSERT_TRUE(flag);
  // The flag starts 15 above the sheep and must be 2.4 above it after 1.5 s. The wide tolerance
  // allows for a fall that has already begun.
  EXPECT_NEAR(flag->transform().position().y, at.y + 15, 0.5);
  // A letter touched before the stream is hidden still counts.
  const size_t spawned = r.spawner().Spwnobjects.size();
  AnswerType* late = r.letter(TypeAnswer::True);
  // Whether another right letter is in flight depends on the draw, so this part is checked only
  // when there is one.
  if (late) {
    r.touch(late->object());
    EXPECT_EQ(r.mgr().Score, 13);
    EXPECT_EQ(r.m.calls("CollectToChest").size(), 2u);
  }
  r.m.run_seconds(1.0 - (r.now() - won) + kFrame);
  EXPECT_FALSE(r.spawner().Container->object()->active_self());
  EXPECT_TRUE(r.m.app().log().contains("HideAllLetters"));
  r.m.run_seconds(1.5 - (r.now() - won) + kFrame);
  EXPECT_LT(dist(flag->transform().position(), at + eng::Vec3{0, 2.4f, 0}), 1e-3f);
  // Stops two frames before 1.85 s, and the three steps below end one frame after it. The
  // animation flag and the skeleton's freeze must both change in that gap.
  r.m.run_seconds(1.85 - (r.now() - won) - 2 * kFrame);
  EXPECT_FALSE(sheep.animator->get_bool("Animation"));
  EXPECT_GT(sheep.SAPlayer->time_scale(), 0);
  r.m.step(3);
  EXPECT_TRUE(sheep.animator->get_bool("Animation"));
  EXPECT_EQ(sheep.SAPlayer->time_scale(), 0);
  EXPECT_FALSE(sheep.object()->get_component<eng::Collider>()->enabled());
  // Two seconds after the win the end screen is due, and about 0.13 s of that remains here, so a
  // limit of one second is ample.
  ASSERT_TRUE(r.m.run_until("ShowEndScreen", 1.0));
  const HubCall end = r.m.calls("ShowEndScreen")[0];
  EXPECT_NEAR(r.m.since_load(end) - won, 2.0, kFrame + 1e-6);
  EXPECT_TRUE(support::shows_end_screen(end.args, {.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true}));
  r.m.run_seconds(3);
  EXPECT_EQ(r.spawner().Spwnobjects.size(), spawned);  // no spawn after the win
  EXPECT_EQ(r.m.calls("ShowEndScreen").size(), 1u);
}

TEST(RunningSheep, AFirstVisitHoldsTheSheepAndTheMusicAndLeavingMarksTheScreenSeen) {
  Meadow r(true);
  SheepMove& sheep = r.sheep();
  EXPECT_FALSE(r.mgr().Music->is_playing());
  EXPECT_FALSE(sheep.ASRun->is_playing());
  const float x = sheep.transform().position().x;
  // The finger goes down at x 3, a place the steering test shows to be followed, so standing still
  // here is due to the instruction.
  const eng::Vec3 p = eng::Camera::main()->world_to_screen({3, 0, 0});
  r.m.play("+0 down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n+1 up\n");
  r.m.run_seconds(1.2);
  EXPECT_FLOAT_EQ(sheep.transform().position().x, x);  // the instruction plays: it stands still
  r.m.run_seconds(1.5);
  EXPECT_TRUE(sheep.ASRun->is_playing());  // 2.5 s after the first frame
  EXPECT_TRUE(r.m.calls("SetScreenSeen").empty());
  // Switching the manager off stands for leaving the screen. The call list was empty just before,
  // so the one call comes from this.
  r.mgr().object()->set_active(false);  // leaving the screen
  EXPECT_EQ(r.m.calls("SetScreenSeen").size(), 1u);
  EXPECT_FALSE(r.mgr().MonsterInstructionAudio->is_playing());
}

TEST(RunningSheep, AnInstructionWithoutAClipTalksForNoTime) {
  // Uses the harness directly, because Meadow's constructor takes the first step and the clip has
  // to be gone before that.
  Minigame m({.scene = "Island4_Game2", .letter = "khaa", .first_visit = true});
  m.world().find_first<GameManagerKhaaShepGame2>()->MonsterInstructionAudio->set_clip(nullptr);
  m.step();
  const auto calls = m.calls("PlayMonsterInstruction");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["talkingDuration"].get<double>(), 0.0);
  m.run_seconds(1.1);  // 0.6 + 0 + 0.4 s, then the callback
  EXPECT_EQ(m.calls("SetScreenSeen").size(), 1u);
}

TEST(RunningSheep, AStreamWithoutSpawnPointsSpawnsNothingAndSaysSoOnce) {
  Meadow r;
  r.spawner().SpawnPoints.clear();
  // Runs past the first spawn time and three more intervals, so a warning given at every attempt
  // would be counted several times.
  r.m.run_seconds(5 + 3 * r.spawner().SpawnRate);
  EXPECT_TRUE(r.spawner().Spwnobjects.empty());
  EXPECT_EQ(r.m.app().log().count("SpawnLetterKhaaGame2: no SpawnPoints or no Letters; nothing spawns"), 1);
}

TEST(RunningSheep, PathsOfOneOrManyWaypointsEndAfterTheirLast) {
  Meadow r;
  for (int n : {1, 12}) {
    SCOPED_TRACE(n);
    std::vector<eng::Handle<eng::Transform>> lane;
    for (int k = 0; k < n; ++k) {
      eng::Object* wp = r.m.world().create_object("Waypoint");
      wp->transform().set_position({static_cast<float>(k) * 0.1f, -1, 0});
      lane.emplace_back(&wp->transform());
    }
    eng::Object* item = r.m.world().create_object("Item");
    auto* mv = item->add_component<MoveItemsOnwayPoints>();
    // The first leg takes 2.5 s and the later ones shrink by 0.3 s, so the tenth of twelve would
    // fall below zero.
    mv->Move(lane, 2.5f);
    // Legs 2.5, 2.2 ... 0.1, then legs of zero or less: one a frame.
    r.m.run_seconds(2.5 + 2.2 + 1.9 + 1.6 + 1.3 + 1.0 + 0.7 + 0.4 + 0.1 + 10 * kFrame);
    // Nine legs take 11.7 s together, and the other three need a frame each, which the ten spare
    // frames cover. The single waypoint is done after 2.5 s and must stay done.
    EXPECT_EQ(mv->count, n);
    EXPECT_FALSE(item->active_self());
    EXPECT_LT(dist(item->transform().position(), lane.back()->position()), 1e-3f);
  }
}
