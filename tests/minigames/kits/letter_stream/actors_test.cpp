// The four actors of the letter-sequence game: frame timers, the crocodile's bite, tongue and mouth
// window, the fish's leap and double jump, the goose's dive and idle wrap, the monster's jump, and the
// endings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/game_registry.h"
#include "minigames/kits/letter_stream/Shared_CrocodileController.h"
#include "minigames/kits/letter_stream/Shared_FishController.h"
#include "minigames/kits/letter_stream/Shared_GooseController.h"
#include "minigames/kits/letter_stream/Shared_MonsterController.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Counts since the last clear_record. The record names a clip by the last part of its path, so
// "Sfx/Munch" is asked for as "Munch"; plays of looping music have another op and are left out.
int one_shots(const std::string& clip) {
  int n = 0;
  for (const AudioRecord& r : audio().record())
    if (r.op == "one_shot" && r.clip == clip) ++n;
  return n;
}

// Loads one actor's objects together with a music source that is already playing. The text passed
// in must not end in a comma, because one is added after it, and it must leave ids 90 to 92 free.
struct Actor {
  TestApp t{{.types = {register_game_types}}};
  explicit Actor(const std::string& objects) {
    t.add_resource("Fx/Clip", "vector", R"({"frame_count": 40})");
    // The controller has no transitions that would take a trigger, so a test can still see it set
    // after the call and has to reset it by hand.
    t.add_resource("Anim/Fish", "animator",
                   R"({"parameters": [{"name": "JumpTrigger", "type": "trigger"}, {"name": "JumpTriggerSpecial", "type": "trigger"}], "states": [{"name": "Idle"}]})");
    for (const char* c : {"Sfx/Munch", "Sfx/Slurp", "Sfx/Jump", "Sfx/Splash"}) t.add_resource(c, "audio", R"({"length": 0.5})");
    t.add_resource("Sfx/Loop", "audio", R"({"length": 2})");
    t.add_scene("S", R"({"format": 1, "objects": [)" + objects + R"(,
      {"id": 90, "name": "Music", "components": [
        {"id": 91, "type": "AudioSource", "fields": {"clip": {"asset": "Sfx/Loop"}, "loop": true, "play_on_awake": true}},
        {"id": 92, "type": "MusicLoopManager"}]}]})");
    EXPECT_TRUE(t.load("S").ok);
  }
  Object* obj(const std::string& n) { return t.world().find_by_name(n); }
  // Finds the first component of the type, which is enough because a scene here holds one actor.
  template <class T>
  T* get() { return t.world().find_first<T>(); }
  bool music() { return obj("Music")->get_component<AudioSource>()->is_playing(); }
};

// Idle 1..10, bite 11..20, tongue to 30, the mouth open on frames 13..18; the head rises by 2.
const char* kCroc = R"(
  {"id": 1, "name": "Crocodile", "components": [
    {"id": 2, "type": "AudioSource"},
    {"id": 3, "type": "Shared_CrocodileController", "fields": {
      "gafParent": {"ref": 10}, "gafAnimation": {"ref": 12}, "colliderReference": {"ref": 20},
      "idleClip": {"startFrame": 1, "endFrame": 10}, "actionClip": {"startFrame": 11, "endFrame": 20},
      "correctPickUpClip": {"startFrame": 21, "endFrame": 30}, "liftAmount": 2,
      "liftCurve": {"keys": [[0, 0, 1, 1], [2, 1, 1, 1]]}, "dropCurve": {"keys": [[0, 0, 1, 1], [2, 1, 1, 1]]},
      "colliderFrameStart": 13, "colliderFrameEnd": 18,
      "munchSfx": {"asset": "Sfx/Munch"}, "tongueSlurpSfx": {"asset": "Sfx/Slurp"}, "jumpSound": {"asset": "Sfx/Jump"}}}]},
  {"id": 10, "name": "Head", "parent": 1},
  {"id": 11, "name": "CrocClip", "parent": 10, "transform": {"p": [3, -2, 0]}, "components": [
    {"id": 12, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Clip"}}}]},
  {"id": 20, "name": "CrocMouth", "parent": 1})";

}  // namespace

TEST(Crocodile, BiteEndsAfterItsLastFrameUnlessARightLetterRunsTheTongueOn) {
  for (bool right : {false, true}) {
    Actor a(kCroc);
    Shared_CrocodileController* c = a.get<Shared_CrocodileController>();
    VectorAnimationPlayer* clip = c->gafAnimation.get();
    a.t.step(1);
    EXPECT_EQ(clip->frame(), 1);
    // Clearing after the first step keeps sounds from the start of the scene out of the counts
    // below.
    audio().clear_record();
    c->TriggerAction();
    // ShakeOnBite stands for a right letter caught during the bite: it makes the clip run on from
    // frame 20 through the tongue frames to 30.
    if (right) c->ShakeOnBite();
    std::vector<int> frames;
    int steps = 0;
    // The limit of 200 steps, over 3 s, ends the loop if the bite never finishes; the duration
    // check then fails.
    while (c->playingAction && steps < 200) {
      a.t.step(1);
      ++steps;
      // The step that ends the bite has already put the controller back to idle, so its frame is
      // not recorded and frames.back() is the last one shown while biting.
      if (!c->playingAction) break;
      frames.push_back(clip->frame());
      c->TriggerAction();  // a tap during the bite does nothing
    }
    ASSERT_FALSE(frames.empty());
    // The idle timer's remainder carries into the bite: its first frame may pass at once.
    EXPECT_GE(frames.front(), 11);
    EXPECT_LE(frames.front(), 12);
    EXPECT_EQ(frames.back(), right ? 30 : 20) << right;
    // About 10 (or 20) frames of 0.033 s.
    EXPECT_NEAR(steps / 60.0, right ? 0.66 : 0.33, 0.04) << right;
    EXPECT_EQ(c->frm, 1u);
    // One jump sound, despite a TriggerAction call after every step, shows that the repeated taps
    // did not restart the bite.
    EXPECT_EQ(one_shots("Jump"), 1);
    EXPECT_EQ(one_shots("Munch"), 1);
    EXPECT_EQ(one_shots("Slurp"), right ? 1 : 0) << right;
    // The tongue flag must be down again, or the next bite would run on to frame 30 without a
    // right letter.
    EXPECT_FALSE(c->playTongueAnimation);
  }
}

TEST(Crocodile, MouthColliderIsActiveOnlyInItsFrameWindow) {
  Actor a(kCroc);
  Shared_CrocodileController* c = a.get<Shared_CrocodileController>();
  Object* mouth = c->colliderReference.get();
  a.t.step(1);
  EXPECT_FALSE(mouth->active_self());
  c->TriggerAction();
  for (int i = 0; i < 30 && c->playingAction; ++i) {
    const uint32_t f = c->frm;  // the window is checked against the frame at the update's start
    a.t.step(1);
    // With the frame at 12 before the step, the mouth stays shut even if the step itself moves on
    // to 13; likewise it is still open on the step that leaves 18.
    EXPECT_EQ(mouth->active_self(), f >= 13 && f <= 18) << f;
  }
}

TEST(Crocodile, HeadLiftsDuringTheBiteDropsBackAndTheEndingSwimWaitsForIt) {
  Actor a(kCroc);
  Shared_CrocodileController* c = a.get<Shared_CrocodileController>();
  // The clip is a child of this head transform, so lifting the head also moves the clip's world
  // position.
  Transform* head = c->gafParent.get();
  Transform& clip = c->gafAnimation.get()->transform();
  a.t.step(1);
  c->TriggerAction();
  float top = 0;
  while (c->playingAction) {
    a.t.step(1);
    // The highest value over the bite is kept, since the peak need not fall on its last step.
    top = std::max(top, head->local_position().y);
  }
  EXPECT_GT(top, 1.5f);
  EXPECT_LE(top, 2.0f);
  c->PlayEndingAnimation();
  a.t.step(1);
  EXPECT_GT(head->local_position().y, 0.05f);
  EXPECT_NEAR(clip.position().x, 3.0f, 1e-4);  // the head is still up: no swim yet
  a.t.run_seconds(1);
  EXPECT_LT(head->local_position().y, 0.05f);
  a.t.run_seconds(5);
  // The swim ends at world x -20 with y back at the -2 of the scene data, so none of the lift is
  // left in the clip's height.
  EXPECT_NEAR(clip.position().x, -20.0f, 1e-4);
  EXPECT_NEAR(clip.position().y, -2.0f, 1e-4);
}

namespace {

// The leap curve is 0 at 0 and 1, 10 at 0.5.
const char* kFish = R"(
  {"id": 1, "name": "Fish", "components": [
    {"id": 2, "type": "AudioSource"},
    {"id": 3, "type": "Animator", "fields": {"controller": {"asset": "Anim/Fish"}}},
    {"id": 4, "type": "Shared_FishController", "fields": {
      "fishTransform": {"ref": 10}, "fishAnimator": {"ref": 3}, "fishAnimationPlayer": {"ref": 12},
      "fishJumpAnimation": {"keys": [[0, 0, 0, 0], [0.5, 10, 0, 0], [1, 0, 0, 0]]},
      "rejectAnimation": {"startFrame": 31, "endFrame": 40}, "splashSounds": [{"asset": "Sfx/Splash"}]}}]},
  {"id": 10, "name": "FishBody", "parent": 1, "transform": {"p": [2, -4.33, 0]}, "components": [
    {"id": 11, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Clip"}}},
    {"id": 12, "type": "Shared_AnimationPlayer", "fields": {"clip": {"startFrame": 1, "endFrame": 10}}}]})";

}  // namespace

TEST(Fish, LeapDoubleJumpWindowAndTheNextLeap) {
  Actor a(kFish);
  Shared_FishController* f = a.get<Shared_FishController>();
  Animator* anim = f->fishAnimator.get();
  // Half a second passes before the leap, so heights and windows have to be counted from the
  // leap's own start and not from time zero.
  a.t.run_seconds(0.5);
  const double t0 = Time::now_d();
  f->FishJump();
  EXPECT_TRUE(anim->trigger_set("JumpTrigger"));
  // A single leap uses 65% of the curve, so its peak is 6.5 above the resting height instead of
  // 10.
  EXPECT_FLOAT_EQ(f->jumpEffector, 0.65f);
  anim->reset_trigger("JumpTrigger");
  // Steps until `s` seconds after the leap. The 1e-6 absorbs rounding in the summed 1/60 s steps,
  // which could otherwise cost one step too many.
  const auto until = [&](double s) {
    while (Time::now_d() - t0 < s - 1e-6) a.t.step(1);
  };
  until(0.1);
  // The height is the curve at the time since the start, times the effector, added to the body's
  // resting y of -4.33; x is not touched.
  const float expect = f->fishJumpAnimation.evaluate(Time::now() - f->jumpStartTime) * 0.65f - 4.33f;
  EXPECT_NEAR(f->fishTransform.get()->local_position().y, expect, 1e-4);
  EXPECT_EQ(f->fishTransform.get()->local_position().x, 2.0f);
  until(0.2);
  // A second tap 0.2 s into the leap is still early enough to turn it into a double jump.
  f->FishJump();
  EXPECT_TRUE(anim->trigger_set("JumpTriggerSpecial"));
  EXPECT_TRUE(f->doubleJump);
  until(0.2 + 0.175 + 1.0 / 60);
  // The effector climbs from 0.65 to 1 within 0.175 s of the second tap, here with one step to
  // spare. That is 0.375 s into the leap, before the apex at 0.5 s, so the peak can reach the full
  // 10.
  EXPECT_FLOAT_EQ(f->jumpEffector, 1.0f);
  until(0.5);
  // Both triggers are now clear, so the next checks see the effect of the ignored tap alone.
  anim->reset_trigger("JumpTriggerSpecial");
  const float start = f->jumpStartTime;
  f->FishJump();  // 0.3 .. 1 s after the start: nothing
  EXPECT_FALSE(anim->trigger_set("JumpTriggerSpecial"));
  EXPECT_FALSE(anim->trigger_set("JumpTrigger"));
  until(1.05);
  EXPECT_FALSE(f->isJumping);
  f->FishJump();
  EXPECT_TRUE(anim->trigger_set("JumpTrigger"));
  // A start more than a second later proves a new leap rather than a change to the old one, and
  // the double jump has to be earned again.
  EXPECT_GT(f->jumpStartTime, start + 1.0f);
  EXPECT_FALSE(f->doubleJump);
}

TEST(Fish, RejectFramesLoopUntilASecondAfterTheLandingAndTheEndingGlidesToTheMiddle) {
  Actor a(kFish);
  Shared_FishController* f = a.get<Shared_FishController>();
  Shared_AnimationPlayer* p = f->fishAnimationPlayer.get();
  a.t.step(1);
  f->FishJump();
  f->PlayRejectAnimation();
  a.t.step(10);
  // Frames 31 to 40 belong to the reject clip and 1 to 10 to the idle one, so the range tells
  // which of them is playing.
  EXPECT_GE(p->frm, 31u);
  EXPECT_LE(p->frm, 40u);
  f->TriggerEndGameEvents();
  // About 1.17 s after the leap began: its 1 s curve is over, but less than a second has passed
  // since the landing, so the reject frames go on.
  a.t.run_seconds(1.0);  // landed
  EXPECT_FALSE(f->isJumping);
  EXPECT_TRUE(f->playRejectAnimation);
  a.t.run_seconds(0.5);
  const float x = f->fishTransform.get()->position().x;
  EXPECT_GT(x, 0.1f);
  EXPECT_LT(x, 2.0f);
  // About 2.27 s after the leap began, more than a second after the landing: the reject clip has
  // given way, the player is not left paused and the glide to x 0 is complete.
  a.t.run_seconds(0.6);
  EXPECT_FALSE(f->playRejectAnimation);
  EXPECT_FALSE(p->pauseAnimation);
  EXPECT_NEAR(f->fishTransform.get()->position().x, 0.0f, 1e-5);
  EXPECT_FALSE(f->triggerEndingEvents);
}

namespace {

// frm starts at 19 so that the wrap comes almost at once. The idle clip starts at 5, not 1, which
// lets the test tell a wrap to frame 1 from a return to the clip's start.
const char* kGoose = R"(
  {"id": 1, "name": "Goose", "components": [
    {"id": 2, "type": "AudioSource"},
    {"id": 3, "type": "Shared_GooseController", "fields": {
      "gooseAnimation": {"ref": 11}, "idleClip": {"startFrame": 5, "endFrame": 20},
      "actionClip": {"startFrame": 21, "endFrame": 30}, "splashSoundEffects": [{"asset": "Sfx/Splash"}], "frm": 19}}]},
  {"id": 10, "name": "GooseClip", "parent": 1, "transform": {"p": [4, 1, 0]}, "components": [
    {"id": 11, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Clip"}}}]})";

}  // namespace

TEST(Goose, IdleWrapsToFrameOneAndADiveSplashesAfterAFraction) {
  Actor a(kGoose);
  Shared_GooseController* g = a.get<Shared_GooseController>();
  VectorAnimationPlayer* clip = g->gooseAnimation.get();
  std::vector<int> shown;
  a.t.step(1);
  for (int i = 0; i < 12; ++i) {
    a.t.step(1);
    // A frame stays up for several steps, so repeats are dropped and the order of distinct frames
    // remains.
    if (shown.empty() || shown.back() != clip->frame()) shown.push_back(clip->frame());
  }
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[0], 20);
  EXPECT_EQ(shown[1], 1);
  EXPECT_EQ(shown[2], 2);
  audio().clear_record();
  g->TriggerAction();
  EXPECT_EQ(g->frm, 21u);
  // The splash falls between 0.13 s and 0.17 s after the dive starts. The second TriggerAction in
  // between must neither restart that delay nor add a splash.
  a.t.run_seconds(0.13);
  EXPECT_EQ(one_shots("Splash"), 0);
  g->TriggerAction();  // diving: nothing
  a.t.run_seconds(0.04);
  EXPECT_EQ(one_shots("Splash"), 1);
  a.t.run_seconds(0.3);
  EXPECT_FALSE(g->playingAction);
  // The idle clip ends at 20 and the dive starts at 21, so this shows the goose back in its idle
  // frames.
  EXPECT_LE(g->frm, 20u);
}

TEST(Goose, EndingStopsTheMusicAtOnceAndSwimsOffInFourSeconds) {
  Actor a(kGoose);
  Shared_GooseController* g = a.get<Shared_GooseController>();
  Transform& clip = g->gooseAnimation.get()->transform();
  a.t.step(1);
  // The music has to be playing first, or its silence after the ending starts would prove nothing.
  ASSERT_TRUE(a.music());
  g->PlayEndingAnimation();
  EXPECT_FALSE(a.music());
  const double t0 = Time::now_d();
  while (Time::now_d() - t0 < 2.0 - 1e-6) a.t.step(1);
  // The swim is linear: from 4 to -15 in 4 s, it is at -5.5 after 2 s. A swim with easing at one
  // end would miss this middle point.
  EXPECT_NEAR(clip.position().x, (4.0f + -15.0f) / 2, 0.05f);
  while (Time::now_d() - t0 < 4.0 - 1e-6) a.t.step(1);
  EXPECT_NEAR(clip.position().x, -15.0f, 1e-4);
  EXPECT_EQ(clip.position().y, 1.0f);
  EXPECT_FLOAT_EQ(g->playFrameEach, 0.02f);
}

namespace {

// The jump curve runs 0 -> 0.5 -> 1 linearly: the apex at half the flight.
const char* kMonster = R"(
  {"id": 1, "name": "Monster", "components": [
    {"id": 2, "type": "AudioSource"},
    {"id": 3, "type": "Shared_MonsterController", "fields": {
      "monsterParent": {"ref": 10}, "giraffePivot": {"ref": 11}, "idleAnimation": {"ref": 13}, "actionAnimation": {"ref": 15},
      "jumpAnimationCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}, "monsterJumpSFX": {"asset": "Sfx/Jump"}}}]},
  {"id": 10, "name": "MonsterBody", "parent": 1, "transform": {"p": [1, -3, 0]}},
  {"id": 11, "name": "Pivot", "parent": 10},
  {"id": 12, "name": "MonsterIdle", "parent": 11, "components": [
    {"id": 13, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Clip"}}}]},
  {"id": 14, "name": "MonsterJump", "parent": 11, "active": false, "components": [
    {"id": 15, "type": "VectorAnimationPlayer", "fields": {"timeline": {"asset": "Fx/Clip"}}}]})";

}  // namespace

TEST(Monster, JumpsSixAndAHalfUpAndBackWithTheActionClipForItsLength) {
  Actor a(kMonster);
  Shared_MonsterController* m = a.get<Shared_MonsterController>();
  // The three parts add up to 1.5968 s, which matches the 1.6 s measured below. They are ready
  // after loading, before any step.
  EXPECT_NEAR(m->animStartJumpDuration, 0.4256f, 1e-5);
  EXPECT_NEAR(m->jumpDuration, 0.7456f, 1e-5);
  EXPECT_NEAR(m->animEndJumpDuration, 0.4256f, 1e-5);
  Object* idle = m->idleAnimation.get()->object();
  Object* action = m->actionAnimation.get()->object();
  Transform* body = m->monsterParent.get();
  a.t.step(1);
  audio().clear_record();
  m->TriggerAction();
  const double t0 = Time::now_d();
  a.t.step(1);
  EXPECT_FALSE(idle->active_self());
  EXPECT_TRUE(action->active_self());
  EXPECT_EQ(m->actionAnimation.get()->frame(), 1);
  // Starts below any height the body reaches, so the first step already replaces it.
  float top = -10;
  int last = 0;
  float minScaleY = 1;
  while (m->playingAction) {
    // Called before every step; the single jump sound and the unchanged total time show that it
    // restarts nothing.
    m->TriggerAction();  // acting: nothing
    a.t.step(1);
    top = std::max(top, body->local_position().y);
    minScaleY = std::min(minScaleY, m->giraffePivot.get()->local_scale().y);
    // The frame is kept only while the action lasts, so `last` shows how far the 40-frame clip got
    // before the idle clip came back.
    if (m->playingAction) last = m->actionAnimation.get()->frame();
  }
  EXPECT_NEAR(Time::now_d() - t0, 1.6, 1.5 / 60);
  EXPECT_GE(last, 39);
  EXPECT_NEAR(top, -3.0f + 6.5f, 0.15f);
  EXPECT_NEAR(body->local_position().y, -3.0f, 0.05f);
  // The pivot is squashed to 85% of its height at its lowest, separately from the body's movement.
  EXPECT_NEAR(minScaleY, 0.85f, 0.02f);
  EXPECT_EQ(one_shots("Jump"), 1);
  EXPECT_TRUE(idle->active_self());
  EXPECT_FALSE(action->active_self());
}

TEST(Monster, Lerp3GoesThroughTheMiddlePointAtHalfAndClampsItsEnds) {
  struct Case {
    float t;
    Vec2 want;
  };
  const Vec2 a{0, 0}, b{2, 4}, c{4, 0};
  // The middle point lies off the line from a to c, so a plain blend would give (2, 0) at 0.5
  // instead of (2, 4). At 0.25 the result is halfway from a to b, (1, 2); at 0.75 halfway from b
  // to c, (3, 2).
  for (const Case& k : {Case{-1, a}, Case{0, a}, Case{0.25f, {1, 2}}, Case{0.5f, b}, Case{0.75f, {3, 2}}, Case{1, c}, Case{2, c}})
    EXPECT_EQ(Shared_MonsterController::Lerp3(a, b, c, k.t), k.want) << k.t;
}
