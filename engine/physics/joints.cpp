/*
 * Keeps a Box2D revolute joint in step with a hinge component, and pushes a constant force or
 * torque onto a body. Enabling a hinge only registers it with the physics world; sync() creates
 * the joint once both bodies exist, and returns without one until then. Setters either adjust the
 * live joint in place or destroy it, leaving the next sync() to build it from the stored fields.
 * Angles are stored in degrees with the opposite sign to Box2D's, so they are converted wherever
 * they cross over.
 */
#include "engine/physics/joints.h"

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics/b2_util.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"

namespace eng {

// ---- hinge ----

HingeJoint::~HingeJoint() {
  if (PhysicsWorld* w = physics()) {
    // The joint's user data points at this component, so the joint has to go before the component
    // does.
    destroy_joint();
    w->remove_joint(this);
  }
}

void HingeJoint::describe(FieldBinder& b) {
  b.field("connected_body", connected_);
  b.field("anchor", anchor_);
  b.field("connected_anchor", connected_anchor_);
  b.field("use_limits", use_limits_);
  b.field("lower_angle", lower_);
  b.field("upper_angle", upper_);
  b.field("use_motor", use_motor_);
  b.field("motor_speed", motor_speed_);
  b.field("max_motor_torque", max_torque_);
  b.field("enable_collision", collide_connected_);
}

void HingeJoint::on_enable() {
  if (PhysicsWorld* w = physics(); w && w->b2world()) w->add_joint(this);
}

void HingeJoint::on_disable() {
  PhysicsWorld* w = physics();
  if (!w) return;
  destroy_joint();
  w->remove_joint(this);
}

void HingeJoint::destroy_joint() {
  if (!joint_) return;
  PhysicsWorld* w = physics();
  if (w && w->b2world()) {
    joint_->GetUserData().pointer = 0;
    w->b2world()->DestroyJoint(joint_);
  }
  // Dropped even when there is no b2World left to destroy it in; sync() takes a null joint_ as the
  // request to build one.
  joint_ = nullptr;
}

void HingeJoint::set_connected_body(RigidBody* b) {
  connected_ = handle_of(b);
  // A rebuilt joint takes a new reference angle, so the limits then count from the bodies' pose at
  // that sync.
  recreate();
}
void HingeJoint::set_anchor(Vec2 a) {
  anchor_ = a;
  recreate();
}
void HingeJoint::set_connected_anchor(Vec2 a) {
  connected_anchor_ = a;
  recreate();
}
void HingeJoint::set_use_limits(bool u) {
  use_limits_ = u;
  // Changed in place, which keeps the reference angle and the measured joint angle.
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableLimit(u);
}
void HingeJoint::set_limits(float lo, float hi) {
  lower_ = lo;
  upper_ = hi;
  // Negating reverses the order, so the ends swap: -30 to 45 degrees becomes -45 to 30 for Box2D,
  // which requires lower <= upper.
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->SetLimits(-hi * kDeg2Rad, -lo * kDeg2Rad);
}
void HingeJoint::set_use_motor(bool u) {
  use_motor_ = u;
  if (joint_) static_cast<b2RevoluteJoint*>(joint_)->EnableMotor(u);
}
void HingeJoint::set_motor(float speed, float max_torque) {
  motor_speed_ = speed;
  max_torque_ = max_torque;
  if (joint_) {
    auto* r = static_cast<b2RevoluteJoint*>(joint_);
    r->SetMotorSpeed(-speed * kDeg2Rad);
    r->SetMaxMotorTorque(max_torque);
  }
}
void HingeJoint::set_enable_collision(bool c) {
  collide_connected_ = c;
  recreate();
}

float HingeJoint::joint_angle() const {
  if (!joint_) return 0;
  // Box2D's angle is other − own (A is ours); ours is own − other.
  return -static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg;
}

void HingeJoint::sync() {
  if (joint_) return;
  PhysicsWorld* w = physics();
  if (!w || !w->b2world()) return;
  RigidBody* own = object()->get_component<RigidBody>();
  if (!own || !own->b2body()) return;
  b2Body* other = w->ground_body();
  // A handle that was never set means the world's ground body; one that was set but no longer
  // resolves must not fall back to it, so no joint is made.
  if (!connected_.is_null()) {
    RigidBody* c = connected_.get();
    if (!c || !c->b2body()) return;
    other = c->b2body();
  }
  // A joint needs two different bodies.
  if (other == own->b2body()) return;
  // Body A is ours, body B the connected one; the joint angle of Box2D is then other − own and ours
  // its negation (own − other), so the limits are negated and swapped.
  b2RevoluteJointDef def;
  def.bodyA = own->b2body();
  def.bodyB = other;
  def.localAnchorA = to_b2(anchor_);
  def.localAnchorB = to_b2(connected_anchor_);
  // Makes the joint angle 0 at the present pose. It is taken before the turn below, so that turn
  // counts as joint angle.
  def.referenceAngle = other->GetAngle() - own->b2body()->GetAngle();
  def.enableLimit = use_limits_;
  def.lowerAngle = -upper_ * kDeg2Rad;
  def.upperAngle = -lower_ * kDeg2Rad;
  def.enableMotor = use_motor_;
  def.motorSpeed = -motor_speed_ * kDeg2Rad;
  def.maxMotorTorque = max_torque_;
  def.collideConnected = collide_connected_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // Limits that exclude the angle at creation: the body is turned about the anchor onto the nearest
  // limit at once, rather than swinging there over the next steps.
  b2Body* ob = own->b2body();
  if (use_limits_ && ob->GetType() == b2_dynamicBody && (lower_ > 0 || upper_ < 0)) {
    // The angle is 0 here, so the nearest limit is the lower one if positive, else the upper.
    // Limits 20 to 60 turn the body by +20 degrees; Box2D then reads -20, the upper end of its
    // range -60 to -20.
    const float target = (lower_ > 0 ? lower_ : upper_) * kDeg2Rad;
    const b2Vec2 pivot = ob->GetWorldPoint(def.localAnchorA);
    const b2Rot r(target);
    // Rotating the position about the pivot as well keeps the anchor at the same world point.
    const b2Vec2 pos = pivot + b2Mul(r, ob->GetPosition() - pivot);
    ob->SetTransform(pos, ob->GetAngle() + target);
  }
  joint_ = w->b2world()->CreateJoint(&def);
}

// ---- constant force ----

ConstantForce::~ConstantForce() {
  if (PhysicsWorld* w = physics()) w->remove_constant_force(this);
}

void ConstantForce::describe(FieldBinder& b) {
  b.field("force", force);
  b.field("torque", torque);
}

void ConstantForce::on_enable() {
  if (PhysicsWorld* w = physics()) w->add_constant_force(this);
}
void ConstantForce::on_disable() {
  if (PhysicsWorld* w = physics()) w->remove_constant_force(this);
}

void ConstantForce::apply() {
  // Looked up on every call, so a body added or removed later is noticed; without one nothing is
  // applied.
  RigidBody* rb = object()->get_component<RigidBody>();
  if (!rb) return;
  if (force.x != 0 || force.y != 0) rb->add_force(force);
  if (torque != 0) rb->add_torque(torque);
}

}  // namespace eng
