#include "engine/ui/canvas.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/field_binder.h"
#include "engine/data/project.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/layout.h"

namespace eng {

void Canvas::describe(FieldBinder& b) {
  b.field("render_mode", render_mode);
  b.field("camera", camera);
  b.field("plane_distance", plane_distance);
  std::string layer = "Default";
  const auto& l = project_settings().sorting_layers;
  if (sorting_layer >= 0 && sorting_layer < static_cast<int>(l.size())) layer = l[static_cast<size_t>(sorting_layer)];
  b.field("sorting_layer", layer);
  if (b.reading()) set_sorting_layer_name(layer);
  b.field("sorting_order", sorting_order);
  b.field("override_sorting", override_sorting);
}

void Canvas::set_sorting_layer_name(const std::string& name) {
  const int i = project_settings().sorting_layer_index(name);
  if (i < 0) {
    log().write_once("sortinglayer:" + name, LogLevel::warning, "Unknown sorting layer " + name, path());
    return;
  }
  sorting_layer = i;
}

Camera* Canvas::world_camera() const {
  Camera* c = camera.get();
  return (c && c->object()->active_in_hierarchy()) ? c : nullptr;
}

bool Canvas::is_root() const {
  for (Object* p = object()->parent_object(); p; p = p->parent_object())
    if (p->get_component<Canvas>()) return false;
  return true;
}

Canvas* Canvas::root_canvas() {
  Canvas* r = this;
  for (Object* p = object()->parent_object(); p; p = p->parent_object())
    if (Canvas* c = p->get_component<Canvas>()) r = c;
  return r;
}
const Canvas* Canvas::root_canvas() const { return const_cast<Canvas*>(this)->root_canvas(); }

CanvasMode Canvas::effective_mode() const {
  const Canvas* r = root_canvas();
  if (r->render_mode == CanvasMode::Camera && !r->world_camera()) return CanvasMode::Overlay;
  return r->render_mode;
}

float Canvas::scale_factor() const {
  const Canvas* r = root_canvas();
  if (auto* s = r->object()->get_component<CanvasScaler>()) return s->compute(Screen::width(), Screen::height());
  return 1.0f;
}

float Canvas::world_units_per_canvas_unit() const {
  const Canvas* r = root_canvas();
  switch (effective_mode()) {
    case CanvasMode::Overlay: return scale_factor();
    case CanvasMode::Camera: {
      Camera* c = r->world_camera();
      return 2.0f * c->orthographic_size() / static_cast<float>(Screen::height()) * scale_factor();
    }
    case CanvasMode::World: return r->transform().lossy_scale().x;
  }
  return 1.0f;
}

Camera* Canvas::view_camera() const {
  switch (effective_mode()) {
    case CanvasMode::Overlay: return nullptr;
    case CanvasMode::Camera: return root_canvas()->world_camera();
    case CanvasMode::World: return Camera::main();
  }
  return nullptr;
}

Vec2 Canvas::world_to_screen(Vec3 w) const {
  if (Camera* c = view_camera()) {
    const Vec3 s = c->world_to_screen(w);
    return {s.x, s.y};
  }
  return {w.x, w.y};
}

static void set_if_changed(Transform& t, Vec3 p, Quat r, Vec3 s) {
  auto near = [](Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f; };
  if (!near(t.position(), p)) t.set_position(p);
  const Quat q = t.rotation();
  if (std::fabs(q.x - r.x) + std::fabs(q.y - r.y) + std::fabs(q.z - r.z) + std::fabs(q.w - r.w) > 1e-6f) t.set_rotation(r);
  if (!near(t.local_scale(), s)) t.set_local_scale(s);
}

void Canvas::apply_root() {
  if (!is_root()) return;
  const float s = scale_factor();
  switch (effective_mode()) {
    case CanvasMode::Overlay:
      set_if_changed(transform(), {Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f}, Quat::identity(), {s, s, 1});
      break;
    case CanvasMode::Camera: {
      Camera* c = world_camera();
      const Transform& ct = c->transform();
      const float k = world_units_per_canvas_unit();
      set_if_changed(transform(), ct.position() + ct.forward() * plane_distance, ct.rotation(), {k, k, k});
      break;
    }
    case CanvasMode::World: break;
  }
}

CanvasScaler::CanvasScaler() : reference_resolution(project_settings().reference_resolution) {}

void CanvasScaler::describe(FieldBinder& b) {
  b.field("mode", mode);
  b.field("reference_resolution", reference_resolution);
  b.field("match", match);
  b.field("scale_factor", scale_factor);
}

float CanvasScaler::compute(int w, int h) const {
  if (mode == ScaleMode::ConstantPixelSize) return scale_factor > 0 ? scale_factor : 1.0f;
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1.0f;
  const float lw = std::log2(static_cast<float>(w) / reference_resolution.x);
  const float lh = std::log2(static_cast<float>(h) / reference_resolution.y);
  return std::exp2(lw + (lh - lw) * clamp01(match));
}

// ---- layout ----

namespace {

struct Written {
  uint32_t gen;
  uint64_t stamp;
};
std::unordered_map<uint32_t, Written>& written() {
  static std::unordered_map<uint32_t, Written> m;
  return m;
}

Vec2 size_in(const RectData& r, const UiRect& parent) {
  return {(r.anchor_max.x - r.anchor_min.x) * parent.w + r.size_delta.x,
          (r.anchor_max.y - r.anchor_min.y) * parent.h + r.size_delta.y};
}

void place(Object& o, Vec2 local_xy, bool adopt, Vec2 ref) {
  Transform& t = o.transform();
  auto& w = written();
  auto it = w.find(o.slot_index());
  const bool known = it != w.end() && it->second.gen == o.slot_gen();
  Vec3 lp = t.local_position();
  if (adopt && known && t.change_stamp() != it->second.stamp) {
    // Someone moved the element: its position becomes the anchored position.
    o.rect()->anchored_position = {lp.x - ref.x, lp.y - ref.y};
    local_xy = {lp.x, lp.y};
  }
  if (std::fabs(lp.x - local_xy.x) > 1e-6f || std::fabs(lp.y - local_xy.y) > 1e-6f)
    t.set_local_position({local_xy.x, local_xy.y, lp.z});
  w[o.slot_index()] = Written{o.slot_gen(), t.change_stamp()};
}

}  // namespace

std::vector<Object*> layout_children(const Object& g) {
  std::vector<Object*> out;
  for (Transform* c : g.transform().children())
    if (c->object()->active_self() && !c->object()->destroy_pending() && c->object()->rect()) out.push_back(c->object());
  return out;
}

Vec2 LayoutGroup::preferred_size() const {
  float along = 0, across = 0;
  const auto kids = layout_children(*object());
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vec2 s = kids[i]->rect()->size_delta;
    along += horizontal() ? s.x : s.y;
    across = std::max(across, horizontal() ? s.y : s.x);
    if (i > 0) along += spacing;
  }
  if (horizontal()) return {along + padding.left + padding.right, across + padding.top + padding.bottom};
  return {across + padding.left + padding.right, along + padding.top + padding.bottom};
}

static void place_in_group(Object& child, const LayoutGroup& g, const UiRect& pr) {
  const auto kids = layout_children(*g.object());
  const Vec2 pref = g.preferred_size();
  const int a = static_cast<int>(g.child_alignment);
  const float ax = (a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
  const float ay = 1.0f - (a / 3) * 0.5f;   // 1 upper, 0.5 middle, 0 lower
  const float inner_w = pr.w - g.padding.left - g.padding.right;
  const float inner_h = pr.h - g.padding.top - g.padding.bottom;
  float cursor = 0;
  for (Object* k : kids) {
    const RectData& r = *k->rect();
    const Vec2 s = r.size_delta;
    float left, bottom;
    if (g.horizontal()) {
      const float run = pref.x - g.padding.left - g.padding.right;
      left = pr.x + g.padding.left + (inner_w - run) * ax + cursor;
      bottom = pr.y + g.padding.bottom + (inner_h - s.y) * ay;
      cursor += s.x + g.spacing;
    } else {
      const float run = pref.y - g.padding.top - g.padding.bottom;
      left = pr.x + g.padding.left + (inner_w - s.x) * ax;
      const float top = pr.y + pr.h - g.padding.top - (inner_h - run) * (1.0f - ay) - cursor;
      bottom = top - s.y;
      cursor += s.y + g.spacing;
    }
    if (k == &child) {
      place(child, {left + r.pivot.x * s.x, bottom + r.pivot.y * s.y}, false, {});
      return;
    }
  }
}

UiRect layout_rect(Object& o) {
  if (!o.rect()) return {};
  RectData& r = *o.rect();
  Canvas* own = o.get_component<Canvas>();
  if (own && own->is_root()) {
    own->apply_root();
    if (own->effective_mode() != CanvasMode::World) {
      const float s = own->scale_factor();
      const float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
      r.anchor_min = r.anchor_max = r.pivot = {0.5f, 0.5f};
      r.anchored_position = {0, 0};
      r.size_delta = {w, h};
      return {-w * 0.5f, -h * 0.5f, w, h};
    }
    return {-r.pivot.x * r.size_delta.x, -r.pivot.y * r.size_delta.y, r.size_delta.x, r.size_delta.y};
  }
  if (!canvas_of(o)) {
    // Not on a canvas: nothing to place it in; its transform stays as it is.
    const Vec2 size = r.size_delta;
    return {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
  }
  Object* parent = o.parent_object();
  const UiRect pr = parent ? layout_rect(*parent) : UiRect{};
  if (auto* f = o.get_component<ContentSizeFitter>(); f && f->enabled())
    if (auto* g = o.get_component<LayoutGroup>(); g && g->enabled()) {
      const Vec2 pref = g->preferred_size();
      if (f->horizontal_fit == FitMode::PreferredSize) r.size_delta.x = pref.x - (r.anchor_max.x - r.anchor_min.x) * pr.w;
      if (f->vertical_fit == FitMode::PreferredSize) r.size_delta.y = pref.y - (r.anchor_max.y - r.anchor_min.y) * pr.h;
    }
  LayoutGroup* g = parent ? parent->get_component<LayoutGroup>() : nullptr;
  Vec2 size;
  if (g && g->enabled() && o.active_self()) {
    size = r.size_delta;
    place_in_group(o, *g, pr);
  } else {
    size = size_in(r, pr);
    const Vec2 amin{pr.x + r.anchor_min.x * pr.w, pr.y + r.anchor_min.y * pr.h};
    const Vec2 amax{pr.x + r.anchor_max.x * pr.w, pr.y + r.anchor_max.y * pr.h};
    const Vec2 ref{amin.x + (amax.x - amin.x) * r.pivot.x, amin.y + (amax.y - amin.y) * r.pivot.y};
    place(o, ref + r.anchored_position, true, ref);
  }
  return {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
}

Canvas* canvas_of(const Object& o) {
  for (const Object* a = &o; a; a = a->parent_object())
    if (Canvas* c = a->get_component<Canvas>()) return c;
  return nullptr;
}

void world_corners(Object& o, Vec3 out[4]) {
  const UiRect r = layout_rect(o);
  const Transform& t = o.transform();
  out[0] = t.transform_point({r.x, r.y, 0});
  out[1] = t.transform_point({r.x + r.w, r.y, 0});
  out[2] = t.transform_point({r.x + r.w, r.y + r.h, 0});
  out[3] = t.transform_point({r.x, r.y + r.h, 0});
}

bool screen_corners(Object& o, Vec2 out[4]) {
  Canvas* c = canvas_of(o);
  if (!c) return false;
  Vec3 w[4];
  world_corners(o, w);
  for (int i = 0; i < 4; ++i) out[i] = c->world_to_screen(w[i]);
  return true;
}

std::optional<Vec2> screen_center(Object& o) {
  if (!o.rect()) return std::nullopt;
  Vec2 s[4];
  if (!screen_corners(o, s)) return std::nullopt;
  return Vec2{(s[0].x + s[2].x) * 0.5f, (s[0].y + s[2].y) * 0.5f};
}

void layout_all() {
  World* w = World::current();
  if (!w) return;
  w->visit_all(false, [](const Object& o) {
    if (o.rect()) layout_rect(const_cast<Object&>(o));
    return true;
  });
}

RectData& RectTransform::data() {
  if (!o_.rect()) o_.rect() = RectData{};
  return *o_.rect();
}

Vec2 RectTransform::anchored_position() {
  layout_rect(o_);
  return data().anchored_position;
}

void RectTransform::set_anchored_position(Vec2 p) {
  layout_rect(o_);  // adopt any pending transform write first, so this one wins
  data().anchored_position = p;
  layout_rect(o_);
}

void RectTransform::set_position(Vec3 w) {
  layout_rect(o_);
  o_.transform().set_position(w);
  layout_rect(o_);
}

}  // namespace eng
