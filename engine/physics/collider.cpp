/*
 * Builds Box2D fixtures from the engine's colliders and keeps them in step with transforms, layers
 * and rigid bodies. Most setters only mark the collider dirty and ask the world for a sync; sync
 * then decides between a full rebuild, moving the collider's own static body and swapping the
 * filter. The fixtures sit on the nearest rigid body up the hierarchy, or on a static body the
 * collider owns when there is none. Each subclass only describes its shapes in object space, and
 * rebuild turns them into fixtures in the body's space.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/data/project.h"
#include "engine/physics/b2_util.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"

namespace eng {

void PhysicsMaterial::describe(FieldBinder& b) {
  b.field("density", density);
  b.field("friction", friction);
  b.field("bounciness", bounciness);
}

Collider::~Collider() {
  if (PhysicsWorld* w = physics()) {
    destroy_fixtures();
    w->remove_collider(this);
  }
}

// The fields are bound directly, past the setters, so the collider is marked dirty here.
void Collider::describe(FieldBinder& b) {
  b.field("is_trigger", trigger_);
  b.field("offset", offset_);
  b.field("material", material_);
  mark_dirty();
}

void Collider::on_enable() {
  PhysicsWorld* w = physics();
  if (!w || !w->b2world()) return;
  w->add_collider(this);
  // sync does nothing until this is set, so a disabled collider never gets fixtures from it.
  registered_ = true;
  mark_dirty();
  checked_stamp_ = 0;
}

void Collider::on_disable() {
  PhysicsWorld* w = physics();
  if (!w) return;
  // Must come before destroy_fixtures, because Box2D drops a fixture's contacts along with the
  // fixture.
  if (destroy_pending()) w->raise_exits_now(this);
  destroy_fixtures();
  w->remove_collider(this);
  registered_ = false;
}

void Collider::on_destroy() {
  if (PhysicsWorld* w = physics()) w->raise_exits_now(this);
}

void Collider::set_trigger(bool t) {
  if (t == trigger_) return;
  trigger_ = t;
  mark_dirty();
}
void Collider::set_offset(Vec2 o) {
  offset_ = o;
  mark_dirty();
}
void Collider::set_material(const PhysicsMaterial& m) {
  material_ = m;
  mark_dirty();
}
// Written straight to the live fixtures, which avoids a rebuild; material_ keeps the value for the
// next one. Box2D contacts that already exist keep the friction they were created with.
void Collider::set_friction(float f) {
  material_.friction = f;
  for (b2Fixture* x : fixtures_) x->SetFriction(f);
}
void Collider::set_bounciness(float b) {
  material_.bounciness = b;
  for (b2Fixture* x : fixtures_) x->SetRestitution(b);
}

// Changes no fixture itself, so several setters in a row cost a single rebuild at the next sync.
void Collider::mark_dirty() {
  dirty_ = true;
  if (PhysicsWorld* w = physics()) w->request_sync();
}

b2Body* Collider::b2body() const {
  if (own_body_) return own_body_;
  return body_ ? body_->b2body() : nullptr;
}

// Ranks how freely the collider can move: 0 without a rigid body, then 1 for static, 2 for
// kinematic and 3 for dynamic.
int Collider::mobility() const {
  if (!body_) return 0;
  switch (body_->body_type()) {
    case BodyType::Dynamic: return 3;
    case BodyType::Kinematic: return 2;
    default: return 1;
  }
}

// The search starts at the collider's own object and goes up, so the nearest body wins. Bodies
// about to be destroyed or without a Box2D body are passed over, and a body further up can take
// their place.
RigidBody* Collider::find_body() const {
  for (const Object* o = object(); o; o = o->parent_object())
    for (auto& c : o->components())
      if (!c->destroy_pending())
        if (auto* rb = component_cast<RigidBody>(c.get()); rb && rb->b2body()) return rb;
  return nullptr;
}

// For when the rigid body's Box2D body goes away: the fixture pointers would dangle, so they are
// dropped without being destroyed one by one. The dirty mark makes the next sync look for another
// body.
void Collider::detach_from_body() {
  // The fixtures go with the body (or the world); only forget them.
  if (own_body_) {
    if (PhysicsWorld* w = physics(); w && w->b2world()) w->b2world()->DestroyBody(own_body_);
    own_body_ = nullptr;
  }
  fixtures_.clear();
  body_ = nullptr;
  mark_dirty();
}

void Collider::destroy_fixtures() {
  PhysicsWorld* w = physics();
  // Without a world the Box2D objects are gone already, so the pointers are only forgotten.
  if (!w || !w->b2world()) {
    fixtures_.clear();
    own_body_ = nullptr;
    body_ = nullptr;
    return;
  }
  // Destroying the own body frees its fixtures with it. On a shared rigid body only this
  // collider's fixtures may go, and the mass must then be worked out again from what is left.
  if (own_body_) {
    w->b2world()->DestroyBody(own_body_);
    own_body_ = nullptr;
  } else if (!fixtures_.empty() && body_ && body_->b2body()) {
    for (b2Fixture* f : fixtures_) body_->b2body()->DestroyFixture(f);
    body_->apply_mass();
  }
  fixtures_.clear();
  body_ = nullptr;
  mark_dirty();
}

// The object's pose relative to the body's object (2D), for the rebuild test.
static void relative_pose(const Transform& t, const b2Body* b, Vec2& pos, float& angle) {
  const Vec3 p = t.position();
  const b2Transform& xf = b->GetTransform();
  // Undoes the body's translation and rotation. With the body at (2, 0) turned by 90 degrees, an
  // object at (2, 3) gets the local position (3, 0).
  const b2Vec2 local = b2MulT(xf, b2Vec2(p.x, p.y));
  pos = {local.x, local.y};
  angle = z_angle_rad(t.rotation()) - b->GetAngle();
}

// Tells whether the built fixtures no longer fit. Scale is baked into their geometry, so a change
// of it always counts. The relative pose matters only when the rigid body sits on another object:
// a child moved along with its parent keeps its fixtures, one shifted against it does not.
bool Collider::relative_pose_changed() {
  const Vec3 s = transform().lossy_scale();
  if (std::fabs(s.x - built_scale_.x) > 1e-6f || std::fabs(s.y - built_scale_.y) > 1e-6f) return true;
  if (!body_ || body_->object() == object()) return false;
  Vec2 p;
  float a;
  relative_pose(transform(), body_->b2body(), p, a);
  return std::fabs(p.x - built_rel_pos_.x) > 1e-5f || std::fabs(p.y - built_rel_pos_.y) > 1e-5f ||
         std::fabs(a - built_rel_angle_) > 1e-5f;
}

// Brings the fixtures up to date at the lowest cost that will do, and returns early when nothing
// changed. `force` makes it look for the rigid body again even if the object has not moved; it
// does not by itself cause a rebuild.
void Collider::sync(bool force) {
  if (!registered_) return;
  const Transform& t = transform();
  const uint64_t st = t.chain_stamp();
  const bool moved = this->moved(st);
  if (!dirty_ && !force && !moved && object()->layer() == built_layer_) return;
  if (force || moved || fixtures_.empty()) {
    RigidBody* nb = find_body();
    // The second test covers a collider without a rigid body that has never been built: nb and
    // body_ are both null, yet it still needs its own static body.
    if (nb != body_ || (!nb && !own_body_)) dirty_ = true;
  }
  if (!dirty_ && moved && relative_pose_changed()) dirty_ = true;
  if (dirty_) {
    rebuild();
  } else {
    // Only an own static body has to be moved here. Fixtures on a rigid body travel with that
    // body.
    if (moved && own_body_) {
      const Vec3 p = t.position();
      own_body_->SetTransform(b2Vec2(p.x, p.y), z_angle_rad(t.rotation()));
    }
    // A new layer alone changes no geometry, so the filters are replaced in place.
    if (object()->layer() != built_layer_) refilter();
  }
  checked_stamp_ = st;
}

void Collider::refilter() {
  built_layer_ = object()->layer();
  for (b2Fixture* x : fixtures_) {
    b2Filter fl = x->GetFilterData();
    layer_filter(built_layer_, fl);
    x->SetFilterData(fl);
  }
}

// Box2D needs a polygon with some area and corners not welded together.
static bool polygon_ok(const b2Vec2* p, int n) {
  // The cross products add up to twice the signed area, hence the half below; the absolute value
  // accepts either winding. With Box2D's usual slop of 0.005 the limit is 1e-4: a box of 0.02 by
  // 0.004 has 8e-5 and fails.
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(p[i], p[(i + 1) % n]);
  if (std::fabs(area) * 0.5f < 4.0f * b2_linearSlop * b2_linearSlop) return false;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (b2DistanceSquared(p[i], p[j]) < 0.25f * b2_linearSlop * b2_linearSlop) return false;
  return true;
}

// The same test on a shape's object-local corners at a scale (1: the shape of its own).
static bool local_polygon_ok(const std::vector<Vec2>& points, Vec2 scale = {1, 1}) {
  // Corners beyond Box2D's maximum are ignored, as in rebuild.
  const int n = std::min(static_cast<int>(points.size()), b2_maxPolygonVertices);
  if (n < 3) return false;
  b2Vec2 pts[b2_maxPolygonVertices];
  for (int i = 0; i < n; ++i) {
    const Vec2 p = points[static_cast<size_t>(i)];
    pts[i] = b2Vec2(p.x * scale.x, p.y * scale.y);
  }
  return polygon_ok(pts, n);
}

// Checks the shapes without touching Box2D's world, and returns the first problem with the field
// to blame, or an empty result.
Collider::ShapeProblem Collider::shape_problem() const {
  std::vector<LocalShape> shapes;
  local_shapes(shapes);
  // Capsules produce circles too, but there the radius comes from "size".
  const bool circle = dynamic_cast<const CircleCollider*>(this) != nullptr;
  const Vec3 ls = transform().lossy_scale();
  for (const LocalShape& s : shapes) {
    switch (s.kind) {
      case LocalShape::Polygon:
        // Reported only if the polygon is too small both by itself and at its current scale. A
        // 0.005 square scaled by 10 passes, and so does a normal box whose scale is 0 for now.
        if (!local_polygon_ok(s.points) && !local_polygon_ok(s.points, {ls.x, ls.y})) return {"size", "shape too small for a collider (under 1e-4 square units), skipped"};
        break;
      case LocalShape::Circle:
        if (!(s.radius > 0)) return {circle ? "radius" : "size", "shape too small for a collider (radius 0), skipped"};
        break;
      case LocalShape::Chain: {
        size_t distinct = 0;
        // Counts the first point and each point further than the slop from the one before it, so
        // three points on one spot count as one.
        for (size_t i = 0; i < s.points.size(); ++i)
          if (i == 0 || distance(s.points[i], s.points[i - 1]) > b2_linearSlop) ++distinct;
        if (distinct < 2) return {"points", "shape too small for a collider (fewer than two distinct points), skipped"};
        break;
      }
    }
  }
  return {};
}

void Collider::reflect(ClassBuilder<Collider>& b) {
  b.content_check([](const Collider& c, std::vector<ContentProblem>& out) {
    if (ShapeProblem p = c.shape_problem()) out.push_back({std::move(p.field), std::move(p.message)});
  });
}

// Drops the old fixtures, picks the body, notes the pose, scale and layer built for, and creates
// one fixture per usable shape. A shape that is skipped does not stop the ones after it.
void Collider::rebuild() {
  PhysicsWorld* w = physics();
  if (!w || !w->b2world()) return;
  destroy_fixtures();
  // Must follow destroy_fixtures, which sets the flag again through mark_dirty.
  dirty_ = false;
  body_ = find_body();
  const Transform& t = transform();
  b2Body* target = nullptr;
  if (body_) {
    target = body_->b2body();
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    const Vec3 p = t.position();
    def.position.Set(p.x, p.y);
    def.angle = z_angle_rad(t.rotation());
    def.userData.pointer = 0;
    own_body_ = w->b2world()->CreateBody(&def);
    target = own_body_;
  }
  // Later syncs compare against these values to tell whether the fixtures still fit.
  built_scale_ = t.lossy_scale();
  relative_pose(t, target, built_rel_pos_, built_rel_angle_);
  built_layer_ = object()->layer();

  std::vector<LocalShape> shapes;
  local_shapes(shapes);
  const b2Transform& xf = target->GetTransform();
  // Goes from object space to world space, which applies scale and rotation, and from there into
  // the target body's frame, where Box2D expects fixture geometry.
  auto to_body = [&](Vec2 local) {
    const Vec3 wp = t.transform_point({local.x, local.y, 0});
    return b2MulT(xf, b2Vec2(wp.x, wp.y));
  };
  // A Box2D circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2,
  // -3) gives 1.5.
  const float max_scale = std::max(std::fabs(built_scale_.x), std::fabs(built_scale_.y));
  b2FixtureDef fd;
  fd.density = material_.density;
  fd.friction = material_.friction;
  fd.restitution = material_.bounciness;
  fd.isSensor = trigger_;
  // This pointer is how fixture_collider gets from a fixture back to its collider.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  layer_filter(built_layer_, fd.filter);
  for (const LocalShape& s : shapes) {
    switch (s.kind) {
      case LocalShape::Polygon: {
        b2Vec2 pts[b2_maxPolygonVertices];
        const int n = std::min(static_cast<int>(s.points.size()), b2_maxPolygonVertices);
        for (int i = 0; i < n; ++i) pts[i] = to_body(s.points[static_cast<size_t>(i)]);
        b2PolygonShape poly;
        // Tested on the transformed corners, because Box2D must not be given a degenerate polygon.
        if (n < 3 || !polygon_ok(pts, n)) {
          // A shape that its scale alone collapses comes back when the scale grows.
          if (!local_polygon_ok(s.points))
            log().write_once("collider-degenerate:" + path(), LogLevel::warning,
                             "Collider shape too small, skipped", path());
          continue;
        }
        poly.Set(pts, n);
        fd.shape = &poly;
        fixtures_.push_back(target->CreateFixture(&fd));
        break;
      }
      case LocalShape::Circle: {
        b2CircleShape c;
        c.m_p = to_body(s.centre);
        c.m_radius = s.radius * max_scale;
        // Written as a negated comparison so that a NaN radius is skipped as well.
        if (!(c.m_radius > 0)) continue;
        fd.shape = &c;
        fixtures_.push_back(target->CreateFixture(&fd));
        break;
      }
      case LocalShape::Chain: {
        if (s.points.size() < 2) continue;
        std::vector<b2Vec2> pts;
        for (Vec2 p : s.points) {
          const b2Vec2 q = to_body(p);
          // Compared with the last point kept, since Box2D asserts that neighbouring chain
          // vertices are further apart than the slop.
          if (!pts.empty() && b2DistanceSquared(pts.back(), q) <= b2_linearSlop * b2_linearSlop) continue;
          pts.push_back(q);
        }
        if (pts.size() < 2) continue;
        if (pts.size() == 2) {
          b2EdgeShape e;
          e.SetTwoSided(pts[0], pts[1]);
          fd.shape = &e;
          fixtures_.push_back(target->CreateFixture(&fd));
        } else {
          b2ChainShape chain;
          // The ghost vertices extend the end segments in a straight line: a chain ending in (1,
          // 0), (3, 1) gets (5, 2) as its next point.
          const b2Vec2 prev = pts.front() + (pts.front() - pts[1]);
          const b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
          chain.CreateChain(pts.data(), static_cast<int>(pts.size()), prev, next);
          fd.shape = &chain;
          fixtures_.push_back(target->CreateFixture(&fd));
        }
        break;
      }
    }
  }
  // Runs once after the loop, so the mass takes in all the new fixtures.
  if (body_) body_->apply_mass();
}

// Joins the world boxes of all fixture children, as a chain has one child per segment. Box2D knows
// no depth, so z comes from the transform. Without fixtures the result is a single point at the
// object's position.
Bounds Collider::bounds() const {
  Bounds out;
  bool any = false;
  for (b2Fixture* f : fixtures_)
    for (int ch = 0; ch < f->GetShape()->GetChildCount(); ++ch) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), ch);
      if (!any) {
        out.min = {box.lowerBound.x, box.lowerBound.y, 0};
        out.max = {box.upperBound.x, box.upperBound.y, 0};
        any = true;
      } else {
        out.min = {std::min(out.min.x, box.lowerBound.x), std::min(out.min.y, box.lowerBound.y), 0};
        out.max = {std::max(out.max.x, box.upperBound.x), std::max(out.max.y, box.upperBound.y), 0};
      }
    }
  if (!any) {
    const Vec3 p = transform().position();
    out.min = out.max = p;
  } else {
    const float z = transform().position().z;
    out.min.z = out.max.z = z;
  }
  return out;
}

// Edge and chain shapes enclose no area, so an EdgeCollider never contains a point.
bool Collider::overlap_point(Vec2 p) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(to_b2(p))) return true;
  return false;
}

bool Collider::is_touching(const Collider* other) const {
  PhysicsWorld* w = physics();
  if (!w || !other) return false;
  for (b2Fixture* f : fixtures_) {
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      // Box2D keeps a contact as soon as the bounding boxes overlap, so its presence alone does
      // not mean touching.
      if (!c->IsTouching()) continue;
      const Collider* a = fixture_collider(c->GetFixtureA());
      const Collider* b = fixture_collider(c->GetFixtureB());
      // Box2D may list the two fixtures in either order.
      if ((a == this && b == other) || (a == other && b == this)) return true;
    }
  }
  return false;
}

// Box2D filters hold 16 bits: layers 0..15 map to their own bit; layers 16..31 share bit 15.
// (The project's layers all lie below 16.)
static uint16_t layer_bit(int layer) { return static_cast<uint16_t>(1u << (layer < 15 ? layer : 15)); }

void layer_filter(int layer, b2Filter& out) {  // declared in b2_util.h
  out.categoryBits = layer_bit(layer);
  const uint32_t row = project_settings().collision[static_cast<size_t>(clamp(layer, 0, 31))];
  // Each layer in the row adds its bit, and the high layers fold into bit 15: a row with layers 3
  // and 20 gives 0x8008.
  uint16_t mask = 0;
  for (int j = 0; j < 32; ++j)
    if ((row >> j) & 1u) mask |= layer_bit(j);
  out.maskBits = mask;
  // Group 0 leaves the decision to category and mask.
  out.groupIndex = 0;
}

// ---- shapes ----

void BoxCollider::describe(FieldBinder& b) {
  // Also marks the collider dirty, so the size bound next needs no mark of its own.
  Super::describe(b);
  b.field("size", size_);
}
void BoxCollider::set_size(Vec2 s) {
  size_ = s;
  mark_dirty();
}
void BoxCollider::local_shapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = LocalShape::Polygon;
  const Vec2 h = size_ * 0.5f, o = offset();
  // Counter-clockwise from the lower left. Size (2, 1) with offset (1, 0) gives (0, -0.5), (2,
  // -0.5), (2, 0.5), (0, 0.5).
  s.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  out.push_back(std::move(s));
}

void CircleCollider::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("radius", radius_);
}
void CircleCollider::set_radius(float r) {
  radius_ = r;
  mark_dirty();
}
void CircleCollider::local_shapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = LocalShape::Circle;
  s.centre = offset();
  s.radius = radius_;
  out.push_back(std::move(s));
}

void CapsuleCollider::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("size", size_);
  b.field("direction", direction_);
}
void CapsuleCollider::set_size(Vec2 s) {
  size_ = s;
  mark_dirty();
}
void CapsuleCollider::set_direction(Direction d) {
  direction_ = d;
  mark_dirty();
}
// Composes the capsule from a middle box and two end circles. A vertical size of (1, 3) gives
// radius 0.5 and half_mid 1: a box 1 wide and 2 high, with circles 1 above and below the centre.
void CapsuleCollider::local_shapes(std::vector<LocalShape>& out) const {
  const bool vertical = direction_ == Direction::Vertical;
  const float r = (vertical ? size_.x : size_.y) * 0.5f;
  const float len = vertical ? size_.y : size_.x;
  // Clamped for a capsule wider than long: a vertical (2, 1) gives 0 and becomes one circle of
  // radius 1.
  const float half_mid = std::max(0.0f, len * 0.5f - r);
  const Vec2 o = offset();
  const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
  if (half_mid > 1e-4f) {
    LocalShape box;
    box.kind = LocalShape::Polygon;
    const Vec2 a = axis * half_mid, s = side * r;
    box.points = {o - a - s, o + a - s, o + a + s, o - a + s};
    out.push_back(std::move(box));
  }
  for (float sgn : {-1.0f, 1.0f}) {
    LocalShape c;
    c.kind = LocalShape::Circle;
    c.centre = o + axis * (half_mid * sgn);
    c.radius = r;
    out.push_back(std::move(c));
    // Without a middle part both circles would coincide, so one is enough.
    if (half_mid <= 1e-4f) break;
  }
}

void EdgeCollider::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("points", points_);
}
void EdgeCollider::set_points(std::vector<Vec2> p) {
  points_ = std::move(p);
  mark_dirty();
}
// Emits a chain even for too few points; rebuild skips it and shape_problem reports it.
void EdgeCollider::local_shapes(std::vector<LocalShape>& out) const {
  LocalShape s;
  s.kind = LocalShape::Chain;
  for (Vec2 p : points_) s.points.push_back(p + offset());
  out.push_back(std::move(s));
}

}  // namespace eng
