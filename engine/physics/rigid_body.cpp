/*
 * Keeps a component's settings and its b2Body in step with the object's transform. Enabling
 * creates the body and registers it with the world; disabling or destruction takes both back.
 * Setters store the value and pass it on when a body exists, while continuous forces and moves are
 * only recorded. Around a step, control runs sync_from_transform (transform to body), pre_step
 * (recorded requests to body), the Box2D step, then post_step (body to transform). Change stamps
 * shared by both directions stop a written-back pose from being read as a new teleport.
 */
#include "engine/physics/rigid_body.h"

#include <box2d/box2d.h>

#include "engine/physics/b2_util.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

namespace eng {

static b2BodyType to_b2_type(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    default: return b2_staticBody;
  }
}

RigidBody::~RigidBody() {
  if (PhysicsWorld* w = physics()) {
    destroy_body();
    w->remove_body(this);
  }
}

void RigidBody::describe(FieldBinder& b) {
  b.field("body_type", type_);
  b.field("simulated", simulated_);
  b.field("mass", mass_);
  b.field("gravity_scale", gravity_scale_);
  b.field("linear_drag", linear_drag_);
  b.field("angular_drag", angular_drag_);
  b.field("freeze_rotation", freeze_rotation_);
  b.field("freeze_x", freeze_x_);
  b.field("freeze_y", freeze_y_);
  // Written as a negated test so that a loaded NaN is replaced as well as zero and negative
  // values.
  if (b.reading() && !(mass_ > 0)) mass_ = 1e-4f;
  if (b.reading() && (freeze_x_ || freeze_y_)) want_pre_step();
}

// The flag is set even when the body can't be queued yet, so pre_step_due() still reports the
// waiting work later.
void RigidBody::want_pre_step() {
  pre_due_ = true;
  if (PhysicsWorld* w = physics(); w && registry_index >= 0) w->queue_pre_step(this);
}

void RigidBody::on_enable() {
  PhysicsWorld* w = physics();
  if (!w || !w->b2world()) return;
  create_body();
  w->add_body(this);
}

void RigidBody::on_disable() {
  PhysicsWorld* w = physics();
  if (!w) return;
  destroy_body();
  w->remove_body(this);
}

// Does nothing if a body already exists, so repeated calls are harmless. The pose comes from the
// world transform, with z dropped.
void RigidBody::create_body() {
  PhysicsWorld* w = physics();
  if (body_ || !w || !w->b2world()) return;
  b2BodyDef def;
  def.type = to_b2_type(type_);
  const Vec3 p = transform().position();
  def.position.Set(p.x, p.y);
  def.angle = z_angle_rad(transform().rotation());
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = w->b2world()->CreateBody(&def);
  // The body was just placed from the transform, so the current stamp counts as synced. The huge
  // written_angle_ matches no real angle, which makes the first write-back include the rotation.
  synced_stamp_ = watched_stamp();
  written_angle_ = 1e30f;
  apply_settings();
  w->topology_changed();
}

void RigidBody::destroy_body() {
  if (!body_) return;
  PhysicsWorld* w = physics();
  // Colliders attached as fixtures lose them with the body.
  std::vector<Collider*> attached;
  // Colliders are gathered before any is told to detach, so the walk never runs over a fixture
  // list that is changing. One with several fixtures is kept once: fixtures of A, A and B give two
  // detach calls.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    if (Collider* c = fixture_collider(f))
      if (std::find(attached.begin(), attached.end(), c) == attached.end()) attached.push_back(c);
  for (Collider* c : attached) c->detach_from_body();
  // With the Box2D world gone its bodies are gone too, so the pointer is then only dropped.
  if (w && w->b2world()) {
    w->b2world()->DestroyBody(body_);
    w->topology_changed();
  }
  body_ = nullptr;
  moving_ = false;
}

void RigidBody::apply_settings() {
  if (!body_) return;
  body_->SetGravityScale(gravity_scale_);
  body_->SetLinearDamping(linear_drag_);
  body_->SetAngularDamping(angular_drag_);
  body_->SetFixedRotation(freeze_rotation_);
  // Has to come last: SetFixedRotation recomputes the mass from the fixtures and would overwrite
  // the explicit one.
  apply_mass();
}

// ResetMassData first yields the fixtures' own mass, centre and inertia, which are then rescaled.
// Example: computed mass 2, centre (1, 0) and inertia 5 about the origin leave 5 - 2 = 3 about the
// centre; with mass_ 4 that becomes 6, and moving back to the origin adds 4, giving 10. A computed
// mass of 0 skips the division.
void RigidBody::apply_mass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  const float computed = md.mass;
  b2MassData out;
  out.mass = mass_;
  out.center = md.center;
  // Box2D reports the inertia about the body origin; scale the part about the centre to the mass.
  const float i_centre = md.I - computed * b2Dot(md.center, md.center);
  const float scaled = computed > 0 ? i_centre * (mass_ / computed) : 0.0f;
  out.I = scaled + mass_ * b2Dot(md.center, md.center);
  if (freeze_rotation_) out.I = 0;
  body_->SetMassData(&out);
}

void RigidBody::set_body_type(BodyType t) {
  if (t == type_) return;
  type_ = t;
  if (!body_) return;
  body_->SetType(to_b2_type(t));
  // SetType resets the mass data from the fixtures, so the explicit mass is put back.
  apply_mass();
  // The type decides which stamp is watched. Without taking the new one here, the switch itself
  // would look like a transform write.
  synced_stamp_ = watched_stamp();
  if (PhysicsWorld* w = physics()) w->topology_changed();  // mobility and reporting changed
}

void RigidBody::set_simulated(bool s) {
  if (s == simulated_) return;
  simulated_ = s;
  if (body_) body_->SetEnabled(s);
  synced_stamp_ = 0;  // follow the transform once more
  if (PhysicsWorld* w = physics()) w->request_sync();
}

void RigidBody::set_mass(float m) {
  mass_ = m > 0 ? m : 1e-4f;
  apply_mass();
}
void RigidBody::set_gravity_scale(float g) {
  gravity_scale_ = g;
  if (body_) body_->SetGravityScale(g);
}
void RigidBody::set_linear_drag(float d) {
  linear_drag_ = d;
  if (body_) body_->SetLinearDamping(d);
}
void RigidBody::set_angular_drag(float d) {
  angular_drag_ = d;
  if (body_) body_->SetAngularDamping(d);
}
void RigidBody::set_freeze_rotation(bool f) {
  if (f == freeze_rotation_) return;
  freeze_rotation_ = f;
  if (body_) {
    body_->SetFixedRotation(f);
    apply_mass();
  }
}
void RigidBody::set_freeze_position(bool x, bool y) {
  freeze_x_ = x;
  freeze_y_ = y;
  if (x || y) want_pre_step();
}

Vec2 RigidBody::velocity() const {
  if (!body_) return {};
  // During a move's step the b2Body carries the travel velocity, so callers get the one that will
  // be restored.
  if (moving_) return saved_velocity_;
  return from_b2(body_->GetLinearVelocity());
}
void RigidBody::set_velocity(Vec2 v) {
  if (!body_) return;
  body_->SetLinearVelocity(to_b2(v));
}
void RigidBody::set_launch_velocity(Vec2 v) {
  const PhysicsWorld* w = physics();
  // Only a dynamic body gets the correction. With gravity -10, scale 1 and a 0.02 s step, an
  // upward 5 becomes 5.1; the step lowers it to 4.9 and rises 0.098, just as 5t - 5t² does at t =
  // 0.02.
  const Vec2 g = w && is_dynamic() ? w->gravity() * gravity_scale_ : Vec2{};
  set_velocity(v - g * (0.5f * Time::step_time()));
}
float RigidBody::angular_velocity() const {
  if (!body_) return 0;
  return body_->GetAngularVelocity() * kRad2Deg;
}
void RigidBody::set_angular_velocity(float d) {
  if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
}
Vec2 RigidBody::position() const {
  if (!body_) {
    const Vec3 p = transform().position();
    return {p.x, p.y};
  }
  return from_b2(body_->GetPosition());
}
float RigidBody::rotation() const {
  if (!body_) return z_angle_rad(transform().rotation()) * kRad2Deg;
  return body_->GetAngle() * kRad2Deg;
}
Vec2 RigidBody::world_center_of_mass() const { return body_ ? from_b2(body_->GetWorldCenter()) : position(); }

// Impulses act at once, so the colliders (centre of mass, inertia) must be attached first.
static void sync_for_impulse() {
  if (PhysicsWorld* w = physics()) w->sync_transforms();
}

void RigidBody::add_force(Vec2 f, ForceMode mode) {
  if (mode == ForceMode::Impulse) {
    sync_for_impulse();
    if (body_) body_->ApplyLinearImpulseToCenter(to_b2(f), true);
    return;
  }
  pending_force_ += f;
  want_pre_step();
}

void RigidBody::add_force_at_position(Vec2 f, Vec2 p, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::Impulse) {
    sync_for_impulse();
    body_->ApplyLinearImpulse(to_b2(f), to_b2(p), true);
    return;
  }
  // A force off the centre: its linear part and its torque, both for the next step.
  pending_force_ += f;
  const Vec2 r = p - world_center_of_mass();
  // The z part of r × f: an arm of (2, 0) with a force of (0, 3) adds a torque of 6,
  // counter-clockwise.
  pending_torque_ += r.x * f.y - r.y * f.x;
  want_pre_step();
}

void RigidBody::add_torque(float t, ForceMode mode) {
  if (mode == ForceMode::Impulse) {
    sync_for_impulse();
    if (body_) body_->ApplyAngularImpulse(t, true);
    return;
  }
  pending_torque_ += t;
  want_pre_step();
}

void RigidBody::move_position(Vec2 target) {
  move_target_ = target;
  want_pre_step();
}
void RigidBody::move_rotation(float degrees) {
  move_angle_ = degrees;
  want_pre_step();
}

void RigidBody::sync_from_transform() {
  if (!body_) return;
  const uint64_t st = watched_stamp();
  if (st == synced_stamp_) return;
  // Recorded before the poses are compared, so a stamp that changed without moving the body is not
  // examined again.
  synced_stamp_ = st;
  const Transform& t = object()->transform();
  const Vec3 p = t.position();
  const float a = z_angle_rad(t.rotation());
  const b2Vec2 bp = body_->GetPosition();
  // Exact comparison is intended: an unchanged pose skips SetTransform and its broad-phase update.
  if (bp.x == p.x && bp.y == p.y && body_->GetAngle() == a) return;
  body_->SetTransform(b2Vec2(p.x, p.y), a);
}

void RigidBody::pre_step() {
  // Without a body the flag and the pending sums stay, so they wait for one.
  if (!body_) return;
  pre_due_ = false;
  const bool dyn = body_->GetType() == b2_dynamicBody;
  if (dyn && (pending_force_.x != 0 || pending_force_.y != 0)) body_->ApplyForceToCenter(to_b2(pending_force_), true);
  if (dyn && pending_torque_ != 0) body_->ApplyTorque(pending_torque_, true);
  // Cleared for every body type, so what a kinematic or static body collected is dropped and not
  // saved for a later switch to dynamic.
  pending_force_ = {};
  pending_torque_ = 0;
  moving_ = false;
  if ((move_target_ || move_angle_) && body_->IsEnabled()) {
    // Box2D doesn't move a static body by velocity, so it is placed on the target at once.
    if (body_->GetType() == b2_staticBody) {
      const b2Vec2 p = move_target_ ? to_b2(*move_target_) : body_->GetPosition();
      body_->SetTransform(p, move_angle_ ? *move_angle_ * kDeg2Rad : body_->GetAngle());
    } else {
      // Saved before the travel velocity overwrites them; end_move() restores both. Covering 0.1 m
      // in a 0.02 s step needs 5 m/s.
      moving_ = true;
      saved_velocity_ = from_b2(body_->GetLinearVelocity());
      saved_angular_ = body_->GetAngularVelocity();
      const float inv_h = 1.0f / Time::kStep;
      if (move_target_) {
        const b2Vec2 d = to_b2(*move_target_) - body_->GetPosition();
        body_->SetLinearVelocity(inv_h * d);
      }
      if (move_angle_) body_->SetAngularVelocity((*move_angle_ * kDeg2Rad - body_->GetAngle()) * inv_h);
      // Gravity or damping would change the travel velocity within the step and make the body miss
      // its target.
      body_->SetGravityScale(0);
      body_->SetLinearDamping(0);
      body_->SetAngularDamping(0);
      if (move_target_) frozen_pos_ = *move_target_;
    }
  }
  if (dyn && !moving_ && (freeze_x_ || freeze_y_)) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (freeze_x_) v.x = 0;
    if (freeze_y_) v.y = 0;
    body_->SetLinearVelocity(v);
    // Taken anew before each step, so a teleport between steps moves the held coordinate along
    // with it.
    frozen_pos_ = from_b2(body_->GetPosition());
  }
}

// Box2D's contact list also holds pairs whose bounding boxes merely overlap, hence the IsTouching
// test. Sensors never block a move.
static bool touching_solid(b2Body* b) {
  for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
    if (e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() && !e->contact->GetFixtureB()->IsSensor())
      return true;
  return false;
}

// The end of a move: the body's own settings come back and it lands on the target unless
// something solid stopped it.
void RigidBody::end_move() {
  // Runs while move_target_ and move_angle_ are still set, as the landing pose is read from them.
  // An axis or angle without a target keeps what the step produced.
  moving_ = false;
  body_->SetGravityScale(gravity_scale_);
  body_->SetLinearDamping(linear_drag_);
  body_->SetAngularDamping(angular_drag_);
  if (!touching_solid(body_)) {
    const b2Vec2 p = move_target_ ? to_b2(*move_target_) : body_->GetPosition();
    const float a = move_angle_ ? *move_angle_ * kDeg2Rad : body_->GetAngle();
    body_->SetTransform(p, a);
  }
  body_->SetLinearVelocity(to_b2(saved_velocity_));
  body_->SetAngularVelocity(saved_angular_);
}

bool RigidBody::post_step() {
  // Remembered because end_move() clears moving_, and the freeze and rest checks below must still
  // know that this step was a move.
  const bool had_move = moving_;
  if (had_move) end_move();
  move_target_.reset();
  move_angle_.reset();
  const b2BodyType type = body_->GetType();
  if (type == b2_staticBody || !body_->IsEnabled()) return false;
  // Contacts can push the body along a frozen axis during the step even though its velocity
  // started at zero, so the coordinate is put back.
  if (type == b2_dynamicBody && (freeze_x_ || freeze_y_) && !had_move) {
    b2Vec2 p = body_->GetPosition();
    if (freeze_x_) p.x = frozen_pos_.x;
    if (freeze_y_) p.y = frozen_pos_.y;
    body_->SetTransform(p, body_->GetAngle());
  }
  if (type == b2_kinematicBody && !had_move) {
    const b2Vec2 v = body_->GetLinearVelocity();
    // A resting kinematic body has no new pose to write, so its transform is left alone.
    if (v.x == 0 && v.y == 0 && body_->GetAngularVelocity() == 0) return false;
  }

  // Write the pose back; the sync must not take it for a write by code.
  Transform& t = object()->transform();
  const b2Vec2 p = body_->GetPosition();
  Transform* parent = t.parent();
  const float a = body_->GetAngle();
  // An angle equal to the last one written is already in the transform, so the rotation work can
  // be skipped.
  bool turn_written = a == written_angle_;
  if (!parent) {
    // A top-level object (the common case): its local position is its world position.
    const Vec3 old = t.local_position();
    const Quat q = t.local_rotation();
    // Non-zero x or y means a tilt or flip that a pure z rotation would erase; such objects get
    // only their position here and turn further down.
    if (!turn_written && q.x == 0.0f && q.y == 0.0f) {
      // Turned about z alone (the common case too): the whole pose in one write, the rotation
      // straight from the body's own sine and cosine.
      t.set_local_pose({p.x, p.y, old.z}, z_rotation(body_->GetTransform().q));
      written_angle_ = a;
      turn_written = true;
    } else if (old.x != p.x || old.y != p.y) {
      t.set_local_position({p.x, p.y, old.z});
    }
  } else {
    const Vec3 old = t.position();
    if (old.x != p.x || old.y != p.y) t.set_position({p.x, p.y, old.z});
  }
  if (!turn_written) {
    // Turn about z by the difference, so that any other part of the rotation (a flip about y) stays.
    const Quat wq = t.rotation();
    const float cur = z_angle_rad(wq);
    // Multiplying on the left turns about the world z axis. A body at 1.0 rad and an object at 0.8
    // give a turn of 0.2 rad.
    if (cur != a) t.set_rotation(Quat::angle_axis((a - cur) * kRad2Deg, Vec3::forward()) * wq);
    written_angle_ = a;
  }
  // The colliders on this object compare their chain stamp with this one (Collider::moved).
  written_stamp_ = t.chain_stamp();
  // Read after the last transform write and chosen by the same test as watched_stamp(), so
  // sync_due() stays false until something else changes the transform.
  synced_stamp_ = follows_chain() ? written_stamp_ : t.change_stamp();
  return !t.children().empty();
}

}  // namespace eng
