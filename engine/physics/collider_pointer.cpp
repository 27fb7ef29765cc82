/*
 * Turns the press and release reported by Input into calls on the components of the object whose
 * collider is under the pointer. run() finds that collider through the main camera and the physics
 * world, and keeps its object and the collider as handles, so that a release in a later frame can
 * still be matched to its press. The same picking serves Input's hit tester. Overlapping colliders
 * are ranked by a key built once for each of them and compared field by field.
 */
#include "engine/physics/collider_pointer.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"

namespace eng {

namespace {

// Without a renderer, layer and order stay 0; has_renderer is compared first, so these zeros never
// compete with a real renderer's values.
struct TapKey {
  bool has_renderer = false;
  int layer = 0;
  int order = 0;
  float depth = 0;  // along the camera's view axis; smaller is nearer
  int hier = 0;
};

// True when a wins over b.
bool wins(const TapKey& a, const TapKey& b) {
  if (a.has_renderer != b.has_renderer) return a.has_renderer;
  // A later key counts only when all earlier ones are equal: layer 2 with order 0 beats layer 1
  // with order 9.
  if (a.layer != b.layer) return a.layer > b.layer;
  if (a.order != b.order) return a.order > b.order;
  if (a.depth != b.depth) return a.depth < b.depth;
  return a.hier > b.hier;
}

}  // namespace

void sort_by_tap_rule(std::vector<Collider*>& cs) {
  if (cs.size() < 2) return;
  Camera* cam = Camera::main();
  const Vec3 cpos = cam ? cam->transform().position() : Vec3{};
  const Vec3 cfwd = cam ? cam->transform().forward() : Vec3::forward();
  std::vector<std::pair<TapKey, Collider*>> keyed;
  keyed.reserve(cs.size());
  std::vector<Object*> order;
  if (World* w = World::current()) order = w->hierarchy_order(true);
  for (Collider* c : cs) {
    TapKey k;
    Object* o = c->object();
    const Renderer* r = o->get_component<Renderer>();
    if (!r) r = o->get_component_in_children<Renderer>();
    if (r) {
      k.has_renderer = true;
      k.layer = r->sorting_layer();
      k.order = r->sorting_order();
    }
    k.depth = dot(o->transform().position() - cpos, cfwd);
    // An object not found in the list gets order.size(), above every listed index.
    k.hier = static_cast<int>(std::find(order.begin(), order.end(), o) - order.begin());
    keyed.push_back({k, c});
  }
  // Two colliders of one object tie on every key, so the stable sort keeps their incoming order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return wins(a.first, b.first); });
  for (size_t i = 0; i < cs.size(); ++i) cs[i] = keyed[i].second;
}

void ColliderPointerRouter::install() {
  Input& in = Input::get();
  in.hit_tester = [this](Vec2 px) -> Object* {
    Collider* c = collider_at_screen(px);
    return c ? c->object() : nullptr;
  };
  // Both callbacks hold this, so the router must outlive their use.
  in.screen_point_providers.push_back([this](Object& o) { return screen_point_of(o); });
}

void ColliderPointerRouter::reset() {
  pressed_object_.reset();
  pressed_collider_.reset();
}

Collider* ColliderPointerRouter::collider_at_screen(Vec2 px) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Vec3 wp = cam->screen_to_world({px.x, px.y, 0});
  return world_.overlap_point_first({wp.x, wp.y});
}

std::optional<Vec2> ColliderPointerRouter::screen_point_of(Object& o) {
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  Collider* c = o.get_component<Collider>();
  if (!c || !c->has_fixtures()) c = o.get_component_in_children<Collider>();
  if (!c) return std::nullopt;
  // Fixtures may be unbuilt or outdated until this sync, so it precedes the fixture test and
  // bounds().
  world_.sync_transforms();
  if (!c->has_fixtures()) return std::nullopt;
  const Vec3 centre = c->bounds().center();
  const Vec3 s = cam->world_to_screen(centre);
  return Vec2{s.x, s.y};
}

static void send(Object* o, void (Component::*hook)()) {
  if (!o) return;
  Handle<Object> h(o);
  // The size is reread on each pass, so components added by a hook are reached too.
  for (size_t i = 0; i < o->components().size(); ++i) {
    if (!h.get() || !o->active_in_hierarchy()) return;
    Component* c = o->components()[i].get();
    if (c->destroy_pending() || !c->enabled() || !c->wants_pointer()) continue;
    (c->*hook)();
  }
}

void ColliderPointerRouter::run() {
  Input& in = Input::get();
  if (!in.pressed() && !in.released()) return;
  if (in.pressed()) {
    reset();
    if (Collider* c = collider_at_screen(in.press_position())) {
      pressed_object_ = handle_of(c->object());
      pressed_collider_ = handle_of(c);
      send(c->object(), &Component::on_pointer_press);
    }
  }
  if (in.released()) {
    Object* o = pressed_object_.get();
    Handle<Collider> pc = pressed_collider_;
    reset();
    if (!o || !o->active_in_hierarchy()) return;  // the press is dropped
    send(o, &Component::on_pointer_release);
    // Picked again after the release hooks, which may have changed the scene. Pressed on A and
    // released over B, A gets the release and nobody a tap.
    Collider* under = collider_at_screen(in.release_position());
    if (under && under == pc.get()) {
      Object* now = pc.get() ? pc.get()->object() : nullptr;
      if (now && now->active_in_hierarchy()) send(now, &Component::on_pointer_tap);
    }
  }
}

}  // namespace eng
