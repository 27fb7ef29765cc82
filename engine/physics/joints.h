// Hinge joints and constant forces.
//
// Rules (our choice, unless a rule names its reason):
// - A hinge joins its object's rigid body to the connected body, or to the world when none is set.
//   Box2D has no disabled joint: disabling the component destroys the b2RevoluteJoint and enabling it
//   creates it again at the next sync. The anchor is local to its own body, the connected anchor local
//   to the connected body (a world point when connected to the world); the connected anchor is not
//   computed automatically.
// - The joint angle is the own body's angle minus the connected body's, relative to their angles when
//   the joint was (re)created; the limits (degrees) apply to that angle. A motor drives it at
//   motor_speed degrees per second with at most max_motor_torque.
// - A connected body that is set but gone (destroyed or inactive) leaves the joint inactive.
// - A constant force applies its force (world space) and torque to its object's body every step.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Joint;

namespace eng {

class RigidBody;

class HingeJoint : public Component {
  ENG_COMPONENT(HingeJoint, Component)
 public:
  ~HingeJoint() override;
  void describe(FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;

  RigidBody* connected_body() const { return connected_.get(); }
  void set_connected_body(RigidBody* b);
  Vec2 anchor() const { return anchor_; }
  void set_anchor(Vec2 a);
  Vec2 connected_anchor() const { return connected_anchor_; }
  void set_connected_anchor(Vec2 a);
  bool use_limits() const { return use_limits_; }
  void set_use_limits(bool u);
  float lower_angle() const { return lower_; }
  float upper_angle() const { return upper_; }
  void set_limits(float lower_deg, float upper_deg);
  bool use_motor() const { return use_motor_; }
  void set_use_motor(bool u);
  float motor_speed() const { return motor_speed_; }
  float max_motor_torque() const { return max_torque_; }
  void set_motor(float speed_deg_per_s, float max_torque);
  bool enable_collision() const { return collide_connected_; }
  void set_enable_collision(bool c);

  // The b2 joint exists now.
  bool is_active() const { return joint_ != nullptr; }
  // Degrees, relative to the angle at creation (0 when inactive).
  float joint_angle() const;

  // ---- internals ----
  void sync();
  void joint_lost() { joint_ = nullptr; }
  void destroy_joint();
  int registry_index = -1;

 private:
  void recreate() { destroy_joint(); }
  Handle<RigidBody> connected_;
  Vec2 anchor_{};
  Vec2 connected_anchor_{};
  bool use_limits_ = false;
  float lower_ = 0, upper_ = 0;
  bool use_motor_ = false;
  float motor_speed_ = 0, max_torque_ = 10000;
  bool collide_connected_ = false;
  b2Joint* joint_ = nullptr;
};

class ConstantForce : public Component {
  ENG_COMPONENT(ConstantForce, Component)
 public:
  ~ConstantForce() override;
  void describe(FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;
  Vec2 force{};
  float torque = 0;
  int registry_index = -1;
  void apply();
};

}  // namespace eng
