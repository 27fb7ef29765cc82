/*
 * Moves the monster from rope to rope by switching its body between scripted flight and free
 * swinging. A tap in update records the start of the leap, on_physics_step flies the arc, and
 * Attach hangs the body on the hinge and moves on to the next rope. nextRopeEnd mirrors the front
 * of spawnedRopesEnd, which AddNextRope feeds from the back. The ending is a separate routine that
 * takes the body off the rope for good.
 */
#include "minigames/kits/platformer/Shared_RopeSwingController.h"

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

void Shared_RopeSwingController::describe(eng::FieldBinder& b) {
  b.field("spawnedRopesEnd", spawnedRopesEnd);
  b.field("monsterReference", monsterReference);
  b.field("idleMonsterReference", idleMonsterReference);
  b.field("rollingMonsterReference", rollingMonsterReference);
  b.field("hingeOffset", hingeOffset);
  b.field("flag", flag);
  b.field("ropeGrabSounds", ropeGrabSounds);
  b.field("monsterJumpSound", monsterJumpSound);
  b.field("ropeSwingAudioSource", ropeSwingAudioSource);
}

void Shared_RopeSwingController::reflect(eng::ClassBuilder<Shared_RopeSwingController>& b) {
  b.method("ItemPickUpEvent", &Shared_RopeSwingController::ItemPickUpEvent)
      .method("TriggerGameEndEvents", &Shared_RopeSwingController::TriggerGameEndEvents);
}

// The weights add up to 1, so t = 0 gives s and t = 1 gives e, while p only pulls the curve. At t
// = 0.5 the result is a quarter s, half p and a quarter e, so a control point 7 above the middle
// of s and e lifts the curve 3.5 there. t is not clamped.
eng::Vec2 Shared_RopeSwingController::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1.0f - t;
  return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

// Maps angles above 180 to negative ones: 350 becomes -10, while 180 stays. The body then turns
// back to upright the short way round.
float Shared_RopeSwingController::Degrees(eng::Quat q) {
  const float z = q.euler_angles().z;
  return z > 180.0f ? z - 360.0f : z;
}

void Shared_RopeSwingController::SetActive(const eng::Handle<eng::Object>& h, bool a) {
  if (eng::Object* o = h.get()) o->set_active(a);
}

void Shared_RopeSwingController::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const {
  if (!c) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(c);
}

void Shared_RopeSwingController::on_first_frame() {
  if (eng::Object* m = monsterReference.get()) rigidBody = eng::Handle<eng::RigidBody>(m->get_component<eng::RigidBody>());
  nextRopeEnd = spawnedRopesEnd.empty() ? eng::Handle<eng::Transform>() : spawnedRopesEnd.front();
}

void Shared_RopeSwingController::AddNextRope(eng::Transform* ropeEnd) {
  if (!ropeEnd) return;
  spawnedRopesEnd.emplace_back(ropeEnd);
  // Takes effect only when no rope is waiting, for example after the last listed one was reached;
  // otherwise the new rope queues behind the others.
  if (!nextRopeEnd.get()) nextRopeEnd = spawnedRopesEnd.front();
}

void Shared_RopeSwingController::AdvanceRope() {
  if (!spawnedRopesEnd.empty()) spawnedRopesEnd.erase(spawnedRopesEnd.begin());
  nextRopeEnd = spawnedRopesEnd.empty() ? eng::Handle<eng::Transform>() : spawnedRopesEnd.front();
}

// Dereferences nextRopeEnd unchecked, so callers must first make sure it is alive, as update and
// on_physics_step do.
eng::Vec2 Shared_RopeSwingController::Target() const {
  const eng::Vec3 p = nextRopeEnd.get()->position() + hingeOffset;
  return {p.x, p.y};
}

void Shared_RopeSwingController::update() {
  if (!eng::Input::get().pressed()) return;
  eng::RigidBody* body = rigidBody.get();
  // The flight lasts 0.75 s, so the 1.1 s limit also leaves the monster about 0.35 s on the rope
  // before it can leap again.
  if (eng::Time::now() - starTime <= 1.1f || jumpingToRope || Shared_PlatformerGameManager::GameEnded) return;
  if (!body || !nextRopeEnd.get()) return;
  if (eng::AudioSource* s = ropeSwingAudioSource.get()) s->stop();
  startPos = body->position();
  startQuat = body->transform().rotation();
  // Fixed at take-off, although the end point keeps following the rope. From (0, 0) to a target at
  // (6, 2) the control point is (3, 8).
  midPos = (startPos + Target()) * 0.5f + eng::Vec2{0.0f, 7.0f};
  starTime = eng::Time::now();
  jumpingToRope = true;
  lastPos = startPos;
  // The body has to be kinematic for the scripted path, and the hinge is switched off so that it
  // does not hold the monster to the old rope.
  body->set_body_type(eng::BodyType::Kinematic);
  if (connected)
    if (eng::HingeJoint* h = body->object()->get_component<eng::HingeJoint>()) h->set_enabled(false);
  SetActive(idleMonsterReference, false);
  SetActive(rollingMonsterReference, true);
  PlayOnce(monsterJumpSound);
}

void Shared_RopeSwingController::on_physics_step() {
  if (!jumpingToRope) return;
  eng::RigidBody* body = rigidBody.get();
  // Losing the body or the rope in mid-flight cancels the leap before Target could dereference
  // nothing.
  if (!body || !nextRopeEnd.get()) {
    jumpingToRope = false;
    return;
  }
  const float t = (eng::Time::now() - starTime) / 0.75f;
  const eng::Vec2 p = Bezier2(startPos, midPos, Target(), t);
  body->move_position(p);
  body->move_rotation(Degrees(eng::nlerp(startQuat, eng::Quat::identity(), t)));
  // Converts the movement of one step into a speed: 0.1 units per step becomes 5, which is units
  // per second for a 0.02 s step. Attach hands the last value to the swinging body.
  kinematicVelocity = (p - lastPos) * 50.0f;
  lastPos = p;
  if (t >= 1.0f) Attach();
}

// Expects a live body and nextRopeEnd, both checked by on_physics_step just before. The hinge must
// be connected before AdvanceRope, which replaces nextRopeEnd.
void Shared_RopeSwingController::Attach() {
  eng::RigidBody* body = rigidBody.get();
  jumpingToRope = false;
  eng::Object* m = body->object();
  eng::HingeJoint* h = m->get_component<eng::HingeJoint>();
  if (!h) h = m->add_component<eng::HingeJoint>();
  h->set_enabled(true);
  h->set_connected_body(nextRopeEnd.get()->object()->get_component<eng::RigidBody>());
  h->set_anchor({-hingeOffset.x, 1.0f});
  h->set_connected_anchor({0.0f, -0.55f});
  h->set_use_limits(true);
  h->set_limits(-30.0f, -20.0f);
  // Physics takes over again here, and the velocity of the flight carries on into the swing.
  body->set_body_type(eng::BodyType::Dynamic);
  body->set_velocity(kinematicVelocity);
  connected = true;
  AdvanceRope();
  SetActive(idleMonsterReference, true);
  SetActive(rollingMonsterReference, false);
  if (!ropeGrabSounds.empty())
    PlayOnce(ropeGrabSounds[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(ropeGrabSounds.size())))]);
  if (eng::AudioSource* s = ropeSwingAudioSource.get()) s->play();
  // pickedUpItem covers only the stretch since the previous rope and is cleared below.
  // passedFirstRope is set after the test, which is what exempts the first rope.
  if (pickedUpItem) {
    eng::log_info("Pickup");
  } else if (passedFirstRope) {
    MinigameHost().OnHitObstacle(1);
  }
  pickedUpItem = false;
  passedFirstRope = true;
}

void Shared_RopeSwingController::TriggerGameEndEvents() { start_routine(MonsterEndingAnimationEvent()); }

// Handles are read again after each wait, because the body or the flag may be gone by then.
eng::Routine Shared_RopeSwingController::MonsterEndingAnimationEvent() {
  co_await eng::Seconds{1.0};
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .music = kits::EndOnce::Music::StopAfter});
  eng::RigidBody* body = rigidBody.get();
  eng::Transform* f = flag.get();
  if (f && body) {
    // The flag is set 3 to the left of the body at a fixed height, keeping its z: a body at x 40
    // puts it at 37.
    f->set_position({body->position().x - 3.0f, -4.43f, f->position().z});
    if (eng::VectorAnimationPlayer* a = f->object()->get_component_in_children<eng::VectorAnimationPlayer>()) a->play();
  }
  co_await eng::Seconds{0.5};
  if (eng::AudioSource* s = ropeSwingAudioSource.get()) s->stop();
  body = rigidBody.get();
  if (!body) co_return;
  // The hinge is released and the leftover swing zeroed, so that only the scripted moves below
  // carry the body.
  if (eng::HingeJoint* h = body->object()->get_component<eng::HingeJoint>()) h->set_enabled(false);
  body->set_body_type(eng::BodyType::Kinematic);
  body->set_velocity({});
  body->set_angular_velocity(0.0f);
  PlayOnce(monsterJumpSound);
  f = flag.get();
  const eng::Vec2 s = body->position();
  // The hop comes down at the flag's x but at its starting height; the descent is left to the
  // slide. Without a flag it lands where it began.
  const eng::Vec2 e{f ? f->position().x : s.x, s.y};
  const eng::Vec2 m = (s + e) * 0.5f + eng::Vec2{0.0f, 7.0f};
  // t grows by the frame time over 0.75, and the last sample can fall short of 1. The slide
  // therefore starts from the body's actual position, read again as s2.
  for (float t = 0.0f; t <= 1.0f; t += eng::Time::dt() / 0.75f) {
    if (!(body = rigidBody.get())) co_return;
    body->move_position(Bezier2(s, m, e, t));
    body->move_rotation(Degrees(eng::nlerp(startQuat, eng::Quat::identity(), t)));
    co_await eng::NextFrame{};
  }
  if (!(body = rigidBody.get())) co_return;
  const eng::Vec2 s2 = body->position();
  for (float t = 0.0f; t <= 1.0f; t += eng::Time::dt() / 1.0f) {
    if (!(body = rigidBody.get())) co_return;
    // The flag is read each frame, so the slide follows it if it moves. Without one the target is
    // s2 and the body stays put.
    const eng::Vec3 fp = (f = flag.get()) ? f->position() : eng::Vec3{s2.x, s2.y, 0.0f};
    body->move_position({eng::lerp_unclamped(s2.x, fp.x, t), eng::lerp_unclamped(s2.y, fp.y, t)});
    co_await eng::NextFrame{};
  }
}
