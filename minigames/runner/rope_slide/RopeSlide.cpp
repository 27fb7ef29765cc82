/*
 * Fills course segments with letters, obstacles or ropes, and lets the runner hang on a rope, fly
 * to the next or drop off. SpawnRopePoint hangs the ropes, links near neighbours through
 * nextRopeEnd and marks the segment as a rope one. A RopeTrigger catches the runner on contact and
 * pins it in place until a tap starts a flight or a release. A flight succeeds only if the next
 * rope's own trigger has taken the runner by the time it ends. After the goal, the static
 * finishedCollecting flag sends each rope to AfterGoal instead.
 */
#include "minigames/runner/rope_slide/RopeSlide.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

namespace {

eng::Vec2 xy(eng::Vec3 v) { return {v.x, v.y}; }

float distance2d(eng::Vec3 a, eng::Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A quadratic curve from a to b pulled toward c. At u = 0.5 it is a/4 + c/2 + b/4, so it passes
// halfway between c and the middle of the line from a to b.
eng::Vec2 bezier(eng::Vec2 a, eng::Vec2 c, eng::Vec2 b, float u) {
  const float v = 1.0f - u;
  return a * (v * v) + c * (2.0f * v * u) + b * (u * u);
}

void show(const eng::Handle<eng::Object>& o, bool on) {
  if (eng::Object* x = o.get()) x->set_active(on);
}

// The manager whose short obstacle lists were already reported: one error per game.
eng::Handle<SlidingGameManager> shortListReported;

}  // namespace

// ---- segments ----

void SlidingPlatformControllerMeemGame1::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("isThisPlatformWithRopes", isThisPlatformWithRopes);
  b.field("spawnPoint2", spawnPoint2);
}

void SlidingPlatformControllerMeemGame1::on_first_frame() { passedLastPlatform = true; }

void SlidingPlatformControllerMeemGame1::Esta() { SlidingPlatformController::Esta(); }

void SlidingPlatformControllerMeemGame1::on_physics_step() { SlidingPlatformController::on_physics_step(); }

bool SlidingPlatformControllerMeemGame1::ObstaclesFor(size_t n) {
  if (Obs.size() >= n) return true;
  SlidingGameManager* m = mngr.get();
  // One report per manager keeps a course of many segments from flooding the log; without a
  // manager each failure is reported. The caller must place no obstacle when this returns false.
  if (!m || shortListReported.get() != m) {
    shortListReported = eng::Handle<SlidingGameManager>(m);
    eng::log_error("SlidingPlatformControllerMeemGame1 on " + object()->name() + ": Obs holds " +
                   std::to_string(Obs.size()) + " obstacle templates, " + std::to_string(n) +
                   " are needed; no obstacle is placed");
  }
  return false;
}

void SlidingPlatformControllerMeemGame1::Stablish() {
  eng::Transform* p1 = spawnPoint1.get() ? spawnPoint1.get() : &transform();
  eng::Transform* p2 = spawnPoint2.get() ? spawnPoint2.get() : &transform();
  // The flag is read at the time of the call, so it must be set beforehand to have an effect here.
  if (isThisPlatformWithRopes) {
    PlaceLetter(p1, {0, 0, 0});
    if (ObstaclesFor(1)) PlaceObstacle(Obs.size() - 1, p2, {3, 0, 0});
    return;
  }
  // Neither the first nor the last template: the last one is the rope segments' own.
  auto middle = [this] { return static_cast<size_t>(eng::random().range_int(1, static_cast<int>(Obs.size()) - 1)); };
  // Draws 0 to 3, as the upper bound is excluded, so half the draws ask for an obstacle alone.
  // With enough templates the overall odds are 50% a lone obstacle, 40% a letter and an obstacle,
  // 10% two letters. An empty Obs turns the lone obstacle into a letter and logs nothing.
  const int a = eng::random().range_int(0, 4);
  if ((a == 1 || a == 3) && !Obs.empty()) {
    // Three templates are the least that leave one in the middle: with 3 the draw is always index
    // 1, with 2 its range would be empty.
    if (ObstaclesFor(3)) PlaceObstacle(middle(), p1, {0, -2, 0});
    return;
  }
  PlaceLetter(p1, {0, -4.5f, 0});
  if (eng::random().value() > 0.8f) {
    PlaceLetter(p2, {0, -4.5f, 0});
  } else if (!Obs.empty() && ObstaclesFor(3)) {
    PlaceObstacle(middle(), p2, {1.0f / 0.6f, -2, 0});
  }
}

// ---- rope placement ----

void SpawnRopePoint::describe(eng::FieldBinder& b) {
  b.field("RopePoints", RopePoints);
  b.field("Ropes", Ropes);
}

void SpawnRopePoint::on_first_frame() {
  // About half the segments stop here and stay without ropes.
  if (eng::random().value() <= 0.5f) return;
  if (Ropes.empty()) {
    eng::log_error("SpawnRopePoint on " + object()->name() + ": Ropes is empty; the segment hangs no ropes");
    return;
  }
  // Comes after the check for an empty list, so a segment that cannot hang ropes is not marked as
  // a rope segment.
  if (auto* seg = object()->get_component<SlidingPlatformControllerMeemGame1>()) seg->SetIsThisPlatformWithRopes(true);
  for (const auto& point : RopePoints) {
    eng::Transform* at = point.get();
    eng::Object* tmpl = Ropes[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(Ropes.size())))].get();
    if (!at || !tmpl) continue;
    eng::Object* rope = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at(at->position(), tmpl->transform().rotation()));
    if (!rope) continue;
    rope->transform().set_local_scale(rope->transform().local_scale() / 2.5f);
    rope->set_active(true);
    // Links run one way, from the earlier rope to the later. With points at x = 0, 5 and 13, the
    // first links to the second (5 is under 7), but the second gets no link (8 is too far). A
    // skipped point leaves prevRope alone, so the next distance is taken from the last rope
    // actually hung.
    if (eng::Transform* prev = prevRope.get()) {
      const float d = distance2d(prev->position(), rope->transform().position());
      eng::log_info("Dis :" + std::to_string(d));
      if (d < 7.0f) {
        RopeTrigger* from = prev->object()->get_component_in_children<RopeTrigger>(true);
        RopeTrigger* to = rope->get_component_in_children<RopeTrigger>(true);
        // The link holds the next rope's trigger transform, not its root, because FlightTarget
        // looks for a RopeTrigger on that same object.
        if (from && to) from->nextRopeEnd = eng::Handle<eng::Transform>(&to->transform());
      }
    }
    prevRope = eng::Handle<eng::Transform>(&rope->transform());
  }
}

// ---- ropes ----

void RopeTrigger::describe(eng::FieldBinder& b) {
  b.field("nextRopeEnd", nextRopeEnd);
  b.field("AllowHoldRopeMoreThanOncee", AllowHoldRopeMoreThanOncee);
  b.field("ropeGrabSounds", ropeGrabSounds);
  b.field("monsterJumpSound", monsterJumpSound);
  b.field("hingeOffset", hingeOffset);
}

// Sources are told apart by their order on the object: 0 plays the grab and jump one-shots, 1 is
// the swing loop. Reordering them in scene data would swap the sounds.
eng::AudioSource* RopeTrigger::Source(size_t k) const {
  auto all = object()->get_components<eng::AudioSource>();
  return k < all.size() ? all[k] : nullptr;
}

void RopeTrigger::on_create() {
  if (!ropeSwingAudioSource.get()) ropeSwingAudioSource = eng::Handle<eng::AudioSource>(Source(1));
}

void RopeTrigger::on_disable() {
  startPos = {};
  startQuat = eng::Quat::identity();
  starTime = 0.0f;
}

// The small extra shift, about 0.21 in x, applies only while hanging; a flight aims at the offset
// without it.
eng::Vec3 RopeTrigger::HangPosition() const { return transform().position() + hingeOffset + eng::Vec3{1.0f / 4.7f, 0, 0}; }

// Null means that a tap drops the runner: there is no link, the ropes are at this moment closer
// than kMinFlight or farther than kMaxFlight, or the linked object has no RopeTrigger.
RopeTrigger* RopeTrigger::FlightTarget() const {
  eng::Transform* next = nextRopeEnd.get();
  if (!next) return nullptr;
  const float d = distance2d(next->position(), transform().position());
  if (d < kMinFlight || d > kMaxFlight) return nullptr;
  return next->object()->get_component<RopeTrigger>();
}

// stopThisIns marks a rope as used up, so it can be set while connected still is.
bool RopeTrigger::Holding() const { return player.get() && connected && !stopThisIns; }

void RopeTrigger::PlayGrab() {
  if (!ropeGrabSounds.empty())
    if (eng::AudioSource* a = Source(0)) {
      const auto& clip = ropeGrabSounds[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(ropeGrabSounds.size())))];
      if (clip) a->play_one_shot(clip);
    }
  if (eng::AudioSource* loop = ropeSwingAudioSource.get()) loop->play();
}

void RopeTrigger::on_trigger_enter(const eng::ContactInfo& c) {
  SlidingPlayer* runner = c.object() ? c.object()->get_component_in_parent<SlidingPlayer>() : nullptr;
  slidingPlayer = eng::Handle<SlidingPlayer>(runner);
  eng::log_info(c.name());
  if (connected || stopThisIns || !runner || jumpingToRope || SlidingGameManager::finishedCollecting) return;
  runner->NumThisJump = 0;
  player = eng::Handle<eng::Transform>(&runner->transform());
  rigidbody2D1 = runner->rb;
  eng::HingeJoint* hinge = runner->object()->get_component<eng::HingeJoint>();
  // Fly disables the hinge before the flight starts, which is what lets the next rope get past
  // this test and take the runner.
  if (hinge && hinge->enabled()) return;  // it hangs on another rope
  PlayGrab();
  runner->StopPlayerRunning(&transform());
  if (eng::RigidBody* body = rigidbody2D1.get()) body->set_mass(25.0f);
  connected = true;
  EnterTrigger = true;
}

void RopeTrigger::on_trigger_exit(const eng::ContactInfo&) {
  if (AllowHoldRopeMoreThanOncee) return;
  // With its collider off the rope cannot catch the runner a second time.
  if (eng::Collider* own = object()->get_component<eng::Collider>()) own->set_enabled(false);
}

void RopeTrigger::Pin() {
  // Skipped during this rope's flight, where setting the position would undo the movement made by
  // Flight.
  if (!Holding() || jumpingToRope) return;
  if (eng::Transform* p = player.get()) p->set_position(HangPosition());
}

void RopeTrigger::update() {
  if (SlidingGameManager::finishedCollecting) {
    AfterGoal();
    return;
  }
  if (Holding() && eng::Input::get().pressed()) Tap();
}

// The frame's pin comes after every update, the runner's own nudges included.
void RopeTrigger::late_update() {
  if (!SlidingGameManager::finishedCollecting) Pin();
}

void RopeTrigger::on_physics_step() {
  if (SlidingGameManager::finishedCollecting) return;
  Pin();
  if (jumpingToRope && Holding()) Flight();
}

void RopeTrigger::Tap() {
  // Fly sets starTime, so a tap within kLockout of a take-off is ignored. On a rope that has not
  // flown it is 0, which blocks nothing once the clock has passed kLockout.
  if (eng::Time::now() - starTime <= kLockout) return;
  if (RopeTrigger* next = FlightTarget()) {
    Fly(*next);
  } else {
    if (eng::RigidBody* body = rigidbody2D1.get()) body->set_simulated(true);
    if (eng::AudioSource* loop = ropeSwingAudioSource.get()) loop->stop();
    eng::log_info("nextRopeEnd Update2");
    Release(true);
  }
}

void RopeTrigger::Fly(RopeTrigger& next) {
  eng::RigidBody* body = rigidbody2D1.get();
  eng::Transform* p = player.get();
  // Checked before any change, so a missing body or player leaves the hanging state whole.
  if (!body || !p) return;
  body->set_simulated(true);
  if (eng::AudioSource* loop = ropeSwingAudioSource.get()) loop->stop();
  startPos = xy(p->position());
  startQuat = p->rotation();
  const eng::Vec2 end = xy(next.transform().position() + hingeOffset);
  // The control point lies 4 above the midpoint, which lifts the path by 2: from (0, 0) to (-6, 0)
  // it is (-3, 4), and the runner passes (-3, 2) halfway.
  midPos = (startPos + end) * 0.5f + eng::Vec2{0, 4};
  starTime = eng::Time::now();
  jumpingToRope = true;
  // Kinematic, so gravity does not bend the path that Flight sets; Release makes the body dynamic
  // again.
  body->set_body_type(eng::BodyType::Kinematic);
  if (eng::HingeJoint* h = p->object()->get_component<eng::HingeJoint>()) h->set_enabled(false);
  if (SlidingPlayer* r = slidingPlayer.get()) {
    show(r->OnRope, false);
    show(r->rollingAnim, true);
  }
  if (eng::AudioSource* a = Source(0); a && monsterJumpSound) a->play_one_shot(monsterJumpSound);
}

void RopeTrigger::Flight() {
  eng::RigidBody* body = rigidbody2D1.get();
  eng::Transform* next = nextRopeEnd.get();
  if (!body || !next) return;
  body->set_mass(25.0f);
  // Capped at 1 so that a late physics step cannot carry the runner past the end of the curve.
  const float u = std::fmin((eng::Time::now() - starTime) / kFlightTime, 1.0f);
  // The end point is read anew on each step to follow a moving rope, while the start and control
  // points stay as they were at take-off.
  body->move_position(bezier(startPos, midPos, xy(next->position() + hingeOffset), u));
  body->move_rotation(eng::nlerp(startQuat, eng::Quat::identity(), u).euler_angles().z);
  if (u < 1.0f || !EnterTrigger) return;
  if (RopeTrigger* to = next->object()->get_component<RopeTrigger>()) Land(*to);
}

void RopeTrigger::Land(RopeTrigger& next) {
  jumpingToRope = false;
  eng::Transform* p = player.get();
  eng::RigidBody* body = rigidbody2D1.get();
  // The next rope took the runner during the flight; one that did not would leave it hanging in the air.
  if (!(next.player.get() == p && next.connected && !next.stopThisIns)) {
    if (body) body->set_simulated(true);
    Release(true);
    return;
  }
  if (p) {
    eng::HingeJoint* h = p->object()->get_component<eng::HingeJoint>();
    if (!h) h = p->object()->add_component<eng::HingeJoint>();
    if (h) {
      // The joint is fully set up before it is enabled. Once enabled, it also tells other ropes'
      // triggers that the runner is taken.
      h->set_connected_body(next.object()->get_component<eng::RigidBody>());
      h->set_anchor({-hingeOffset.x, 1});
      h->set_connected_anchor({0, -4});
      h->set_enabled(true);
    }
  }
  // Simulation stays off while the next rope pins the runner; Tap or Fly on that rope turns it on
  // again.
  if (body) body->set_simulated(false);
  if (AllowHoldRopeMoreThanOncee) {
    // Clearing all three makes this rope ready to catch again; the other branch leaves it used up,
    // since Holding is false once stopThisIns is set.
    connected = stopThisIns = EnterTrigger = false;
  } else {
    connected = stopThisIns = true;
  }
  if (SlidingPlayer* r = slidingPlayer.get()) {
    show(r->OnRope, true);
    show(r->rollingAnim, false);
  }
  PlayGrab();
}

// Gives the runner back to its own running and uses up the rope, even one with
// AllowHoldRopeMoreThanOncee. Callers switch the body's simulation on first. A throw lightens the
// body and sends it left and up at (-10, 11); otherwise its velocity is left alone.
void RopeTrigger::Release(bool thrown) {
  SlidingPlayer* r = slidingPlayer.get();
  eng::Transform* p = player.get();
  if (r) r->ResumePlayerRunning();
  connected = false;
  stopThisIns = true;
  jumpingToRope = false;
  if (p)
    if (eng::HingeJoint* h = p->object()->get_component<eng::HingeJoint>()) h->set_enabled(false);
  if (eng::RigidBody* body = rigidbody2D1.get()) {
    body->set_body_type(eng::BodyType::Dynamic);
    if (thrown) {
      body->set_mass(3.0f);
      body->set_velocity({-10.0f, 11.0f});
    }
  }
  if (thrown)
    if (eng::AudioSource* a = Source(0); a && monsterJumpSound) a->play_one_shot(monsterJumpSound);
  // Cleared last, as the steps above need the runner; from here Holding is false and AfterGoal
  // returns at once.
  player = nullptr;
}

void RopeTrigger::AfterGoal() {
  // Called on every frame after the goal. The airborne path ends in Release, which clears player,
  // so it runs once; the grounded path keeps player and is applied again each frame.
  if (!player.get()) return;
  SlidingPlayer* r = slidingPlayer.get();
  if (!r) return;
  r->ResumePlayerRunning();
  // Hiding before showing makes the object go through activation again even if it was already
  // visible.
  show(r->rollingAnim, false);
  show(r->rollingAnim, true);
  show(r->OnRope, false);
  if (!r->IsGrounded()) {
    if (eng::RigidBody* body = rigidbody2D1.get()) body->set_simulated(true);
    // Not thrown, so the runner falls on with the speed it has and no jump sound plays.
    Release(false);
    if (SecondaryMaanager* s = SecondaryMaanager::Instance.get()) s->EndGame();
    return;
  }
  r->maxSpeed = 0.0f;
  r->forceIdleAnim = true;
  if (eng::RigidBody* body = rigidbody2D1.get()) body->set_velocity({-10.0f, 0.0f});
  show(r->rollingAnim, false);
  show(r->rollingAnim, true);
}
