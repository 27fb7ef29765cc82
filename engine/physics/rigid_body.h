// The 2D rigid body component: one b2Body while its object is active.
//
// Rules (our choice, unless a rule names its reason):
// - Type dynamic, kinematic or static, switchable at run time; a body switched to kinematic keeps its
//   velocity and ignores gravity, one switched to static reads velocity 0.
// - "simulated" off takes the body out of the simulation (no contacts, no queries); it then follows
//   its transform and its parents like a kinematic body.
// - Mass is explicit (default 1) and does not follow the colliders' area; the centre of mass comes
//   from the colliders and the inertia is scaled to the mass.
// - add_force(f) is a continuous force for the next step only: calls accumulate until a step runs
//   (also across frames without a step). add_force(f, Impulse) changes the velocity at once;
//   add_torque likewise (degrees are not involved: torque in N·m).
// - move_position / move_rotation: during the next step the body travels to the target with velocity
//   (target − p) / 0.02 and no gravity or damping, so solid contacts can stop it and contacts on the
//   way are reported; afterwards the velocity it had before is restored. When nothing solid touches
//   it, it ends exactly on the target (Box2D caps one step's travel at 2 m). Several calls before one
//   step: the last wins.
// - A transform write on a dynamic, simulated body teleports it and keeps its velocity; a dynamic
//   body's pose belongs to the physics, so its parent's moves do not carry it. Kinematic, static and
//   non-simulated bodies follow their transforms and their moving parents.
// - set_launch_velocity(v): a throw meant to follow the continuous path p + v t + g t^2 / 2 (g the
//   world gravity times the gravity scale). The step integrates semi-implicitly (the velocity gains
//   g dt, then moves the body), which alone would land g dt t / 2 below that path after t; the
//   launch starts half a step of gravity back (v - g dt / 2), so every step ends on the path.
// - Freezing an axis zeroes that velocity component before the step and restores that coordinate
//   after it. Angular velocity is in degrees per second; rotation in degrees about z.
// - Disabling the component (or deactivating its object) removes the b2Body; its colliders attach to
//   the next body up the hierarchy, or their own static body, at the next sync.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class b2Body;

namespace eng {

ENG_ENUM(BodyType, Dynamic, Kinematic, Static)
ENG_ENUM(ForceMode, Force, Impulse)

class RigidBody : public Component {
  ENG_COMPONENT(RigidBody, Component)
 public:
  ~RigidBody() override;
  void describe(FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;

  BodyType body_type() const { return type_; }
  void set_body_type(BodyType t);
  bool is_dynamic() const { return type_ == BodyType::Dynamic; }
  bool is_kinematic() const { return type_ == BodyType::Kinematic; }
  bool simulated() const { return simulated_; }
  void set_simulated(bool s);
  float mass() const { return mass_; }
  void set_mass(float m);
  float gravity_scale() const { return gravity_scale_; }
  void set_gravity_scale(float g);
  float linear_drag() const { return linear_drag_; }
  void set_linear_drag(float d);
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool f);
  bool freeze_x() const { return freeze_x_; }
  bool freeze_y() const { return freeze_y_; }
  void set_freeze_position(bool x, bool y);
  // Clears every constraint (rotation and both axes).
  void clear_constraints() { set_freeze_rotation(false); set_freeze_position(false, false); }

  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  void set_launch_velocity(Vec2 v);
  float angular_velocity() const;  // degrees per second
  void set_angular_velocity(float deg_per_s);
  Vec2 position() const;   // of the body (its object's world position after a sync)
  float rotation() const;  // degrees
  Vec2 world_center_of_mass() const;

  void add_force(Vec2 f, ForceMode mode = ForceMode::Force);
  void add_force_at_position(Vec2 f, Vec2 world_point, ForceMode mode = ForceMode::Force);
  void add_torque(float t, ForceMode mode = ForceMode::Force);
  void move_position(Vec2 target);
  void move_rotation(float degrees);

  // ---- internals ----
  b2Body* b2body() const { return body_; }
  // The world's per-step loops ask these first, so a body with nothing to do costs no call.
  bool sync_due() const { return body_ && watched_stamp() != synced_stamp_; }
  // The chain stamp of its transform after the last write-back of its pose.
  uint64_t written_stamp() const { return written_stamp_; }
  bool pre_step_due() const { return pre_due_ || freeze_x_ || freeze_y_; }  // a frozen axis: every step
  bool pre_step_queued = false;  // in the world's list of bodies due a pre-step
  void sync_from_transform();
  void pre_step();
  // Only with a b2Body; tells whether it wrote the pose of an object with children.
  bool post_step();
  void apply_mass();
  void create_body();
  void destroy_body();
  int registry_index = -1;

 private:
  void apply_settings();
  void want_pre_step();
  bool follows_chain() const { return !(type_ == BodyType::Dynamic && simulated_); }
  // What the sync compares with synced_stamp_: a dynamic body's own transform, any other's chain.
  uint64_t watched_stamp() const {
    const Transform& t = object()->transform();
    return follows_chain() ? t.chain_stamp() : t.change_stamp();
  }
  void end_move();

  BodyType type_ = BodyType::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float gravity_scale_ = 1.0f;
  float linear_drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool freeze_rotation_ = false;
  bool freeze_x_ = false, freeze_y_ = false;

  b2Body* body_ = nullptr;
  uint64_t synced_stamp_ = 0;
  uint64_t written_stamp_ = 0;
  // Forces or moves wait for the next pre-step.
  bool pre_due_ = false;
  Vec2 pending_force_{};
  float pending_torque_ = 0;
  std::optional<Vec2> move_target_;
  std::optional<float> move_angle_;  // degrees
  // State saved for the step of a move.
  bool moving_ = false;
  Vec2 saved_velocity_{};
  float saved_angular_ = 0;
  Vec2 frozen_pos_{};
  float written_angle_ = 1e30f;
};

}  // namespace eng
