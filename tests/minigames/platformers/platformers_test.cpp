// The platformer letter games on their island scenes: the monster's curve jump, hard-landing sink,
// flag and stop, and its game left winnable by a held press or a jumped-over flag; the cat's jump rule, wool growth and seated stop; the runners' knock-back; the
// goose's goslings (fly-in, slots, refusals, jump replay) and the kit's pickup that adds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "minigames/runner/platformers/CatPlatform_Controller.h"
#include "minigames/runner/platformers/GoslingManager.h"
#include "minigames/runner/platformers/MonsterPlatform_Controller.h"
#include "support/end_screen.h"
#include "support/minigame_harness.h"

using minigame_harness::Minigame;
using json = nlohmann::json;

namespace {

// Frame counts are turned into seconds with this step, so it has to match the frame time these
// scenes run at.
constexpr float kDt = 1.0f / 60.0f;

Minigame Monster() { return Minigame({.scene = "Island4_Game2", .letter = "kaf"}); }
Minigame Cat() { return Minigame({.scene = "Island5_Game2", .letter = "haaa"}); }
Minigame Goose() { return Minigame({.scene = "Island2_Game2", .letter = "waw"}); }

// Counts entries that begin with the needle, since rfind with position 0 can match at the start
// and nowhere else. "Land" therefore matches any sound name starting with those letters, not just
// an exact one.
size_t Count(const std::vector<std::string>& v, const std::string& needle) {
  return static_cast<size_t>(std::count_if(v.begin(), v.end(), [&](const std::string& s) {
    return s.rfind(needle, 0) == 0;
  }));
}

// The pointer is down for exactly one stepped frame. The release is sent but not stepped, so a
// check straight after Tap sees the state that the press frame left, and the release is handled in
// the caller's next step.
void Tap(Minigame& m) {
  m.app().pointer_down({960, 540});
  m.step();
  m.app().pointer_up();
}

// False covers three cases: no music manager, no audio source beside it, or a source that is not
// playing.
bool MusicPlaying(Minigame& m) {
  MusicLoopManager* music = m.world().find_first<MusicLoopManager>();
  eng::AudioSource* a = music ? music->object()->get_component<eng::AudioSource>() : nullptr;
  return a && a->is_playing();
}

// A log the spawner made, once the camera has moved on far enough.
eng::Object* SpawnedLog(Minigame& m) {
  // Waits up to 600 frames and returns null if the spawner's list is still empty, so callers
  // assert the result before using it. The spawner itself must exist, as it is not checked.
  auto* s = m.world().find_first<Shared_SlicedPlatformSpawner>();
  for (int k = 0; k < 600 && s->garbage.empty(); ++k) m.step();
  return s->garbage.empty() ? nullptr : s->garbage.front().get();
}

// Height relative to the parent, which keeps the sink of a child separate from any movement of the
// whole runner.
float LocalY(const eng::Handle<eng::Object>& o) { return o.get()->transform().local_position().y; }

}  // namespace

TEST(MonsterOnLogs, GroundedTapJumpsAlongTheCurveAndLandsWithOneSplash) {
  Minigame m = Monster();
  m.run_seconds(0.5);
  auto* mc = m.world().find_first<MonsterPlatform_Controller>();
  ASSERT_TRUE(mc && mc->IsGrounded());
  // Taken before the tap so that the jump sound of the press frame falls inside the range counted
  // at the end.
  const int64_t from = m.app().frame();
  Tap(m);
  ASSERT_TRUE(mc->jumping);
  // Both values are read after the press frame, once the jump has begun. The start time is kept to
  // show later that the tap in mid-jump did not restart it.
  const float start = mc->jumpStartPos.y;
  const float began = mc->timeJumpStarted;
  float top = start;
  int frames = 0;
  // The limit of 120 frames, two seconds, keeps a jump that never lands from hanging the test; the
  // duration check then fails instead.
  while (mc->jumping && frames < 120) {
    // Tap steps a frame of its own that the counter does not include, so the measured length can
    // be one frame short. The tolerance of three frames in the duration check leaves room for
    // that.
    if (frames == 18) Tap(m);  // mid-jump: ignored
    m.step();
    ++frames;
    top = std::max(top, mc->rigidBody.get()->position().y);
    // Asked again after the step because the landing frame ends the jump, and from then on the
    // rolling picture need not be the one shown.
    if (mc->jumping) {
      EXPECT_TRUE(mc->rollinAnim.get()->active_self() && !mc->gafAnimation.get()->active_self());
    }
  }
  EXPECT_EQ(mc->timeJumpStarted, began);
  // The highest point is expected at the middle of the curve: the start height plus the curve's
  // value at 0.5 times the jump force.
  EXPECT_NEAR(top, start + mc->jumpCurve.evaluate(0.5f) * mc->jumpForce, 0.05f);
  EXPECT_NEAR(frames * kDt, mc->jumpDuration, 3 * kDt);
  const auto shots = m.one_shots(from);
  EXPECT_EQ(Count(shots, "Jump"), 1u);
  EXPECT_EQ(Count(shots, "Land"), 1u);
  EXPECT_EQ(Count(shots, "Splash"), 1u);
}

TEST(MonsterOnLogs, AnAirborneTapDoesNothing) {
  Minigame m = Monster();
  m.run_seconds(0.5);
  auto* mc = m.world().find_first<MonsterPlatform_Controller>();
  // Lifted three units straight up rather than jumped, so the monster is off the ground while its
  // jumping flag is still clear. That leaves the missing ground as the reason for the refusal.
  mc->transform().set_position(mc->transform().position() + eng::Vec3{0, 3, 0});
  m.step();
  ASSERT_FALSE(mc->IsGrounded());
  Tap(m);
  EXPECT_FALSE(mc->jumping);
}

TEST(MonsterOnLogs, OnlyAHardLandingSinksMonsterAndLogAndNotTwiceAtOnce) {
  struct Case {
    // Vertical speed at the moment of contact, negative for falling.
    float vy;
    bool sinks;
  };
  // The first two cases close in on the limit: a fall at 9 sinks and a fall at exactly 8 does not,
  // so the limit is at least 8 and below 9. The third shows that a much faster fall sinks to the
  // same depth.
  for (const Case c : {Case{-9.0f, true}, Case{-8.0f, false}, Case{-20.0f, true}}) {
    SCOPED_TRACE(c.vy);
    Minigame m = Monster();
    eng::Object* log = SpawnedLog(m);
    ASSERT_NE(log, nullptr);
    Shared_PlatformerGameManager::startGame = false;  // hold the run: nothing else lands meanwhile
    auto* mc = m.world().find_first<MonsterPlatform_Controller>();
    // Rest heights of the monster's picture and of the log, read before the landing. The sink is
    // measured as the change from these.
    const float runY = LocalY(mc->gafAnimation), logY = log->transform().local_position().y;
    // The handler is called directly with a chosen speed, so the speed has to be written first: it
    // is what decides between a soft and a hard landing.
    mc->kinematicVelocity = {0.0f, c.vy};
    mc->OnPlatformTriggerEnter(log);
    ASSERT_EQ(mc->playLandingAnim, c.sinks);
    eng::Object* other = m.world().find_first<Shared_SlicedPlatformSpawner>()->garbage.back().get();
    // The sink's start time. If the second landing restarted the sink, this would change and the
    // check after the loop would fail.
    const float began = mc->animStartTime;
    float deepest = 0.0f;
    // Sixty frames cover the whole movement down and back up, since the landing flag has to be
    // clear again afterwards.
    for (int k = 0; k < 60; ++k) {
      if (k == 5) mc->OnPlatformTriggerEnter(other);  // a second landing during the sink
      m.step();
      const float d = LocalY(mc->gafAnimation) - runY;
      deepest = std::min(deepest, d);
      // The log must move by the same amount as the monster in each frame, or the monster would
      // seem to leave the log or cut into it.
      EXPECT_NEAR(log->transform().local_position().y - logY, d, 1e-4f);
      // The standing picture sinks along with the running one though just one is shown, so that a
      // change between them causes no jump in height.
      EXPECT_NEAR(LocalY(mc->standingMonsterAnimation), LocalY(mc->gafAnimation), 1e-4f);
    }
    // A hard landing goes half a unit down. A soft one must leave the height unchanged, which the
    // same check covers with a depth of 0.
    EXPECT_NEAR(deepest, c.sinks ? -0.5f : 0.0f, 0.02f);
    EXPECT_FALSE(mc->playLandingAnim);
    if (c.sinks) {
      EXPECT_EQ(mc->animStartTime, began);
    }
  }
}

TEST(MonsterOnLogs, TheWinArmsTheFlagForTheNextHardLandingAndTheStopEndsTheScreenOnce) {
  Minigame m = Monster();
  eng::Object* log = SpawnedLog(m);
  ASSERT_NE(log, nullptr);
  auto* mc = m.world().find_first<MonsterPlatform_Controller>();
  eng::Transform* flag = mc->flag.get();
  // The flag's place before it is needed. A copy, so it can be compared after the flag has moved.
  const eng::Vec3 away = flag->position();
  // Arms the flag without placing it. The landing at speed 5 that follows is too soft and must
  // leave it where it was; the one at 12 places it and clears addFlag.
  mc->TriggerGameEndEvents();
  mc->kinematicVelocity = {0.0f, -5.0f};
  mc->OnPlatformTriggerEnter(log);
  EXPECT_EQ(flag->position().y, away.y);
  mc->kinematicVelocity = {0.0f, -12.0f};
  mc->OnPlatformTriggerEnter(log);
  // The flag stands four units to the left of the log's centre, at a fixed height that does not
  // depend on the log.
  EXPECT_NEAR(flag->position().x, log->transform().position().x - 4.0f, 1e-4f);
  EXPECT_NEAR(flag->position().y, -2.85f, 1e-4f);
  EXPECT_FALSE(mc->addFlag);

  mc->StopPlayer();
  // The stop is checked one frame later: no horizontal speed, and the standing picture as the only
  // one of the three shown.
  m.step();
  EXPECT_EQ(mc->rigidBody.get()->velocity().x, 0.0f);
  EXPECT_TRUE(mc->standingMonsterAnimation.get()->active_self());
  EXPECT_FALSE(mc->gafAnimation.get()->active_self() || mc->rollinAnim.get()->active_self());
  // Together with the wait of 0.2 s below, this brackets the delay: nothing about 1.4 s after the
  // stop, and the screen by about 1.6 s.
  m.run_seconds(1.4);
  EXPECT_TRUE(m.calls("ShowEndScreen").empty());
  // Made while the first stop's delay is running. If it started the delay afresh, the screen would
  // miss the 0.2 s window below; if it started a second one, the count after three more seconds
  // would be 2.
  mc->StopPlayer();  // the flag's trigger entered again
  ASSERT_TRUE(m.run_until("ShowEndScreen", 0.2));
  EXPECT_FALSE(MusicPlaying(m));
  m.run_seconds(3);
  const auto end = m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(support::shows_end_screen(end[0].args, {.playEndingSfx = true, .playSpeedEnding = true}));
}

TEST(PlatformRunners, AKnockBackThrowsBackAndPausesThePushUntilEightUnitsAway) {
  struct Case {
    const char* scene;
    const char* letter;
    // The monster runs toward smaller x, so it is thrown toward larger x (1); the cat is thrown
    // the other way (-1). Multiplying a speed by this makes a throw backwards positive for both.
    float back;  // the sign of the throw in x
  };
  for (const Case c : {Case{"Island4_Game2", "kaf", 1.0f}, Case{"Island5_Game2", "haaa", -1.0f}}) {
    SCOPED_TRACE(c.letter);
    Minigame m({.scene = c.scene, .letter = c.letter});
    m.run_seconds(1.0);
    auto* monster = m.world().find_first<MonsterPlatform_Controller>();
    auto* cat = m.world().find_first<CatPlatform_Controller>();
    // A reference, not a copy, because the loop below waits for the controller to clear the flag
    // itself. Each scene has one of the two controllers, and a null monster means that the cat is
    // used.
    bool& stopForce = monster ? monster->stopForce : cat->stopForce;
    eng::RigidBody* body = monster ? monster->rigidBody.get() : cat->rigidBody.get();
    eng::Object* stars = monster ? monster->starsOverHeadReference.get() : cat->starsOverHeadReference.get();
    if (monster) monster->OnItemPickup();
    else cat->OnItemPickup();
    // The distance is measured from where the runner was hit, before any step moves it.
    const float hitX = body->position().x;
    EXPECT_TRUE(stopForce && stars->active_self());
    m.step();
    // For the cat a speed of -6 times -1 gives 6, which passes; a runner still pushed forward
    // would give a negative number.
    EXPECT_GT(body->velocity().x * c.back, 5.0f);
    int frames = 0;
    while (stopForce && frames < 600) {
      // While the push is paused the runner may be at most 8.5 units away. The extra half unit
      // allows for the distance covered in the frame that passes 8.
      EXPECT_LE(std::fabs(body->position().x - hitX), 8.0f + 0.5f);
      m.step();
      ++frames;
    }
    EXPECT_FALSE(stopForce);
    // The push must come back because of the distance, not merely after some time, so the runner
    // has to be more than 8 units away when the flag clears.
    EXPECT_GT(std::fabs(body->position().x - hitX), 8.0f);
    m.run_seconds(1.5);
    EXPECT_FALSE(stars->active_self());  // the stars hide themselves
  }
}

TEST(CatWithWool, EachLetterGrowsTheWoolTargetUntilItsLengthIsFour) {
  Minigame m = Cat();
  m.step(2);
  auto* cat = m.world().find_first<CatPlatform_Controller>();
  // The starting target, copied before the first pickup because each pickup changes the field.
  const eng::Vec2 start = cat->woolScale;
  for (int n = 1; n <= 8; ++n) {
    cat->OnLetterPickUp();
    // Each letter adds 0.35 to both axes, up to 4 / sqrt(2), about 2.83. With both axes at 2.83
    // the vector's length is sqrt(8 + 8) = 4. Eight letters add 2.8, so a start above roughly 0.03
    // reaches the cap within the loop.
    const float k = std::min(start.x + 0.35f * n, 4.0f / std::sqrt(2.0f));
    EXPECT_NEAR(cat->woolScale.x, k, 1e-4f) << n;
    EXPECT_NEAR(cat->woolScale.y, k, 1e-4f) << n;
  }
  // woolScale is the target and changes at once, while the wool's own transform follows over time.
  // Five seconds are given for it to arrive.
  m.run_seconds(5);
  EXPECT_NEAR(cat->woolTransform.get()->local_scale().x, 4.0f / std::sqrt(2.0f), 0.05f);
}

TEST(CatWithWool, JumpsOnlyFromTheGroundWithRoomAboveAndNotAfterTheWin) {
  Minigame m = Cat();
  m.run_seconds(1.0);
  auto* cat = m.world().find_first<CatPlatform_Controller>();
  eng::RigidBody* body = cat->rigidBody.get();
  eng::Object* ledge = m.world().create_object("Ledge");
  // The cat's checks find colliders on this layer: the shelf in the stop test is on it too and
  // counts as ground there.
  ledge->set_layer(8);
  // Forty units wide so that the ledge still covers the cat as it runs on during the step and the
  // tap.
  ledge->add_component<eng::BoxCollider>()->set_size({40, 0.5f});
  struct Case {
    float above;  // the ledge's height over the cat (0: no ledge)
    bool won;
    bool jumps;
  };
  // A ledge 3.5 above blocks the jump and one 4.5 above allows it, so the room needed lies between
  // the two. The last case has no ledge and is refused because the game has ended.
  for (const Case c : {Case{3.5f, false, false}, Case{4.5f, false, true}, Case{0, true, false}}) {
    SCOPED_TRACE(c.above);
    const eng::Vec2 at = body->position();
    // Placed again for each case because the cat has run on since the last one. Without a ledge in
    // the case it is parked at height 50, out of reach.
    ledge->transform().set_position({at.x, c.above > 0 ? at.y + c.above : 50.0f, 0});
    // A static flag that outlives a case, so it is set each time, also when it must be false.
    Shared_PlatformerGameManager::GameEnded = c.won;
    m.step();
    ASSERT_TRUE(cat->IsGrounded());
    Tap(m);
    EXPECT_EQ(cat->jumping, c.jumps);
    // Long enough for a jump to end and the cat to land, as the next case starts by asserting that
    // it is grounded.
    m.run_seconds(1.5);
    EXPECT_FALSE(cat->jumping);
  }
}

TEST(CatWithWool, TheStopWaitsForLowGroundThenTheCatSitsAndTheScreenEndsOnce) {
  Minigame m = Cat();
  m.run_seconds(1.0);
  auto* cat = m.world().find_first<CatPlatform_Controller>();
  eng::RigidBody* body = cat->rigidBody.get();
  // A high shelf: ground, but above local y -2.
  eng::Object* shelf = m.world().create_object("Shelf");
  shelf->set_layer(8);
  shelf->add_component<eng::BoxCollider>()->set_size({200, 0.5f});
  // The shelf is half a unit thick with its centre at 0, so its top is at 0.25 and the cat is set
  // down just above it.
  shelf->transform().set_position({body->position().x, 0.0f, 0});
  cat->transform().set_position({body->position().x, 0.6f, 0});
  m.step(30);
  ASSERT_TRUE(cat->IsGrounded());
  // Asked for while the cat stands on ground that is too high. The request has to stay pending for
  // the two seconds that follow and take effect later without another call.
  cat->StopPlayer();
  m.run_seconds(2.0);
  EXPECT_FALSE(cat->forceStopPlayer);
  // Taking the shelf away lets the cat drop to the ordinary ground, where the pending stop can be
  // carried out. The loop gives it 180 frames, three seconds.
  m.world().destroy(shelf);
  for (int k = 0; k < 180 && !cat->forceStopPlayer; ++k) m.step();
  ASSERT_TRUE(cat->forceStopPlayer);
  EXPECT_LE(cat->transform().local_position().y, -2.0f);
  // A static body is no longer moved by forces or gravity, so the seated cat stays in place.
  EXPECT_EQ(body->body_type(), eng::BodyType::Static);
  EXPECT_EQ(cat->catAnimation.get()->clip, cat->sitIdle);
  // A repeated stop while the end is already on its way: it may neither put off the screen, which
  // is due within 1.6 s, nor bring a second one.
  cat->StopPlayer();
  m.run_seconds(1.4);
  EXPECT_TRUE(m.calls("ShowEndScreen").empty());
  ASSERT_TRUE(m.run_until("ShowEndScreen", 0.2));
  EXPECT_FALSE(MusicPlaying(m));
  m.run_seconds(3);
  const auto end = m.calls("ShowEndScreen");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0].args["showMonster"].get<bool>());
}

namespace {
// The goose held in place (no pickups of its own) with the history filled.
struct Geese {
  Minigame m = Goose();
  GoslingManager* gm = nullptr;
  eng::Object* item = nullptr;
  // The argument counts physics steps, not frames. With 50 steps to 60 frames a second, 80 steps
  // need 80 * 6 / 5 = 96 frames.
  explicit Geese(int steps_first = 80) {
    m.step();
    // Cleared after the first frame so that the goose stands still while the history fills. Tests
    // that need movement set it again themselves.
    Shared_PlatformerGameManager::startGame = false;
    gm = m.world().find_first<GoslingManager>();
    item = m.world().create_object("Item");
    item->transform().set_position({3, 1, 0});
    // 60 fps frames, 50 physics steps a second.
    m.step(steps_first * 6 / 5);
  }
  // Counts the clones by name directly under the manager's root, so a gosling still flying in is
  // included. The goslings list is checked separately for those that have arrived.
  size_t made() const {
    size_t n = 0;
    for (eng::Transform* c : gm->transform().root().children()) n += c->object()->name() == "Gosling(Clone)";
    return n;
  }
};
}  // namespace

TEST(Goslings, AGoslingFliesInFromThePickupToItsSlotInOneAndAHalfSeconds) {
  Geese g;
  // The slot is read from the history by index, so the history must be full before the gosling is
  // added.
  ASSERT_EQ(g.gm->frameHistory.size(), GoslingManager::kHistory);
  g.gm->AddGosling(&g.item->transform());
  ASSERT_EQ(g.made(), 1u);
  eng::Transform* chick = g.gm->newAddedGosling.get();
  // Parented to the root rather than to the goose's own object, which is also where made() looks
  // for it.
  EXPECT_EQ(chick->parent(), &g.gm->transform().root());
  EXPECT_NEAR(chick->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(chick->position().y, 1.0f, 1e-4f);
  // A second pickup while the first gosling is still in the air is refused, not queued: the count
  // stays at 1 after the landing too.
  g.gm->AddGosling(&g.item->transform());  // during the fly-in
  // The two waits bracket the flight time: still flying after 1.45 s, arrived after 1.55 s.
  g.m.run_seconds(1.45);
  EXPECT_TRUE(g.gm->addingGosling);
  g.m.run_seconds(0.1);
  EXPECT_FALSE(g.gm->addingGosling);
  EXPECT_EQ(g.made(), 1u);
  ASSERT_EQ(g.gm->goslings.size(), 1u);
  // The first slot is the goose's position ten records back, moved by the manager's offset.
  const eng::Vec2 slot = g.gm->frameHistory[10].position + g.gm->offset;
  EXPECT_NEAR(chick->position().x, slot.x, 1e-3f);
  EXPECT_NEAR(chick->position().y, slot.y, 1e-3f);
}

TEST(Goslings, SixAtMostEachKeepingItsSlotTenStepsBehindTheOneBefore) {
  Geese g;
  Shared_PlatformerGameManager::startGame = true;  // the goose runs: the slots spread out
  // Each wait is longer than the flight of 1.5 s, so no pickup is refused for coming too early.
  // The seventh is refused because six goslings are the limit.
  for (int k = 0; k < 7; ++k) {
    g.gm->AddGosling(&g.item->transform());
    g.m.run_seconds(1.6);
  }
  EXPECT_EQ(g.made(), 6u);
  ASSERT_EQ(g.gm->goslings.size(), 6u);
  EXPECT_EQ(g.gm->goslingCount, 6);
  for (size_t j = 0; j < 6; ++j) {
    // Gosling 0 uses record 10 and gosling 5 uses record 60, so the history needs at least 61
    // records for a full row.
    const eng::Vec2 slot = g.gm->frameHistory[10 * (j + 1)].position + g.gm->offset;
    EXPECT_NEAR(g.gm->goslings[j].get()->position().x, slot.x, 1e-3f) << j;
    EXPECT_NEAR(g.gm->goslings[j].get()->position().y, slot.y, 1e-3f) << j;
  }
  // Shows that the slots really are spread out. The goose runs toward smaller x, so the last
  // gosling is further right than the first; with a standing goose all slots would coincide and
  // the checks above would prove little.
  EXPECT_GT(g.gm->goslings[5].get()->position().x, g.gm->goslings[0].get()->position().x + 1.0f);
}

TEST(Goslings, NoneBeforeTheHistoryHoldsTheRecordItWouldFlyTo) {
  struct Case {
    // Number of records in the history when the pickup happens.
    int steps;
    size_t made;
  };
  // The first slot is record 10, which exists once there are 11 records. Ten records end at index
  // 9, so that case is still refused, while 14 are enough.
  for (const Case c : {Case{5, 0}, Case{10, 0}, Case{14, 1}}) {
    SCOPED_TRACE(c.steps);
    Geese g(0);
    while (static_cast<int>(g.gm->frameHistory.size()) < c.steps) g.m.step();
    g.gm->AddGosling(&g.item->transform());
    EXPECT_EQ(g.made(), c.made);
    // Waiting past the flight time shows that a refused gosling does not turn up later, when the
    // history has grown.
    g.m.run_seconds(1.6);
    EXPECT_EQ(g.gm->goslings.size(), c.made);
  }
}

TEST(Goslings, TheFirstReplaysTheGoosesJumpTenStepsLaterWithOnePeep) {
  Geese g;
  g.gm->AddGosling(&g.item->transform());
  g.m.run_seconds(1.6);
  ASSERT_EQ(g.gm->goslings.size(), 1u);
  // The run starts after the gosling has reached its slot, so its fly-in cannot mix with the
  // replay of the jump.
  Shared_PlatformerGameManager::startGame = true;
  auto* goose = g.m.world().find_first<Shared_PlatformController>();
  g.m.run_seconds(0.3);
  ASSERT_TRUE(goose->IsGrounded());
  const int64_t from = g.m.app().frame();
  Tap(g.m);
  ASSERT_TRUE(goose->jumping);
  auto* anim = g.gm->goslings[0].get()->object()->get_component_in_children<Shared_AnimationPlayer>();
  g.m.step(6);  // five physics steps: the gosling is not jumping yet
  EXPECT_TRUE(anim->isPlaying());
  // Twelve more frames are ten physics steps, which takes the total past the ten steps of delay.
  // The gosling's player is then stopped and stands on a frame of the jump, from 10 to 24.
  g.m.step(12);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_GE(anim->CurrentFrame(), 10u);
  EXPECT_LE(anim->CurrentFrame(), 24u);
  // By now the replayed jump is over and the ordinary animation must be running again. The sounds
  // are counted from before the tap, so a peep repeated in each jumping step would show.
  g.m.run_seconds(1.2);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(Count(g.m.one_shots(from), "Peep"), 1u);
}

TEST(Goslings, TheKitsPickupAddsOneBeforeItCountsAlsoOnTheWinningPickup) {
  Geese g;
  auto* kit = g.m.world().find_first<Shared_PlatformerGameManager>();
  // Puts the count at its target so that the next pickup is the winning one. The gosling must
  // still be added although the same call ends the game.
  kit->correctItemsPickedUp = kit->correctItemsToPickup;
  kit->ItemPicketUp(g.item);
  EXPECT_EQ(g.made(), 1u);
  EXPECT_TRUE(Shared_PlatformerGameManager::GameEnded);
  ASSERT_TRUE(g.m.run_until("ShowEndScreen", 1));
  EXPECT_EQ(g.m.calls("ShowEndScreen").size(), 1u);
}

TEST(PlatformRunners, TheWinningPickupLeavesTheEndToTheRunnersOwnHandlers) {
  for (const char* letter : {"kaf", "haaa"}) {
    SCOPED_TRACE(letter);
    const bool kaf = std::string(letter) == "kaf";
    Minigame m({.scene = kaf ? "Island4_Game2" : "Island5_Game2", .letter = letter});
    m.run_seconds(0.5);
    auto* kit = m.world().find_first<Shared_PlatformerGameManager>();
    // With this set, the kit's win ends the game but leaves the screen to the runner's own
    // handlers, hence no end screen in the next second.
    ASSERT_TRUE(kit->endScreenHandlesInEvents);
    eng::Object* item = m.world().create_object("Item");
    kit->correctItemsPickedUp = kit->correctItemsToPickup;
    kit->ItemPicketUp(item);
    EXPECT_TRUE(Shared_PlatformerGameManager::GameEnded);
    m.run_seconds(1);
    EXPECT_TRUE(m.calls("ShowEndScreen").empty());
    // Each scene has one of the two controllers, so one of these blocks runs per letter. For the
    // monster the win just arms the flag; its end still needs a hard landing and a stop.
    if (auto* mc = m.world().find_first<MonsterPlatform_Controller>()) {
      EXPECT_TRUE(mc->addFlag);
    }
    if (auto* cat = m.world().find_first<CatPlatform_Controller>()) {
      m.run_seconds(2);  // on the ground: it sits, and the end follows 1.5 s later
      EXPECT_TRUE(cat->forceStopPlayer);
      EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
    }
  }
}

// A child's press held through a jump stops the monster's jumps for 21 s, and random taps jump it
// over the flag: after either the winning script still ends the screen once with no error, at 60
// frames a second and at the slower rates of a busy device.
TEST(MonsterOnLogs, AHeldPressOrRandomTapsLeaveTheGameWinnable) {
  const std::string win = minigame_harness::winning_script("Island4_Game2", "kaf");
  for (uint64_t seed = 1; seed <= 6; ++seed)
    for (bool held : {true, false}) {
      // Seeds 1 and 4 run at 60 frames a second, 2 and 5 at 30, and 3 and 6 at 40, so both kinds
      // of play meet each rate twice.
      const double dt = seed % 3 == 0 ? 1.0 / 40 : seed % 3 == 1 ? 1.0 / 60 : 1.0 / 30;
      SCOPED_TRACE(testing::Message() << "seed " << seed << (held ? " held" : " random") << " dt " << dt);
      Minigame m({.scene = "Island4_Game2", .letter = "kaf", .seed = seed, .dt = dt,
                  .script = held ? win : minigame_harness::random_play(seed, {.seconds = 60, .every = 0.3})});
      m.run_seconds(held ? 16.9 : 60);
      // The press goes down at once and is released 20.9 s later. The winning script then follows
      // from its "repeat" command on, without its own opening wait, as the game is long under way.
      // If the word were missing, substr would throw.
      if (held) m.play("+0 down 300 540\n+20.9 up\n+0.5 " + win.substr(win.find("repeat")));
      else m.play(win);
      ASSERT_TRUE(m.run_until("ShowEndScreen", 200));
      m.run_seconds(2);
      EXPECT_EQ(m.calls("ShowEndScreen").size(), 1u);
      EXPECT_EQ(m.errors(), std::vector<std::string>{});
    }
}

TEST(MonsterOnLogs, AFlagJumpedOverIsPlacedAgainOnTheNextHardLanding) {
  Minigame m = Monster();
  eng::Object* log = SpawnedLog(m);
  ASSERT_NE(log, nullptr);
  auto* mc = m.world().find_first<MonsterPlatform_Controller>();
  eng::RigidBody* body = mc->rigidBody.get();
  mc->TriggerGameEndEvents();
  mc->kinematicVelocity = {0.0f, -12.0f};
  mc->OnPlatformTriggerEnter(log);
  const float flagX = mc->flag.get()->position().x;
  ASSERT_FALSE(mc->addFlag);
  // Still short of the flag, and just past it: nothing changes.
  for (float past : {-1.0f, MonsterPlatform_Controller::kFlagMissed - 0.5f}) {
    body->object()->transform().set_position({flagX - past, body->position().y, 0});
    m.step();
    EXPECT_FALSE(mc->addFlag) << past;
  }
  // Well past it, still running: armed again, and the next hard landing moves the flag there.
  body->object()->transform().set_position({flagX - MonsterPlatform_Controller::kFlagMissed - 0.5f, body->position().y, 0});
  m.step();
  EXPECT_TRUE(mc->addFlag);
  eng::Object* next = SpawnedLog(m);
  // Looks for a different log that is to the left of the monster, that is, ahead of it. The newest
  // log is looked at after each frame, since the front of the list may still be the first one.
  while (next == log || next->transform().position().x > body->position().x) {
    m.step();
    next = m.world().find_first<Shared_SlicedPlatformSpawner>()->garbage.back().get();
  }
  mc->kinematicVelocity = {0.0f, -12.0f};
  m.run_seconds(1);  // any sink under way ends
  mc->OnPlatformTriggerEnter(next);
  EXPECT_NEAR(mc->flag.get()->position().x, next->transform().position().x - 4.0f, 1e-4f);
  EXPECT_FALSE(mc->addFlag);
}
