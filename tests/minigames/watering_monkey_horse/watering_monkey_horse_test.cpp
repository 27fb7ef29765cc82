// The watering, monkey and horse slides on their island scenes (yaa on Island5_Game2, qaf and haa on
// Island3_Game2), through the minigame harness: the watering letters, the monkey's jumps, the horse
// segments' placements, and a horse segment with too few obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/runner/watering_monkey_horse/WateringMonkeyHorse.h"
#include "support/log_capture.h"
#include "support/minigame_harness.h"
#include "support/scene_builder.h"

using minigame_harness::Minigame;

namespace {

// Length of one harness frame in seconds. The waits below are shifted by parts of it, so that
// rounding can't decide on which frame they end.
constexpr double kFrame = 1.0 / 60;

minigame_harness::Options slide(const std::string& scene, const std::string& letter) {
  return {.scene = scene, .letter = letter};
}

// Follows the pointer unchecked, so the loaded scene must hold a SlidingGameManager.
SlidingGameManager& manager(Minigame& m) { return *m.world().find_first<SlidingGameManager>(); }

double now() { return eng::Time::now_d(); }

}  // namespace

TEST(WateringLetter, OnlyTheWateringRunnerCollectsItOnceAndItPopsUpAndStays) {
  Minigame m(slide("Island5_Game2", "yaa"));
  m.step(1);
  SlidingGameManager& mgr = manager(m);
  SlidingPlayer* runner = mgr.player.get();
  ASSERT_NE(dynamic_cast<SlidingCharacterWatering*>(runner), nullptr);
  // Far above the course: nothing touches it but what the test puts there.
  auto* tmpl = dynamic_cast<YaaGame2SlidingCollectableItem*>(mgr.Items[0].get());
  ASSERT_NE(tmpl, nullptr);
  // A copy is used, so moving and collecting it leaves the template as it was.
  auto* letter = m.world().instantiate(*tmpl, eng::InstantiateOptions::at({0, 60, 0}));
  letter->object()->set_active(true);
  m.step(1);
  EXPECT_EQ(letter->mngr.get(), &mgr) << "taken when enabled";
  const eng::Vec3 scale = letter->transform().local_scale();
  // Another runner (a kit runner) touching it does nothing.
  eng::Object* other = m.world().create_object("SlidingCharacterOther");
  other->transform().set_position({0, 60, 0});
  auto* body = other->add_component<eng::RigidBody>();
  // Without gravity the other runner hangs at the letter's place, so the two overlap for all five
  // frames below.
  body->set_gravity_scale(0);
  other->add_component<eng::CircleCollider>()->set_radius(0.5f);
  other->add_component<SlidingPlayer>();
  LogCapture logs;
  m.step(5);
  EXPECT_FALSE(letter->Check);
  EXPECT_EQ(mgr.lettersCollected, 0);
  EXPECT_TRUE(m.calls("CollectToChest").empty());
  // Removed before the real collection, so that a count from here on can come only from the
  // watering runner.
  m.world().destroy(other);
  m.step(1);
  // The watering runner takes it: counted once, a trail of 1 s, then up 4 and 3.5 times larger.
  const eng::Vec3 at = runner->transform().position();
  letter->transform().set_position(at);
  // A touch is noticed in a physics step. These last 0.02 s, longer than a frame of 1/60 s, so
  // some frames have none and the letter gets up to ten frames.
  int f = 0;
  while (!letter->Check && f++ < 10) m.step(1);
  ASSERT_TRUE(letter->Check);
  const double taken = now();
  EXPECT_EQ(mgr.lettersCollected, 1);
  EXPECT_TRUE(logs.sink->contains("True"));
  EXPECT_TRUE(logs.sink->contains("Watering"));
  EXPECT_TRUE(letter->ASourceWhipCorn->is_playing());
  const auto trails = m.calls("CollectToChest");
  ASSERT_EQ(trails.size(), 1u);
  EXPECT_EQ(trails[0].args["duration"], 1.0);
  // Taken before the rise begins to show, as the base for both the trail's start and the height of
  // the pop-up.
  const eng::Vec3 from = letter->transform().position();
  EXPECT_NEAR(trails[0].args["x"].get<double>(), from.x, 1e-3);
  while (now() - taken < 0.5 + 0.5 * kFrame) m.step(1);
  // The pop-up lasts half a second. The wait asks for half a frame more, so it ends on frame 31
  // (0.517 s) and not on frame 30, where rounding could leave the letter just short of its final
  // size.
  EXPECT_NEAR(letter->transform().local_scale().x, scale.x * 3.5f, 1e-3f);
  EXPECT_NEAR(letter->transform().position().y, from.y + 4, 1e-3f);
  EXPECT_TRUE(letter->object()->get_component<eng::Collider>()->enabled()) << "it stays, collider on";
  // Touched again: nothing more is counted.
  letter->transform().set_position(runner->transform().position());
  // The collider is still on, so this is a real second touch, and the count must hold because the
  // letter was already taken.
  m.step(5);
  EXPECT_EQ(mgr.lettersCollected, 1);
  EXPECT_EQ(m.calls("CollectToChest").size(), 1u);
  // The goal: the run and landing sources go off and the letter 0.9 s later.
  SlidingGameManager::finishedCollecting = true;
  m.step(1);
  // The step above has already used the first frame after the goal, so the start lies one frame
  // back. The wait then ends at frame 53 (0.883 s) with the letter still shown, and three more
  // frames reach 0.933 s, past the 0.9 s limit.
  const double goal = now() - kFrame;
  EXPECT_FALSE(PaticleSoundGroundSwich::ins->ASRun->enabled());
  EXPECT_FALSE(PaticleSoundGroundSwich::ins->LandingAS->enabled());
  while (now() - goal < 0.9 - 1.5 * kFrame) m.step(1);
  EXPECT_TRUE(letter->object()->active_self());
  m.step(3);
  EXPECT_FALSE(letter->object()->active_self());
}

TEST(MonkeySlide, JumpsMoveOnePointThreeTimesTheSpeedAndTheNextJumpIsDrawnEachStep) {
  Minigame m(slide("Island3_Game2", "qaf"));
  m.run_seconds(3);
  auto* monkey = dynamic_cast<SlidingPlayerQafMonkey*>(manager(m).player.get());
  ASSERT_NE(monkey, nullptr);
  eng::VectorAnimationPlayer* roll = monkey->rollingClip.get();
  // Between jumps every physics step draws: both jumps come up, each with its frame rate.
  struct Jump {
    const char* name;
    float fps;
  };
  std::set<std::string> seen;
  for (int k = 0; k < 120; ++k) {
    m.step(1);
    // Until endTime a jump is still under way and its name isn't a fresh draw, so such frames are
    // skipped.
    if (eng::Time::now() < monkey->endTime) continue;
    // The frame rate is compared just for the name that was drawn. A name that matches neither
    // entry passes here and is caught by the set comparison after the loop.
    for (const Jump j : {Jump{"Monkey run jump", 10}, Jump{"Monkey double Jump", 30}}) {
      if (monkey->NextJumpName == j.name) {
        EXPECT_EQ(roll->fps(), j.fps) << j.name;
      }
    }
    seen.insert(monkey->NextJumpName);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Monkey run jump", "Monkey double Jump"}));
  int f = 0;
  while (!monkey->IsGrounded() && f++ < 120) m.step(1);
  ASSERT_TRUE(monkey->IsGrounded());
  monkey->Jump();
  ASSERT_TRUE(monkey->jumping);
  // Read right after Jump(), before another physics step could draw the name of the following
  // jump.
  const std::string name = monkey->NextJumpName;
  eng::RigidBody* body = monkey->rb.get();
  int checked = 0;
  // Stops 0.05 s before endTime, so that the end of the jump doesn't fall into a measured step.
  for (int k = 0; k < 30 && eng::Time::now() < monkey->endTime - 0.05f; ++k) {
    // Both values are taken before the step, because the distance covered is worked out from the
    // speed at its start.
    const eng::Vec2 p = body->position(), v = body->velocity();
    const int64_t steps = eng::Time::steps();
    m.step(1);
    // The distance below is for a single physics step. A frame without one shows no movement and a
    // frame with two shows double, so both are left out, as are frames on the ground.
    if (eng::Time::steps() - steps != 1 || monkey->IsGrounded()) continue;
    // At a speed of 10 a step of 0.02 s would normally cover 0.2; during the jump it covers 0.26.
    EXPECT_NEAR(body->position().x - p.x, 0.02f * v.x * 1.3f, 1e-3f);
    ++checked;
  }
  // Keeps the test from passing when nearly all frames were skipped above.
  EXPECT_GT(checked, 5);
  EXPECT_TRUE(monkey->rollingAnim->active_self());
  EXPECT_EQ(roll->sequence_name(), name) << "the jump plays the sequence drawn before it";
  // At the goal a monkey held static stays static: it rests at the flag.
  SlidingGameManager::finishedCollecting = true;
  body->set_body_type(eng::BodyType::Static);
  m.step(10);
  EXPECT_EQ(body->body_type(), eng::BodyType::Static);
}

TEST(MonkeySlide, WhileTheInstructionPlaysAGroundedMonkeyWaitsStaticWithItsRunningArt) {
  Minigame m({.scene = "Island3_Game2", .letter = "qaf", .first_visit = true});
  // Long enough for the monkey to land, which the assert below confirms, and short enough for the
  // instruction to be still playing.
  m.run_seconds(2);
  auto* monkey = dynamic_cast<SlidingPlayerQafMonkey*>(manager(m).player.get());
  ASSERT_NE(monkey, nullptr);
  ASSERT_TRUE(monkey->IsGrounded());
  EXPECT_EQ(monkey->rb->body_type(), eng::BodyType::Static);
  EXPECT_TRUE(monkey->RunningAnim->active_self());
  EXPECT_FALSE(monkey->rollingAnim->active_self());
}

TEST(HorseSlide, ASegmentHoldsALetterWithTheFirstObstacleOrOneOtherObstacle) {
  Minigame m(slide("Island3_Game2", "haa"));
  m.step(1);
  EXPECT_TRUE(SlidingPlatformController::passedLastPlatform) << "set at the segments' first frame";
  SlidingGameManager& mgr = manager(m);
  for (auto& h : mgr.currentPlatforms) EXPECT_FALSE(h->_collider2D->is_trigger());
  auto* tmpl = dynamic_cast<SlidingPlatformControllerHaaHorse*>(mgr.platforms[0].get());
  ASSERT_NE(tmpl, nullptr);
  // A lone obstacle is never the first template, so at least one more is needed to choose from.
  ASSERT_GE(tmpl->Obs.size(), 2u);
  // Copies carry the template's name with this ending, which is how the test tells which template
  // an obstacle came from.
  const std::string first = tmpl->Obs[0]->object()->name() + "(Clone)";
  int with_letter = 0, alone = 0;
  for (int k = 0; k < 24; ++k) {
    // Filled again for each segment, so that letters used up in earlier rounds can't leave this
    // one without.
    mgr.NeededItems = mgr.Items;
    // The segments sit 30 apart, from height 200 up to 890, clear of the course and of each other.
    auto* seg = m.world().instantiate(*tmpl, eng::InstantiateOptions::at({0, 200.0f + 30 * k, 0}));
    // The manager didn't make this segment, so the test hands itself over as its maker and sets
    // the link before the segment wakes and Esta() runs.
    seg->mngr = eng::Handle<SlidingGameManager>(&mgr);
    seg->object()->set_active(true);
    seg->Esta();
    m.step(8);
    ASSERT_EQ(seg->SOInstan.size(), 1u);
    const std::string obstacle = seg->SOInstan[0]->object()->name();
    EXPECT_EQ(seg->SOInstan[0]->transform().local_position().y, 0.0f);
    if (seg->Instan.empty()) {
      ++alone;
      EXPECT_NE(obstacle, first) << "a lone obstacle is never the first template";
    } else {
      ++with_letter;
      ASSERT_EQ(seg->Instan.size(), 1u);
      EXPECT_EQ(obstacle, first);
      const eng::Vec3 p = seg->Instan[0]->transform().local_position();
      EXPECT_EQ(p.x, 0.0f);
      EXPECT_EQ(p.y, -1.0f);
    }
  }
  // Which kind a segment becomes varies from round to round. Both must turn up more than three
  // times in 24, or one branch above would have gone almost unchecked.
  EXPECT_GT(with_letter, 3);
  EXPECT_GT(alone, 3);
}

TEST(HorseSlide, TheGallopBobsWithTheClock) {
  Minigame m(slide("Island3_Game2", "haa"));
  m.step(1);
  GiraffeWalkAnimator* bob = m.world().find_first<GiraffeWalkAnimator>();
  ASSERT_NE(bob, nullptr);
  for (int k = 0; k < 20; ++k) {
    m.step(1);
    // Worked out from the same clock value the frame used. With a start height of 1, a yOffset of
    // 2 and a curve value of 0.5 the height is 2 and the shared offset, which leaves out the start
    // height, is 1.
    const float expect = bob->startpos.y + bob->yOffset * bob->walkCurve.evaluate(eng::Time::now() * bob->speed);
    EXPECT_NEAR(bob->transform().local_position().y, expect, 1e-5f);
    EXPECT_FLOAT_EQ(GiraffeWalkAnimator::giraffGlobalOffset, expect - bob->startpos.y);
  }
}

TEST(HorseSlide, TooFewObstaclesAreNamedOnceAndNoLoneObstacleIsPlaced) {
  eng::TestApp t({.types = {register_game_types}});
  eng::SceneBuilder b;
  // The inactive holder keeps the templates from running as segments themselves. It is also why
  // the search below passes true, to include inactive objects.
  const int holder = b.obj("Templates", 0, {{"active", false}});
  const int log = b.obj("Log", holder);
  const int obstacle = b.comp(log, "SlidingObstacle");
  const int seg = b.obj("Segment", holder);
  const int spawn = b.obj("SpawnPoint1", seg);
  b.comp(seg, "SlidingPlatformControllerHaaHorse",
         {{"spawnPoint1", eng::SceneBuilder::ref(spawn)}, {"Obs", {eng::SceneBuilder::ref(obstacle)}}});
  t.add_scene("Short", b.text());
  LogCapture logs;
  ASSERT_TRUE(t.load("Short").ok);
  auto* tmpl = t.world().find_first<SlidingPlatformControllerHaaHorse>(true);
  int errors = 0;
  // Sixteen rounds give both the letter case and the lone obstacle case many chances to come up.
  for (int k = 0; k < 16; ++k) {
    auto* s = t.world().instantiate(*tmpl, eng::InstantiateOptions::at({0, 0, 0}));
    s->object()->set_active(true);
    s->Esta();
    t.step(8);
    // The list may be empty here, since a segment that wants a lone obstacle has none to take.
    // Whatever was placed must be a copy of the single template.
    for (auto& o : s->SOInstan) EXPECT_EQ(o->object()->name(), "Log(Clone)");
  }
  for (const auto& r : logs.sink->records)
    if (r.level == eng::LogLevel::error) {
      ++errors;
      EXPECT_NE(r.text.find("SlidingPlatformControllerHaaHorse.Obs"), std::string::npos) << r.text;
    }
  // One error for all sixteen segments: the report is shared between the copies and not made once
  // per segment.
  EXPECT_EQ(errors, 1);
}
