/*
 * Carries a body along a timed arc to a rope end and hinges it there, and swaps a pair of hands
 * once on a press. The leap is split between two callbacks: update reads the key and records the
 * arc and its start time, then on_physics_step moves the body until the time is up. The jumping
 * flag passes control between them, so a key press during a leap is ignored.
 */
#include "minigames/kits/samples/PlatformerPrototypes.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"

void TestJumpToRope::describe(eng::FieldBinder& b) {
  b.field("rigidBody", rigidBody);
  b.field("ropeEnd", ropeEnd);
  b.field("nextRope", nextRope);
}

// Dereferences ropeEnd unchecked, so callers must test the handle first, as both do.
eng::Vec2 TestJumpToRope::Target() const {
  const eng::Vec3 p = ropeEnd.get()->position();
  return {p.x, p.y};
}

void TestJumpToRope::update() {
  if (!eng::Input::get().key_down("space") || jumping) return;
  eng::RigidBody* body = rigidBody.get();
  if (!body || !ropeEnd.get()) return;
  if (hanging && body->velocity().x > -1.0f) return;
  startPos = body->position();
  // The clamp bounds the arc's height: from (0, 0) to (4, 2) a vertical speed of 5 puts midPos at
  // (2, 6), while a speed of 1 counts as 3 and gives (2, 4).
  const float rise = std::clamp(body->velocity().y, 3.0f, 7.0f);
  midPos = (startPos + Target()) * 0.5f + eng::Vec2{0.0f, rise};
  startTime = eng::Time::now();
  jumping = true;
  // Kinematic and with its hinge off, the body follows move_position instead of gravity and the
  // old rope.
  body->set_body_type(eng::BodyType::Kinematic);
  if (eng::HingeJoint* h = body->object()->get_component<eng::HingeJoint>()) h->set_enabled(false);
}

void TestJumpToRope::on_physics_step() {
  if (!jumping) return;
  eng::RigidBody* body = rigidBody.get();
  if (!body || !ropeEnd.get()) {
    jumping = false;
    return;
  }
  const float t = (eng::Time::now() - startTime) / 0.75f;
  // Target is read again each step, so the arc's end follows a swinging rope while startPos and
  // midPos stay fixed.
  body->move_position(Shared_RopeSwingController::Bezier2(startPos, midPos, Target(), t));
  if (t < 1.0f) return;
  jumping = false;
  eng::HingeJoint* h = body->object()->get_component<eng::HingeJoint>();
  if (!h) h = body->object()->add_component<eng::HingeJoint>();
  h->set_enabled(true);
  h->set_connected_body(ropeEnd.get()->object()->get_component<eng::RigidBody>());
  h->set_anchor({0.0f, 1.0f});
  h->set_connected_anchor({0.0f, -0.55f});
  h->set_use_limits(true);
  h->set_limits(-100.0f, -60.0f);
  body->set_body_type(eng::BodyType::Dynamic);
  hanging = true;
  // The hinge keeps holding the rope just reached; this only changes the aim of the next leap.
  ropeEnd = nextRope;
}

void TestHandSwitch::describe(eng::FieldBinder& b) {
  b.field("leftHand", leftHand);
  b.field("rightHand", rightHand);
  b.field("cutoutMaterial", cutoutMaterial);
  b.field("leftHandReplacement", leftHandReplacement);
  b.field("rightHandReplacement", rightHandReplacement);
}

void TestHandSwitch::update() {
  if (switched || !eng::Input::get().pressed()) return;
  switched = true;
  for (eng::Renderer* r : {leftHand.get(), rightHand.get()})
    if (r) r->set_shared_material(cutoutMaterial);
  for (eng::Object* o : {leftHandReplacement.get(), rightHandReplacement.get()})
    if (o) o->set_active(true);
}
