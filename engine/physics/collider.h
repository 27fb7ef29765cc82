// 2D colliders: box, circle, capsule and edge chain, each a set of Box2D fixtures.
//
// Rules (our choice, unless a rule names its reason):
// - A collider becomes fixtures of the nearest rigid body on its object or its ancestors, at its pose
//   relative to that body; a collider with no body anywhere gets its own static body ("no body
//   component": it never reports against another body-less collider).
// - Shapes are built from the object's world transform: box size and offset scale with |scale|,
//   circle radius × max(|sx|, |sy|), mirrored by a negative scale; they are rebuilt at the next sync
//   after a scale, relative-pose, size, offset, material or trigger change.
// - Material defaults: density 1, friction 0.4, bounciness 0. Density only places the centre of
//   mass: a body's mass is its own field.
// - Each fixture's category is its object's layer and its mask the layer's row of the project's
//   collision matrix; a layer change is picked up at the next sync.
// - A capsule is a box with two end circles (Box2D 2.4 has no capsule shape); its direction is
//   vertical by default.
// - The smallest usable shape: a box or capsule of more than 4 x linearSlop^2 (1e-4 square units)
//   with corners more than half a linearSlop apart, a circle of a radius above 0, a chain of two
//   distinct points. A shape below that both at scale 1 and at its object's scale is skipped with
//   the warning "Collider shape too small, skipped" (once per collider); shape_problem() names
//   it, and --check-content reports it as a problem of that field. Our choice: a usable shape that
//   only its object's scale makes too small (a zero scale, a pop-in starting from nothing) is no
//   fault: it has no fixture until the scale grows and is rebuilt then, and nothing is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class RigidBody;
class PhysicsWorld;

struct PhysicsMaterial {
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;
  void describe(FieldBinder& b);
};

class Collider : public Component {
  ENG_COMPONENT(Collider, Component)
 public:
  ~Collider() override;
  void describe(FieldBinder& b) override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  bool is_trigger() const { return trigger_; }
  void set_trigger(bool t);
  Vec2 offset() const { return offset_; }
  void set_offset(Vec2 o);
  const PhysicsMaterial& material() const { return material_; }
  void set_material(const PhysicsMaterial& m);
  void set_friction(float f);
  void set_bounciness(float b);

  // The body component the collider is attached to (null: its own static body, or none yet).
  RigidBody* attached_body() const { return body_; }
  // Attached to a fixture set now.
  bool has_fixtures() const { return !fixtures_.empty(); }
  // World-space bounding box of its fixtures (after the last sync).
  Bounds bounds() const;
  // Whether the world point lies inside one of its shapes (after a sync).
  bool overlap_point(Vec2 p) const;
  // Whether this collider currently touches the other (from the last step's pairs).
  bool is_touching(const Collider* other) const;
  // Why the collider's shape is too small for a fixture both at scale 1 and at its object's scale,
  // as the field it comes from and a message; both empty when it is usable.
  struct ShapeProblem {
    std::string field, message;
    explicit operator bool() const { return !message.empty(); }
  };
  ShapeProblem shape_problem() const;
  // --check-content reports the shape problem of every collider type.
  static void reflect(ClassBuilder<Collider>& b);

  // ---- internals ----
  void sync(bool force);            // attach, rebuild or follow the transform
  // Whether sync(force) has anything to do; asked inline by the world's loop.
  bool sync_due(bool force) const {
    if (!registered_) return false;
    if (dirty_ || force) return true;
    return moved(object()->transform().chain_stamp()) || object()->layer() != built_layer_;
  }
  void detach_from_body();          // the body's b2Body is going away
  void mark_dirty();  // rebuilt at the next sync
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  b2Body* b2body() const;
  int mobility() const;  // 3 dynamic, 2 kinematic, 1 static body component, 0 none
  int pair_count = 0;    // pairs in the world's pair table
  int registry_index = -1;

 protected:
  // The shapes in the object's local space (before scale); the collider turns them into fixtures.
  struct LocalShape {
    enum Kind { Polygon, Circle, Chain } kind = Polygon;
    std::vector<Vec2> points;  // polygon corners or chain points (object-local)
    Vec2 centre{};             // circle centre (object-local)
    float radius = 0;          // circle radius (object-local, scaled by max |scale|)
  };
  virtual void local_shapes(std::vector<LocalShape>& out) const = 0;

 private:
  void rebuild();
  void destroy_fixtures();
  void refilter();
  RigidBody* find_body() const;
  bool relative_pose_changed();
  // Whether the transform chain (at stamp st) moved since the last sync looked at it; the pose its
  // own body wrote back after a step does not count. (A collider with fixtures on its body is
  // detached before that body goes, so body_ is alive here.)
  bool moved(uint64_t st) const {
    return st != checked_stamp_ &&
           !(!fixtures_.empty() && body_ && body_->object() == object() && st == body_->written_stamp());
  }

  bool trigger_ = false;
  Vec2 offset_{};
  PhysicsMaterial material_;
  RigidBody* body_ = nullptr;
  b2Body* own_body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  bool dirty_ = true;
  bool registered_ = false;
  uint64_t checked_stamp_ = 0;
  int built_layer_ = -1;
  Vec3 built_scale_{};
  Vec2 built_rel_pos_{};
  float built_rel_angle_ = 0;
};

ENG_ENUM(CapsuleDirection, Vertical, Horizontal)

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider, Collider)
 public:
  void describe(FieldBinder& b) override;
  Vec2 size() const { return size_; }
  void set_size(Vec2 s);

 protected:
  void local_shapes(std::vector<LocalShape>& out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider : public Collider {
  ENG_COMPONENT(CircleCollider, Collider)
 public:
  void describe(FieldBinder& b) override;
  float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  void local_shapes(std::vector<LocalShape>& out) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider, Collider)
 public:
  using Direction = CapsuleDirection;
  void describe(FieldBinder& b) override;
  Vec2 size() const { return size_; }
  void set_size(Vec2 s);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);

 protected:
  void local_shapes(std::vector<LocalShape>& out) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  Direction direction_ = Direction::Vertical;
};

// An open chain of edges through the points (object-local, plus the offset).
class EdgeCollider : public Collider {
  ENG_COMPONENT(EdgeCollider, Collider)
 public:
  void describe(FieldBinder& b) override;
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> p);

 protected:
  void local_shapes(std::vector<LocalShape>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace eng
