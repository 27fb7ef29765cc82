// The cow runner on ba's island scene (Island1_Game2), through the minigame harness: the steering
// band, the letters, the hit effect, the end of the run on its clock, and short scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/utils/CameraUtils.h"
#include "game/game_registry.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/sliding/SlidingAddOns.h"
#include "minigames/runner/cow_runner/CowRunnerLetters.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"
#include "minigames/runner/cow_runner/SlidingPlayerBaaGame2.h"
#include "minigames/runner/cow_runner/TrackBehaviours.h"
#include "support/end_screen.h"
#include "support/log_capture.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"

using minigame_harness::Minigame;
using Vennrit::Utils::CameraUtils;
using Manager = GameManagerBaaGame2;

namespace {

// One harness step in seconds. Things can only be seen to change at a step's end, so the time
// checks below allow a tolerance of one or two of these.
constexpr double kFrame = 1.0 / 60;

// Fixture that loads the runner scene and looks pieces up on demand. The accessors dereference
// what they find without a check, so they hold only while the scene is loaded and the piece
// exists.
struct CowRun {
  Minigame m;
  explicit CowRun(bool first_visit = false) : m({.scene = "Island1_Game2", .letter = "ba", .first_visit = first_visit}) {
    m.step(1);  // every piece's first frame: the subscriptions
  }
  Manager& mgr() { return *Manager::Instance.get(); }
  SlidingPlayerBaaGame2& cow() { return *m.world().find_first<SlidingPlayerBaaGame2>(); }
  SpawnLetterBaaGame2& spawner() { return *m.world().find_first<SpawnLetterBaaGame2>(); }
  // Absolute engine time, not time since load; it is compared with other readings of itself and
  // with the `time` of a recorded call, which must share the same clock.
  double now() const { return eng::Time::now_d(); }
  // A screen pixel for a world point.
  static eng::Vec2 pixel(float x, float y) {
    // Input scripts take screen pixels, so a world target has to go through the main camera, at
    // depth 0.
    const eng::Vec3 s = eng::Camera::main()->world_to_screen({x, y, 0});
    return {s.x, s.y};
  }
  // A copy of the first right (or wrong) letter template, made active at a world point.
  eng::Object* letter(bool right, eng::Vec3 at) {
    // Null handles are skipped and the first template whose answer type matches is copied. The
    // result is null when no template matches, so a caller that needs the letter has to check it.
    for (auto& h : spawner().Letters) {
      eng::Object* t = h.get();
      if (!t || (t->get_component<AnswerType>()->type == TypeAnswer::True) != right) continue;
      eng::Object* o = m.world().instantiate(*t, eng::InstantiateOptions::at(at));
      // The copy must be live to be touched, whatever active state its template has.
      o->set_active(true);
      return o;
    }
    return nullptr;
  }
  // Clips of the recorded one-shots whose source path ends in the suffix, in the order they were
  // played. The size test has to come before the compare: sizes are unsigned, so a 5-character
  // source minus a 12-character suffix would wrap to a huge offset.
  std::vector<std::string> one_shots(const std::string& source_suffix) {
    std::vector<std::string> clips;
    for (const auto& r : eng::audio().record())
      if (r.op == "one_shot" && r.source.size() >= source_suffix.size() &&
          r.source.compare(r.source.size() - source_suffix.size(), source_suffix.size(), source_suffix) == 0)
        clips.push_back(r.clip);
    return clips;
  }
};

}  // namespace

TEST(CowRunnerSteering, AFingerAnywhereSteersOnlyInsideTheBandAndNeverChangesTheHeight) {
  CowRun r;
  // Stops new letters from falling, so that nothing but the finger acts on the cow during the
  // test.
  r.spawner().StopSpawn();
  SlidingPlayerBaaGame2& cow = r.cow();
  // With Speed 1 the share of the way covered in a frame is simply dt, 1/60, which the one-frame
  // check below relies on.
  cow.Speed = 1;
  const float edge = CameraUtils::GetWorldPosition(CameraUtils::GetRightScreenBound()).x;
  const float left = CameraUtils::GetWorldPosition(CameraUtils::GetLeftScreenBound()).x;
  // The two bounds must mirror each other, because the press below uses -edge as the left side of
  // the screen.
  ASSERT_NEAR(left, -edge, 1e-3f);
  const float y0 = cow.transform().local_position().y;
  EXPECT_FLOAT_EQ(y0, cow.startPosY);
  // Pressed far from the cow, 0.05 inside the left edge: outside the band, the cow keeps its place.
  const eng::Vec2 out = CowRun::pixel(-edge + 0.05f, 4.0f);
  ASSERT_TRUE(r.m.play("+0 down " + std::to_string(out.x) + " " + std::to_string(out.y) + "\n"));
  r.m.step(1);
  ASSERT_TRUE(cow.mouseDown) << "a press anywhere";
  const float x0 = cow.transform().position().x;
  // The finger stays down through these 30 frames (half a second), so the cow is held in place by
  // the band and not by a missing press.
  for (int f = 0; f < 30; ++f) {
    r.m.step(1);
    EXPECT_FLOAT_EQ(cow.transform().position().x, x0) << "frame " << f;
  }
  // Back inside the band, at x 2 and high up: one frame covers dt x Speed of the way, sideways only.
  const eng::Vec2 in = CowRun::pixel(2.0f, 4.0f);
  ASSERT_TRUE(r.m.play("+0 move " + std::to_string(in.x) + " " + std::to_string(in.y) + "\n"));
  r.m.step(1);
  // From x0 = 0, for example, the first frame would move the cow 2 x 1/60, about 0.033.
  EXPECT_NEAR(cow.transform().position().x, x0 + (2.0f - x0) * kFrame, 1e-3f);
  EXPECT_FLOAT_EQ(cow.transform().local_position().y, y0);
  // Each frame leaves 59/60 of the remaining way. After 121 frames in all about 13% is left, so
  // the cow has covered some 87%, above the 80% asked for.
  r.m.step(120);
  EXPECT_GT(cow.transform().position().x, x0 + 0.8f * (2.0f - x0));
  EXPECT_FLOAT_EQ(cow.transform().local_position().y, y0);
  // A release anywhere ends the follow, and the cow is not sent home.
  ASSERT_TRUE(r.m.play("+0 up\n"));
  r.m.step(1);
  const float held = cow.transform().position().x;
  // 40 further frames would reveal a slow return that a single frame could hide within the float
  // tolerance.
  r.m.step(40);
  EXPECT_FALSE(cow.mouseDown);
  EXPECT_FLOAT_EQ(cow.transform().position().x, held);
}

TEST(CowRunnerLetters, RightAndWrongLettersAnswerOnceAndGoSixSecondsLater) {
  struct Case {
    bool right;
    const char* log;
  };
  for (const Case c : {Case{true, "True"}, Case{false, "False"}}) {
    SCOPED_TRACE(c.log);
    CowRun r;
    r.spawner().StopSpawn();
    LogCapture logs;
    // The letter is created right on the cow, so the contact comes within a few physics steps and
    // does not depend on the letter's fall.
    const eng::Vec3 at = r.cow().transform().position();
    eng::Object* l = r.letter(c.right, at);
    ASSERT_NE(l, nullptr);
    // The letter is destroyed later in the test, which would leave the raw pointer dangling; the
    // handle reads as null instead.
    eng::Handle<eng::Object> letter(l);
    int f = 0;
    while (l->get_component<eng::Collider>()->enabled() && f++ < 10) r.m.step(1);
    const double touched = r.now();
    ASSERT_FALSE(l->get_component<eng::Collider>()->enabled()) << "the collider goes off";
    EXPECT_FALSE(l->get_component<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(l->get_nth_component_in_children<eng::SpriteRenderer>(1, true)->enabled()) << "its disc too";
    EXPECT_TRUE(logs.sink->contains(c.log));
    const auto trails = r.m.calls("CollectToChest");
    const auto wrongs = r.m.calls("OnIncorrect");
    if (c.right) {
      EXPECT_EQ(r.mgr().Score, 1);
      ASSERT_EQ(trails.size(), 1u);
      EXPECT_NEAR(trails[0].args["x"].get<double>(), l->transform().position().x, 1e-3);
      EXPECT_NEAR(trails[0].args["y"].get<double>(), l->transform().position().y, 1e-3);
      EXPECT_EQ(trails[0].args["duration"], 2.0);
      EXPECT_TRUE(wrongs.empty());
      EXPECT_TRUE(l->get_component<eng::AudioSource>()->is_playing()) << "the letter says its name";
      // A right letter plays its one-shot from its own source, a wrong one goes through the shared
      // SoundManager, hence the different suffixes. Comparing whole vectors also proves that the
      // clip played exactly once.
      EXPECT_EQ(r.one_shots(l->name()), std::vector<std::string>{"Pick"});
    } else {
      EXPECT_EQ(r.mgr().Score, 0);
      EXPECT_TRUE(trails.empty());
      ASSERT_EQ(wrongs.size(), 1u);
      EXPECT_EQ(wrongs[0].args["damage"], 1.0);
      EXPECT_EQ(r.one_shots("CowRunner(Clone)/SoundManager"), std::vector<std::string>{"Wrong"});
    }
    r.m.step(5);
    EXPECT_EQ(r.m.calls("CollectToChest").size(), trails.size()) << "answered once";
    while (r.now() - touched < 6 - 1.5 * kFrame) r.m.step(1);
    // The wait ends up to one and a half frames before the 6 s mark, so the letter must still
    // exist here; the three steps after it carry the clock past the mark.
    EXPECT_TRUE(letter.get() && !letter->destroy_pending());
    r.m.step(3);
    // Destruction may be pending or already carried out at this point, and both count as gone.
    EXPECT_TRUE(!letter.get() || letter->destroy_pending());
  }
}

TEST(CowRunnerLetters, FirstPassInSceneOrderThenShuffledPasses) {
  CowRun r;
  SpawnLetterBaaGame2& s = r.spawner();
  // With the timer stopped, the container receives only the letters made by the direct calls
  // below.
  s.StopSpawn();
  std::vector<std::string> order;
  for (auto& h : s.Letters) order.push_back(h->name() + "(Clone)");
  const size_t n = order.size();
  // The later passes are expected to differ from the scene order. With six distinct names, a fair
  // shuffle gives that same order only once in 720.
  ASSERT_GE(n, 6u);
  std::vector<std::string> made;
  std::vector<float> xs;
  // All three passes are made without a step in between, so no letter has moved or been removed
  // when the container is read, and its children still stand in spawn order.
  for (size_t k = 0; k < 3 * n; ++k) s.LetterSpawn();
  for (eng::Transform* t : s.Container->children()) {
    made.push_back(t->object()->name());
    xs.push_back(t->position().x);
  }
  ASSERT_EQ(made.size(), 3 * n);
  EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + static_cast<long>(n)), order);
  for (size_t pass = 1; pass < 3; ++pass) {
    // Pass k takes the names from k x n up to (k + 1) x n; with n = 6, pass 1 is entries 6 to 11.
    std::vector<std::string> p(made.begin() + static_cast<long>(pass * n), made.begin() + static_cast<long>((pass + 1) * n));
    EXPECT_NE(p, order) << "pass " << pass << " is a fresh shuffle";
    // Sorting both lists drops the order but keeps repeats, so a template used twice or left out
    // in a pass shows as a difference.
    std::sort(p.begin(), p.end());
    std::vector<std::string> o = order;
    std::sort(o.begin(), o.end());
    EXPECT_EQ(p, o) << "each template once per pass";
  }
  // Each letter falls straight down from its spawn point.
  for (float x : xs) EXPECT_TRUE(x == -3.0f || x == 0.0f || x == 3.0f) << x;
}

TEST(CowRunnerHit, ACowNamedCowPlaysTheHitStoppedThreeSecondsAfterTheFirst) {
  CowRun r;
  r.spawner().StopSpawn();
  SlidingPlayerBaaGame2& cow = r.cow();
  // Puts a kinematic trigger box on the cow's current position. Only the name differs between
  // calls, so the name alone decides whether the contact counts as a hit.
  auto walker = [&](const std::string& name) {
    eng::Object* o = r.m.world().create_object(name);
    o->transform().set_position(cow.transform().position());
    o->add_component<eng::RigidBody>()->set_body_type(eng::BodyType::Kinematic);
    auto* box = o->add_component<eng::BoxCollider>();
    box->set_trigger(true);
    return o;
  };
  eng::ParticleSystem* birds = cow.PSBird.get();
  eng::ParticleSystem* stars = cow.PSHitCow.get();
  walker("Cow(Clone)");
  r.m.step(5);
  EXPECT_FALSE(birds->is_playing()) << "only the exact name counts";
  EXPECT_TRUE(r.one_shots("CowRunner(Clone)/SoundManager").empty());
  walker("Cow");
  int f = 0;
  while (!birds->is_playing() && f++ < 10) r.m.step(1);
  ASSERT_TRUE(birds->is_playing());
  const double hit = r.now();
  EXPECT_TRUE(stars->object()->active_self());
  EXPECT_TRUE(stars->is_playing());
  // The order matters as well as the clips, and the earlier check that nothing had sounded means
  // all three belong to this hit.
  EXPECT_EQ(r.one_shots("CowRunner(Clone)/SoundManager"), (std::vector<std::string>{"Hit", "Pop", "Wrong"}));
  EXPECT_TRUE(r.m.calls("OnHitObstacle").empty());
  EXPECT_EQ(r.mgr().Score, 0);
  r.m.run_seconds(1);
  walker("Cow");  // a second hit 1 s later
  r.m.step(3);
  while (r.now() - hit < 3 - 1.5 * kFrame) r.m.step(1);
  // Just under 3 s after the first hit and about 2 s after the second, the effect still runs. Two
  // more steps cross the first hit's 3 s, although the second hit's own 3 s would end near 4 s.
  EXPECT_TRUE(birds->is_playing());
  r.m.step(2);
  EXPECT_FALSE(birds->is_playing()) << "the first routine's stop ends the second hit's effect too";
  EXPECT_FALSE(stars->is_playing());
}

TEST(CowRunnerEnd, TheTwelfthLetterStopsEveryPieceOnItsClockAndEndsOnce) {
  CowRun r;
  r.m.run_seconds(12);  // pieces with walking cows come down the road
  // Handles are kept because a road piece may be destroyed along with its walker before the stop;
  // such entries are skipped later.
  std::vector<eng::Handle<SlidingCow>> walkers;
  for (SlidingCow* w : r.m.world().find_all<SlidingCow>()) walkers.emplace_back(w);
  ASSERT_FALSE(walkers.empty());
  Manager& mgr = r.mgr();
  int stops = 0;
  // A call with any value but 1 adds 100, so a total of 1 proves both that the event fired once
  // and that it carried 1.
  mgr.OnStopGame.add([&](int v) { stops += v == 1 ? 1 : 100; });
  SlidingPlayerBaaGame2& cow = r.cow();
  eng::AudioSource* music = SoundManagerFaaGame1::Ins->ASBackeGroundMusic.get();
  ASSERT_TRUE(music->is_playing());
  eng::Transform* container = r.spawner().Container.get();
  // One short of the goal, so the next AddScore ends the run. With a goal of 12 the score goes
  // from 11 to 12 there, and to 13 with the late letter, which is the letterRequired + 1 checked
  // below.
  mgr.Score = std::max(mgr.Score, mgr.letterRequired - 1);
  const double t0 = r.now();
  mgr.AddScore();
  // No step has run since AddScore, so everything checked from here to the flag must happen inside
  // that call.
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(music->is_playing());
  EXPECT_FALSE(cow.AllowMove);
  EXPECT_FALSE(cow.ASRun->is_playing());
  for (auto& w : walkers)
    if (w.get()) {
      EXPECT_FALSE(w->object()->active_self());
    }
  for (SellectLetterBaaGame2* l : r.m.world().find_all<SellectLetterBaaGame2>())
    EXPECT_FALSE(l->object()->get_component<eng::SpriteRenderer>()->enabled());
  eng::Object* flag = r.m.world().find_by_name("FlagTemplate(Clone)");
  ASSERT_NE(flag, nullptr);
  const eng::Vec3 at = cow.transform().position();
  // The flag starts 15 above the cow and is checked again at 1.75 s, when it must have come down
  // to 2.4 above.
  EXPECT_NEAR(flag->transform().position().y, at.y + 15, 1e-3);
  // A right letter touched after the stop still trails and counts; the run ends once.
  const size_t trails = r.m.calls("CollectToChest").size();
  r.letter(true, at);
  // A piece the generator adds during the rest of the run stops on the same clock.
  r.m.world().find_first<SectionsGenarator>()->SpawnSection();
  // Steps to the frame nearest s seconds after the stop; the half frame absorbs rounding in the
  // clock. Time only runs forward, so calls must come in rising order, and a moment already past
  // adds no step.
  auto until = [&](double s) {
    while (r.now() - t0 < s - 0.5 * kFrame) r.m.step(1);
  };
  until(0.2);
  EXPECT_EQ(mgr.Score, mgr.letterRequired + 1);
  EXPECT_EQ(r.m.calls("CollectToChest").size(), trails + 1);
  EXPECT_TRUE(container->object()->active_self());
  until(0.24 + kFrame);
  EXPECT_FALSE(container->object()->active_self());
  // Steering is over: a finger no longer moves the cow.
  const float x = cow.transform().position().x;
  // The press comes at about 0.26 s and its release half a second later, so the whole gesture is
  // over by the check at 0.9 s.
  ASSERT_TRUE(r.m.play("+0 down 100 500\n+0.5 up\n"));
  until(0.9);
  EXPECT_FLOAT_EQ(cow.transform().position().x, x);
  until(1.75 + kFrame);
  EXPECT_NEAR(flag->transform().position().y, at.y + 2.4, 1e-3);
  until(1.85 - kFrame);
  EXPECT_TRUE(cow.object()->get_component<eng::Collider>()->enabled());
  // One frame before 1.85 s every piece still moves, including the one added after the stop; one
  // frame after it all must stand still.
  for (MoveSectionToDown* p : r.m.world().find_all<MoveSectionToDown>()) EXPECT_GT(p->speed, 0);
  until(1.85 + kFrame);
  for (MoveSectionToDown* p : r.m.world().find_all<MoveSectionToDown>()) EXPECT_EQ(p->speed, 0);
  EXPECT_TRUE(cow.animator->get_bool("Animation"));
  EXPECT_FALSE(cow.object()->get_component<eng::Collider>()->enabled());
  EXPECT_EQ(cow.SAPlayer->time_scale(), 0.0f);
  for (eng::ParticleSystem* ps : cow.object()->get_components_in_children<eng::ParticleSystem>(true))
    EXPECT_FALSE(ps->is_playing());
  ASSERT_TRUE(r.m.run_until("ShowEndScreen", 1));
  const auto ends = r.m.calls("ShowEndScreen");
  ASSERT_EQ(ends.size(), 1u);
  // Both times are absolute engine times, so their difference is the delay from the deciding
  // AddScore to the end screen.
  EXPECT_NEAR(ends[0].time - t0, 2.5, 1.5 * kFrame);
  EXPECT_TRUE(support::shows_end_screen(ends[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
  // The score is already past the goal, so this further point must not raise the stop event again.
  mgr.AddScore();
  EXPECT_EQ(stops, 1);
  r.m.run_seconds(3);  // the next screen loads meanwhile
  EXPECT_EQ(r.m.calls("ShowEndScreen").size(), 1u);
}

TEST(CowRunnerEnd, PiecesDestroyedBeforeTheStopLeaveTheEvent) {
  CowRun r;
  Manager& mgr = r.mgr();
  const int before = mgr.OnStopGame.count();
  std::vector<MoveSectionToDown*> pieces = r.m.world().find_all<MoveSectionToDown>();
  ASSERT_FALSE(pieces.empty());
  for (MoveSectionToDown* p : pieces) r.m.world().destroy(p->object());
  // The step lets the destruction take effect before the handlers are counted.
  r.m.step(1);
  // Only a drop is required, not zero, since pieces other than the road sections may stay
  // subscribed.
  EXPECT_LT(mgr.OnStopGame.count(), before);
  mgr.Score = mgr.letterRequired - 1;
  mgr.AddScore();  // no handler of a destroyed piece runs
  // Longer than the 2.5 s from the stop to the end screen, so a second end screen close behind the
  // first would be counted too.
  r.m.run_seconds(3);
  EXPECT_EQ(r.m.calls("ShowEndScreen").size(), 1u);
}

TEST(CowRunnerStart, FirstVisitHoldsRoadCowAndLettersUntilTheInstructionEnds) {
  CowRun r(true);
  ASSERT_EQ(r.m.calls("PlayMonsterInstruction").size(), 1u);
  EXPECT_GT(r.m.calls("PlayMonsterInstruction")[0].args["talkingDuration"].get<double>(), 1.0);
  EXPECT_TRUE(r.mgr().MonsterInstructionAudio->is_playing());
  MoveSectionToDown* first = r.m.world().find_first<MoveSectionToDown>();
  const float y = first->transform().position().y;
  // The finger goes down and is never lifted by this script, so the later check shows that the
  // press itself was ignored during the instruction.
  ASSERT_TRUE(r.m.play("+0 down 300 500\n"));
  r.m.run_seconds(3);
  EXPECT_FLOAT_EQ(first->transform().position().y, y);
  EXPECT_TRUE(r.spawner().Container->children().empty()) << "spawn ticks are lost";
  EXPECT_FALSE(r.cow().mouseDown);
  // The screen is marked seen once the instruction is over, so this call serves as the signal that
  // play may begin; 10 s is only the upper limit of the wait.
  ASSERT_TRUE(r.m.run_until("SetScreenSeen", 10));
  EXPECT_EQ(r.m.calls("SetScreenSeen")[0].args["letter"], "ba");
  r.m.run_seconds(3);
  // The road moves downwards, so its y must fall, here by more than 5 units within 3 s.
  EXPECT_LT(first->transform().position().y, y - 5);
  EXPECT_FALSE(r.spawner().Container->children().empty());
}

// Builds a minimal scene by hand instead of loading the island, because the real scene has both
// lists filled. Each case leaves out exactly one of them.
TEST(CowRunnerShortContent, AnEmptyListIsNamedOnceAndNoLetterFalls) {
  struct Case {
    bool letters, points;
    const char* names;
  };
  for (const Case c : {Case{false, true, "SpawnLetterBaaGame2.Letters"}, Case{true, false, "SpawnLetterBaaGame2.SpawnPoints"}}) {
    SCOPED_TRACE(c.names);
    // The scene names its components as text, so the game's types must be registered before it is
    // loaded.
    eng::TestApp t({.types = {register_game_types}});
    eng::SceneBuilder b;
    const int mgr = b.obj("Manager", 0);
    b.comp(mgr, "GameManagerBaaGame2");
    const int letter = b.obj("Letter", 0, {{"active", false}});
    b.comp(letter, "AnswerType");
    b.comp(letter, "SellectLetterBaaGame2");
    const int sp = b.obj("Spawner", 0);
    b.obj("Container", sp);
    const int point = b.obj("Point", sp, {{"transform", eng::SceneBuilder::at(0, 5)}});
    nlohmann::json fields = {{"SpawnRate", 0.5}};
    // A list that is not wanted is left out of the fields altogether, which leaves it empty in the
    // spawner.
    if (c.letters) fields["Letters"] = {eng::SceneBuilder::ref(letter)};
    if (c.points) fields["SpawnPoints"] = {eng::SceneBuilder::ref(point)};
    b.comp(sp, "SpawnLetterBaaGame2", fields);
    t.add_scene("Short", b.text());
    // Capture starts before the load so that an error reported while the scene starts up is
    // counted as well.
    LogCapture logs;
    ASSERT_TRUE(t.load("Short").ok);
    t.run_seconds(5);
    int errors = 0;
    for (const auto& e : logs.sink->records)
      if (e.level == eng::LogLevel::error) {
        ++errors;
        // Every error must name the missing list, so an unrelated error fails here as well as in
        // the count.
        EXPECT_NE(e.text.find(c.names), std::string::npos) << e.text;
      }
    // Exactly one after five seconds: the gap is reported, and not repeated while the game runs
    // on.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(t.world().find_first<SpawnLetterBaaGame2>()->Container->children().empty());
  }
}
