#include "engine/ui/canvas.h"

#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/data/project.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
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
  const Object* p = object()->parent_object();
  return !p || !canvas_of(*p);
}

Canvas* Canvas::root_canvas() {
  Canvas* r = this;
  for (const Object* p = r->object()->parent_object(); p;) {
    Canvas* c = canvas_of(*p);
    if (!c) break;
    r = c;
    p = c->object()->parent_object();
  }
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
  // Once a frame (and again when the screen size changes).
  if (r->scale_frame_ != Time::frame() || r->scale_w_ != Screen::width() || r->scale_h_ != Screen::height()) {
    const auto* s = r->object()->get_component<CanvasScaler>();
    r->scale_ = s ? s->compute(Screen::width(), Screen::height()) : 1.0f;
    r->scale_frame_ = Time::frame();
    r->scale_w_ = Screen::width();
    r->scale_h_ = Screen::height();
  }
  return r->scale_;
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
//
// A full pass over the hierarchy lays out every active element from its parent's rectangle (linear
// in the number of objects, no recursion). Each element keeps its rectangle with the layout
// generation it belongs to; the generation advances when anything that can move rectangles anywhere
// changed (see rect_layout_version, the structure version, the screen size, and once a frame the
// scalers' and layout groups' settings), and the next pass is a full one. A write to one element
// (its rect data or its transform) lays out only what it reaches, once a full pass of the
// generation ran: the element, climbing to the group that places it (and on while that group's
// size follows its children), then downwards only where a rectangle came out changed. Reads
// between changes cost nothing; a read of one element before the full pass lays out its chain.

namespace {

struct LayoutState {
  uint64_t steps = 0;  // elements laid out, for layout_steps()
  uint64_t generation = 1;
  uint64_t seen_version = 0, seen_structure = 0;
  int seen_w = -1, seen_h = -1;
  uint64_t full_generation = 0;  // generation of the last full pass
  int64_t checked_frame = -1;
  std::vector<float> settings;  // scalers' and layout groups' settings at the last check
};

LayoutState& state() {
  static LayoutState s;
  return s;
}

uint64_t structure_of_world() {
  World* w = World::current();
  return w ? w->structure_version() : 0;
}

uint64_t current_generation() {
  LayoutState& s = state();
  const uint64_t v = rect_layout_version(), sv = structure_of_world();
  if (v != s.seen_version || sv != s.seen_structure || Screen::width() != s.seen_w || Screen::height() != s.seen_h) {
    ++s.generation;
    s.seen_version = v;
    s.seen_structure = sv;
    s.seen_w = Screen::width();
    s.seen_h = Screen::height();
  }
  return s.generation;
}

// Settings read by reference elsewhere (public fields): compared once a frame.
void check_settings() {
  LayoutState& s = state();
  World* w = World::current();
  if (!w || s.checked_frame == Time::frame()) return;
  s.checked_frame = Time::frame();
  std::vector<float> now;
  for (CanvasScaler* c : w->find_all_cached<CanvasScaler>())
    now.insert(now.end(), {static_cast<float>(c->mode), c->reference_resolution.x, c->reference_resolution.y, c->match,
                           c->scale_factor});
  for (LayoutGroup* g : w->find_all_cached<LayoutGroup>())
    now.insert(now.end(), {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom, g->spacing,
                           static_cast<float>(g->child_alignment)});
  for (ContentSizeFitter* f : w->find_all_cached<ContentSizeFitter>())
    now.insert(now.end(), {static_cast<float>(f->horizontal_fit), static_cast<float>(f->vertical_fit)});
  if (now != s.settings) {
    s.settings = std::move(now);
    rect_layout_changed();
  }
}

// Rect data without counting the access as a change (the layout's own reads and writes).
RectData& data_of(Object& o) { return const_cast<RectData&>(*std::as_const(o).rect()); }

UiRect cached_rect(const Object& o) {
  const RectCache& c = o.rect_cache();
  return {c.x, c.y, c.w, c.h};
}

bool same_rect(const UiRect& a, const UiRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

UiRect store(Object& o, UiRect r, uint64_t gen) {
  RectCache& c = o.rect_cache();
  c.x = r.x;
  c.y = r.y;
  c.w = r.w;
  c.h = r.h;
  c.generation = gen;
  return r;
}

Vec2 size_in(const RectData& r, const UiRect& parent) {
  return {(r.anchor_max.x - r.anchor_min.x) * parent.w + r.size_delta.x,
          (r.anchor_max.y - r.anchor_min.y) * parent.h + r.size_delta.y};
}

void place(Object& o, Vec2 local_xy, bool adopt, Vec2 ref) {
  Transform& t = o.transform();
  RectCache& c = o.rect_cache();
  Vec3 lp = t.local_position();
  if (adopt && c.placed && t.change_stamp() != c.placed_stamp) {
    // Someone moved the element: its position becomes the anchored position.
    data_of(o).anchored_position = {lp.x - ref.x, lp.y - ref.y};
    local_xy = {lp.x, lp.y};
  }
  if (std::fabs(lp.x - local_xy.x) > 1e-6f || std::fabs(lp.y - local_xy.y) > 1e-6f)
    t.set_local_position({local_xy.x, local_xy.y, lp.z});
  c.placed = true;
  c.placed_stamp = t.change_stamp();
}

LayoutGroup* enabled_group(const Object* o) {
  if (!o) return nullptr;
  LayoutGroup* g = o->get_component<LayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

// A content-size fitter on `o` sizes it to its own layout group's preferred size.
void fit(Object& o, const UiRect& pr) {
  auto* f = o.get_component<ContentSizeFitter>();
  if (!f || !f->enabled()) return;
  LayoutGroup* g = enabled_group(&o);
  if (!g) return;
  RectData& r = data_of(o);
  const Vec2 pref = g->preferred_size();
  if (f->horizontal_fit == FitMode::PreferredSize) r.size_delta.x = pref.x - (r.anchor_max.x - r.anchor_min.x) * pr.w;
  if (f->vertical_fit == FitMode::PreferredSize) r.size_delta.y = pref.y - (r.anchor_max.y - r.anchor_min.y) * pr.h;
}

// Places every child of a layout group (after fitting each to its own group), in one run.
void place_group_children(const LayoutGroup& g, const UiRect& pr) {
  const auto kids = layout_children(*g.object());
  for (Object* k : kids) fit(*k, pr);
  const Vec2 pref = g.preferred_size();
  const int a = static_cast<int>(g.child_alignment);
  const float ax = (a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
  const float ay = 1.0f - (a / 3) * 0.5f;   // 1 upper, 0.5 middle, 0 lower
  const float inner_w = pr.w - g.padding.left - g.padding.right;
  const float inner_h = pr.h - g.padding.top - g.padding.bottom;
  float cursor = 0;
  for (Object* k : kids) {
    const RectData& r = *std::as_const(*k).rect();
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
    place(*k, {left + r.pivot.x * s.x, bottom + r.pivot.y * s.y}, false, {});
  }
}

// Lays out one element from its parent's rectangle. `canvas` is the nearest canvas at or above
// it; `root` whether its own canvas is a root. Group children were placed by their parent's step.
UiRect lay_out(Object& o, const UiRect& pr, const Canvas* canvas, bool root_canvas, uint64_t gen) {
  ++state().steps;
  RectData& r = data_of(o);
  if (root_canvas) {
    Canvas* own = o.get_component<Canvas>();
    own->apply_root();
    if (own->effective_mode() != CanvasMode::World) {
      const float s = own->scale_factor();
      const float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
      r.anchor_min = r.anchor_max = r.pivot = {0.5f, 0.5f};
      r.anchored_position = {0, 0};
      r.size_delta = {w, h};
      return store(o, {-w * 0.5f, -h * 0.5f, w, h}, gen);
    }
    return store(o, {-r.pivot.x * r.size_delta.x, -r.pivot.y * r.size_delta.y, r.size_delta.x, r.size_delta.y}, gen);
  }
  if (!canvas) {
    // Not on a canvas: nothing to place it in; its transform stays as it is.
    return store(o, {-r.pivot.x * r.size_delta.x, -r.pivot.y * r.size_delta.y, r.size_delta.x, r.size_delta.y}, gen);
  }
  Vec2 size;
  if (enabled_group(o.parent_object()) && o.active_self()) {
    size = r.size_delta;
  } else {
    fit(o, pr);
    size = size_in(r, pr);
    const Vec2 amin{pr.x + r.anchor_min.x * pr.w, pr.y + r.anchor_min.y * pr.h};
    const Vec2 amax{pr.x + r.anchor_max.x * pr.w, pr.y + r.anchor_max.y * pr.h};
    const Vec2 ref{amin.x + (amax.x - amin.x) * r.pivot.x, amin.y + (amax.y - amin.y) * r.pivot.y};
    place(o, ref + r.anchored_position, true, ref);
  }
  return store(o, {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y}, gen);
}

// After an element's own step: a layout group on it places its children.
void after(Object& o, const UiRect& rect, const Canvas* canvas) {
  if (!canvas) return;
  if (LayoutGroup* g = enabled_group(&o)) place_group_children(*g, rect);
}

bool is_root_canvas_of(const Object& o) {
  if (!o.get_component<Canvas>()) return false;
  const Object* p = o.parent_object();
  return !p || !canvas_of(*p);
}

struct Step {
  Object* o;
  UiRect parent;
  const Canvas* canvas;  // nearest canvas above
};

// Lays out the elements on `stack` and those below them, depth first, in sibling order. With
// `must` (a write's pass), an element whose rectangle came out as it was keeps its children as
// they are, unless it is a group in `must` (one a write climbed to: it places its children anew).
void lay_out_below(std::vector<Step>& stack, uint64_t gen, const std::unordered_set<const Object*>* must) {
  while (!stack.empty()) {
    const Step st = stack.back();
    stack.pop_back();
    Object& o = *st.o;
    Canvas* own = o.get_component<Canvas>();
    const Canvas* canvas = own ? own : st.canvas;
    UiRect r{};
    bool same = true;
    if (o.has_rect()) {
      const bool had = o.rect_cache().generation == gen;
      const UiRect before = cached_rect(o);
      r = lay_out(o, st.parent, canvas, own && !st.canvas, gen);
      same = had && same_rect(r, before);
    }
    if (must && same && !(must->count(&o) && enabled_group(&o))) continue;
    after(o, r, canvas);
    const auto& kids = o.transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      Object* k = (*it)->object();
      if (!k->destroy_pending() && k->active_self()) stack.push_back({k, r, canvas});
    }
  }
}

// Whether a change of the children's sizes can change the element's own size.
bool fits_its_children(const Object& o) {
  const auto* f = o.get_component<ContentSizeFitter>();
  return f && f->enabled() && enabled_group(&o) &&
         (f->horizontal_fit == FitMode::PreferredSize || f->vertical_fit == FitMode::PreferredSize);
}

// Lays out what the elements written since the last pass reach, once a full pass of this
// generation ran; before that, the full pass will.
void lay_out_written() {
  std::vector<Handle<Object>> written = take_written_rects();
  if (written.empty()) return;
  LayoutState& s = state();
  const uint64_t gen = current_generation();
  if (s.full_generation != gen) {
    // Rectangles read before the full pass (by their chains) are read again.
    ++s.generation;
    return;
  }
  std::unordered_set<const Object*> must;
  std::vector<Object*> roots;
  for (const Handle<Object>& h : written) {
    Object* o = h.get();
    if (!o || !o->active_in_hierarchy()) continue;
    if (!o->has_rect()) {
      // Its rect data went: its children lose their parent rectangle; everything is laid out again.
      ++s.generation;
      return;
    }
    // A group places its children by their sizes: a write to one moves its siblings, and the
    // group's own size when it fits its children.
    Object* r = o;
    must.insert(r);
    for (Object* p = r->parent_object(); p && enabled_group(p); p = r->parent_object()) {
      r = p;
      must.insert(r);
      if (!fits_its_children(*r)) break;
    }
    roots.push_back(r);
  }
  std::vector<Step> stack;
  for (Object* r : roots) {
    Object* p = r->parent_object();
    stack.push_back({r, p && p->has_rect() ? cached_rect(*p) : UiRect{}, p ? canvas_of(*p) : nullptr});
    lay_out_below(stack, gen, &must);
  }
}

}  // namespace

uint64_t layout_steps() { return state().steps; }

std::vector<Object*> layout_children(const Object& g) {
  std::vector<Object*> out;
  for (Transform* c : g.transform().children())
    if (c->object()->active_self() && !c->object()->destroy_pending() && c->object()->has_rect()) out.push_back(c->object());
  return out;
}

Vec2 LayoutGroup::preferred_size() const {
  float along = 0, across = 0;
  const auto kids = layout_children(*object());
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vec2 s = std::as_const(*kids[i]).rect()->size_delta;
    along += horizontal() ? s.x : s.y;
    across = std::max(across, horizontal() ? s.y : s.x);
    if (i > 0) along += spacing;
  }
  if (horizontal()) return {along + padding.left + padding.right, across + padding.top + padding.bottom};
  return {across + padding.left + padding.right, along + padding.top + padding.bottom};
}

UiRect layout_rect(Object& o) {
  if (!o.has_rect()) return {};
  QuietLayoutWrites quiet;
  lay_out_written();
  const uint64_t gen = current_generation();
  if (o.rect_cache().generation == gen) return cached_rect(o);
  // The chain up to the first element that needs no step: a root canvas, an object without rect
  // data (an empty parent rectangle), or one laid out in this generation.
  std::vector<Object*> chain;
  UiRect pr{};
  for (Object* a = &o; a; a = a->parent_object()) {
    if (!a->has_rect()) break;
    if (a != &o && a->rect_cache().generation == gen) {
      pr = cached_rect(*a);
      break;
    }
    chain.push_back(a);
    if (is_root_canvas_of(*a) || !canvas_of(*a)) break;
  }
  UiRect r{};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Object& e = **it;
    const Canvas* c = canvas_of(e);
    const bool root = is_root_canvas_of(e);
    // A group child's placement comes from its parent's step.
    if (c && !root && e.active_self())
      if (LayoutGroup* g = enabled_group(e.parent_object())) place_group_children(*g, pr);
    r = lay_out(e, pr, c, root, gen);
    pr = r;
  }
  return r;
}

Canvas* canvas_of(const Object& o) {
  World* w = World::current();
  const uint64_t sv = w ? w->structure_version() : 0;
  if (w && o.rect_cache().canvas_version == sv) return static_cast<Canvas*>(o.rect_cache().canvas);
  // Up to the nearest object that knows its canvas (or has one), then down again.
  std::vector<const Object*> path;
  Canvas* found = nullptr;
  for (const Object* a = &o; a; a = a->parent_object()) {
    if (w && a->rect_cache().canvas_version == sv) {
      found = static_cast<Canvas*>(a->rect_cache().canvas);
      break;
    }
    path.push_back(a);
    if (Canvas* c = a->get_component<Canvas>()) {
      found = c;
      break;
    }
  }
  if (!w) return found;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (Canvas* c = (*it)->get_component<Canvas>()) found = c;
    (*it)->rect_cache().canvas = found;
    (*it)->rect_cache().canvas_version = sv;
  }
  return found;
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
  if (!o.has_rect()) return std::nullopt;
  Vec2 s[4];
  if (!screen_corners(o, s)) return std::nullopt;
  return Vec2{(s[0].x + s[2].x) * 0.5f, (s[0].y + s[2].y) * 0.5f};
}

void layout_all() {
  World* w = World::current();
  if (!w) return;
  QuietLayoutWrites quiet;
  check_settings();
  // Roots follow their cameras and the screen even when no rectangle changed.
  for (Canvas* c : w->find_all_cached<Canvas>())
    if (c->is_root()) c->apply_root();
  lay_out_written();
  const uint64_t gen = current_generation();
  LayoutState& s = state();
  if (s.full_generation == gen) return;
  std::vector<Step> stack;
  for (const auto* roots : {&w->scene_roots(), &w->persistent_roots()})
    for (auto it = roots->rbegin(); it != roots->rend(); ++it)
      if (!(*it)->destroy_pending() && (*it)->active_in_hierarchy()) stack.push_back({*it, {}, nullptr});
  lay_out_below(stack, gen, nullptr);
  s.full_generation = gen;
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
