/*
 * Plays key-framed clips that bring scenery closer, picks which scenery plays next, and turns
 * swipes into lane changes for the sled. The manager sorts scenery objects into groups once at
 * creation, then starts one on a timer; the object's routine advances its own clip, and the clip
 * writes position, scale and mask to the owner. The sled controller starts a routine that changes
 * the shared lane number in GheinRunning_Manager first and only then moves the pictures, so the
 * game logic runs ahead of what is seen. A separate component glides an object once to a target.
 */
#include "minigames/runner/sled_lanes/ForwardMotion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/swipe/Swipe.h"
#include "minigames/runner/sled_lanes/GheinRunning.h"

using Manager = ForwardMotion_EnvironmentManager;

// ---- the motion clip ----

void Manager::EnvironmentObjectMotionClip::Pose(eng::Vec3 position, eng::Vec3 scale, bool mask) const {
  if (eng::Transform* t = transform.get()) {
    t->set_local_position(position);
    t->set_local_scale(scale);
  }
  if (eng::SpriteRenderer* r = spriteRenderer.get())
    r->mask_interaction = mask ? eng::MaskInteraction::VisibleOutsideMask : eng::MaskInteraction::None;
}

// Keys must be sorted by frameTime. With keys at 0, 1 and 3, v = 1.5 stops at j = 2, so u = (1.5 -
// 1) / (3 - 1) = 0.25 between the second and third key. A v above zero but before the first key
// stores the time and leaves the pose as it was.
void Manager::EnvironmentObjectMotionClip::set_playBackTime(float v) {
  time = v;
  if (v <= 0.0f) {
    if (!frames.empty()) Pose(frames[0].position, frames[0].scale, frames[0].maskEnabled);
    time = 0.0f;
    v = 0.0f;
  } else if (!frames.empty() && v > frames.back().frameTime) {
    time = 0.0f;
    v = 0.0f;
  }
  size_t j = 0;
  while (j < frames.size() && !(v <= frames[j].frameTime)) ++j;
  // Index 0 has no earlier key to blend from, and the count means no key was found, which includes
  // an empty clip. Past this point key j - 1 lies strictly before v and key j does not, so the
  // division below has a positive divisor.
  if (j == 0 || j == frames.size()) return;
  const EnvironmentObjectFrame& a = frames[j - 1];
  const EnvironmentObjectFrame& b = frames[j];
  const float u = (v - a.frameTime) / (b.frameTime - a.frameTime);
  const float w = std::clamp(a.lerpCurve.evaluate(u), 0.0f, 1.0f);
  // The mask flag cannot be blended, so it holds the earlier key's value until v has passed the
  // next key.
  Pose(a.position + (b.position - a.position) * w, a.scale + (b.scale - a.scale) * w, a.maskEnabled);
}

// ---- ForwardMotion_EnvironmentObject ----

void ForwardMotion_EnvironmentObject::describe(eng::FieldBinder& b) {
  b.field("left", left);
  b.field("distant", distant);
  b.field("globallyControlled", globallyControlled);
  b.field("startTime", startTime);
  b.field("motionClip", motionClip);
  b.field("duration", duration);
  b.field("playing", playing);
}

bool ForwardMotion_EnvironmentObject::HasFrames() const {
  if (!motionClip.frames.empty()) return true;
  eng::log().write_once("no-key-frames:" + name(), eng::LogLevel::error,
                        "ForwardMotion_EnvironmentObject: the motion clip of " + name() +
                            " has no key frames; it is not played",
                        path());
  return false;
}

// The handles must be filled before the clip time is set, because Pose writes through them and
// skips the ones that are empty. The duration entered in the scene is overwritten by the last
// key's time.
void ForwardMotion_EnvironmentObject::on_create() {
  motionClip.transform = eng::Handle<eng::Transform>(&transform());
  motionClip.spriteRenderer = eng::Handle<eng::SpriteRenderer>(object()->get_component<eng::SpriteRenderer>());
  if (!HasFrames()) return;
  motionClip.set_playBackTime(startTime);
  duration = motionClip.frames.back().frameTime;
}

eng::Vec3 ForwardMotion_EnvironmentObject::FirstPosition() const {
  return motionClip.frames.empty() ? transform().local_position() : motionClip.frames[0].position;
}

// A call during playback is dropped, not queued.
void ForwardMotion_EnvironmentObject::PlayAnimation() {
  if (playing || motionClip.frames.empty()) return;
  start_routine(IEPlayAnimation());
}

// Playback goes on from the clip's current time, so only the first run is shortened by startTime.
// With duration 3, startTime 1.2 and timeScale 0.6, the first run lasts (3 - 1.2) / 0.6 = 3 s and
// later ones 3 / 0.6 = 5 s.
eng::Routine ForwardMotion_EnvironmentObject::IEPlayAnimation() {
  playing = true;
  while (true) {
    const float next = motionClip.time + eng::Time::dt() * timeScale;
    // Leaving before the write means the last key itself is not shown; the object goes straight
    // back to its first key and waits there for the next run.
    if (next >= duration) break;
    motionClip.set_playBackTime(next);
    co_await eng::NextFrame{};
  }
  motionClip.set_playBackTime(0.0f);
  playing = false;
}

// ---- ForwardMotion_EnvironmentManager ----

void Manager::describe(eng::FieldBinder& b) {
  b.field("environmentObjects", environmentObjects);
  b.field("environmentObjectsLeft", environmentObjectsLeft);
  b.field("environmentDistantObjects", environmentDistantObjects);
  b.field("environmentDistantObjectsLeft", environmentDistantObjectsLeft);
  b.field("nextObjectSpawn", nextObjectSpawn);
  b.field("nextObjectSpawnLeft", nextObjectSpawnLeft);
  b.field("nextDistantObjectSpawn", nextDistantObjectSpawn);
  b.field("nextDistantObjectSpawnLeft", nextDistantObjectSpawnLeft);
}

void Manager::on_create() {
  environmentObjects.clear();
  environmentObjectsLeft.clear();
  environmentDistantObjects.clear();
  environmentDistantObjectsLeft.clear();
  for (ForwardMotion_EnvironmentObject* o : eng::world().find_all<ForwardMotion_EnvironmentObject>()) {
    if (!o->globallyControlled) continue;
    auto& group = o->distant ? (o->left ? environmentDistantObjectsLeft : environmentDistantObjects)
                             : (o->left ? environmentObjectsLeft : environmentObjects);
    group.emplace_back(o);
  }
}

// The next time is drawn even if the chosen member is gone or still playing, so such a pick uses
// up the group's turn instead of being retried in the next frame.
void Manager::PlayOne(std::vector<eng::Handle<ForwardMotion_EnvironmentObject>>& group, float& next, float lo,
                      float hi) {
  const float now = eng::Time::now();
  if (group.empty() || now <= next) return;
  if (ForwardMotion_EnvironmentObject* o = group[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(group.size())))].get())
    o->PlayAnimation();
  next = now + eng::random().range_float(lo, hi);
}

void Manager::update() {
  PlayOne(environmentObjects, nextObjectSpawn, 1, 2);
  PlayOne(environmentObjectsLeft, nextObjectSpawnLeft, 1, 2);
  PlayOne(environmentDistantObjects, nextDistantObjectSpawn, 10, 12);
  PlayOne(environmentDistantObjectsLeft, nextDistantObjectSpawnLeft, 1, 2);
}

// ---- ForwardMotion_SledController ----

void ForwardMotion_SledController::describe(eng::FieldBinder& b) {
  b.field("sledSprite", sledSprite);
  b.field("sledMoving", sledMoving);
  b.field("deer", deer);
  b.field("slidingLerpCurve", slidingLerpCurve);
  b.field("slideStepSize", slideStepSize);
  b.field("slideDuration", slideDuration);
  b.field("swipeSound", swipeSound);
  b.field("desiredDirection", desiredDirection);
  b.field("slideInAction", slideInAction);
  b.field("deerSliding", deerSliding);
  b.field("sledSliding", sledSliding);
  b.field("firstPressPos", firstPressPos);
  b.field("secondPressPos", secondPressPos);
  b.field("currentSwipe", currentSwipe);
  b.field("measure", measure);
  b.field("threshHold", threshHold);
}

void ForwardMotion_SledController::reflect(eng::ClassBuilder<ForwardMotion_SledController>& b) {
  b.method("RightSwipe", &ForwardMotion_SledController::RightSwipe)
      .method("LeftSwipe", &ForwardMotion_SledController::LeftSwipe)
      .method("UpSwipe", &ForwardMotion_SledController::UpSwipe);
}

void ForwardMotion_SledController::update() {
  if (eng::Transform* s = sledSprite.get()) {
    const float c = eng::Time::now();
    // This overwrites the whole local position, so the lane change has to move another transform,
    // sledMoving. The two sines have different speeds, so the picture traces a small loop that
    // repeats after 2 pi seconds.
    s->set_local_position({std::sin(3 * c) / 20, std::sin(4 * c) / 25, 0.0f});
  }
  DetectSwipe();
}

void ForwardMotion_SledController::DetectSwipe() {
  if (!kits::TrackSwipe({firstPressPos, secondPressPos, currentSwipe, measure}, false, false)) return;
  // An up swipe ends the measure and changes no lane.
  const kits::SwipeAxis axis = kits::AxisSwipe(currentSwipe, threshHold);
  // Clearing the flag limits one press to one lane change; otherwise a finger held down would
  // trigger another as soon as the slide ended. With a threshold of 50, (-60, 20) is a left swipe,
  // while (-60, 55) matches no axis and measuring goes on.
  if (axis != kits::SwipeAxis::None) measure = false;
  if (axis == kits::SwipeAxis::Left) LeftSwipe();
  else if (axis == kits::SwipeAxis::Right) RightSwipe();
}

void ForwardMotion_SledController::RightSwipe() {
  if (slideInAction || GheinRunning_Manager::currentSide == 1) return;
  Slide(1);
}

void ForwardMotion_SledController::LeftSwipe() {
  if (slideInAction || GheinRunning_Manager::currentSide == -1) return;
  Slide(-1);
}

// The direction must be stored before the routine starts, since the routine and both glides read
// it from the member. The callers' slideInAction check keeps it unchanged until the deer has
// arrived.
void ForwardMotion_SledController::Slide(int direction) {
  desiredDirection = direction;
  start_routine(SlideToDirection());
}

eng::Routine ForwardMotion_SledController::SlideToDirection() {
  slideInAction = true;
  // The lane changes before anything moves, so a letter or obstacle checked during the glide is
  // already compared with the new lane.
  GheinRunning_Manager::currentSide += desiredDirection;
  start_routine(DeerSlideToDirection());
  co_await eng::Seconds{0.0165f};
  start_routine(SledSlideToDirection());
  while (deerSliding) co_await eng::NextFrame{};
  slideInAction = false;
}

// Positions are computed from the start point and the total step, so frame times do not build up
// an error in the offset. The handle is looked up again after each wait because the object may
// have been destroyed meanwhile; the timing still runs out, which lets slideInAction clear.
eng::Routine ForwardMotion_SledController::Glide(eng::Handle<eng::Transform> t, bool& sliding, bool sound) {
  sliding = true;
  if (sound) {
    if (eng::AudioSource* a = object()->get_component<eng::AudioSource>(); a && swipeSound) a->play_one_shot(swipeSound);
  }
  eng::Transform* tr = t.get();
  const eng::Vec3 s = tr ? tr->local_position() : eng::Vec3{};
  const eng::Vec2 step{slideStepSize * static_cast<float>(desiredDirection), 0.0f};
  float e = 0.0f;
  float u = 0.0f;
  // The test uses the u that was just posed, so the last pose has u above 1. With slideDuration
  // 0.3 and frames of 0.2 s, u runs 0, 0.67, 1.33, and the resting place is the curve's value at
  // 1.33.
  do {
    u = e / slideDuration;
    const float k = slidingLerpCurve.evaluate(u);
    if (eng::Transform* now = t.get()) now->set_local_position({s.x + step.x * k, s.y + step.y * k, 0.0f});
    e += eng::Time::dt();
    co_await eng::NextFrame{};
  } while (u <= 1.0f);
  sliding = false;
}

// ---- ForwardRunning_Lerp ----

void ForwardRunning_Lerp::describe(eng::FieldBinder& b) {
  b.field("targetPos", targetPos);
  b.field("duration", duration);
  b.field("t", t);
  b.field("startPosition", startPosition);
}

void ForwardRunning_Lerp::on_first_frame() {
  const eng::Vec3 p = transform().local_position();
  startPosition = {p.x, p.y};
  started_ = eng::Time::now();
}

void ForwardRunning_Lerp::update() {
  // Once t has passed 1 the position is no longer written, so other code can move the object. The
  // clamp below makes the last write land exactly on the target; a duration of zero gives t = 2
  // and arrives in a single update.
  if (t > 1.0f) return;
  t = duration > 0.0f ? (eng::Time::now() - started_) / duration : 2.0f;
  const float k = std::clamp(t, 0.0f, 1.0f);
  transform().set_local_position({startPosition.x + (targetPos.x - startPosition.x) * k,
                                  startPosition.y + (targetPos.y - startPosition.y) * k, 0.0f});
}
