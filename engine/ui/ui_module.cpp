/*
 * Routes pointer gestures and typing into the UI, and orders canvases for drawing and hit testing.
 * A press fills one shared pointer state with the element hit and its up and click targets; the
 * release is then served from that state, wherever the pointer has gone. The input phase only
 * takes blocked presses away from the world, while the pointer phase lays out, then handles press,
 * movement, release and typing in that order. Hit testing walks the canvases topmost first and
 * each canvas's elements from last drawn to first.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {

// Lives from press to release, during which game code may destroy objects; hence handles, whose
// targets are tested for null again at the release.
struct PointerState {
  Handle<Object> pressed;      // raycast hit of the press
  Handle<Component> up_target;
  Handle<Component> click_target;
  Vec2 press_px{};
  bool active = false;
};

PointerState& ps() {
  static PointerState s;
  return s;
}

std::unordered_map<const Object*, int> hierarchy_index() {
  std::unordered_map<const Object*, int> m;
  int i = 0;
  if (World* w = World::current())
    for (Object* o : w->hierarchy_order(false)) m[o] = i++;
  return m;
}

bool inside_quad(const Vec2 q[4], Vec2 p) {
  // A point that is not finite is inside nothing (NaN compares false with every edge).
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  // Convex quad, either winding.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q[i], b = q[(i + 1) % 4];
    // The sign tells on which side of the edge p lies; inside, the signs agree. For a square from
    // (0,0) to (10,10), the point (15,5) gives 50 on the first edge and -50 on the second, so it
    // is outside. Zero means on the edge's line and decides nothing, so border points count as
    // inside.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// Walks from the element up to the root and returns the first enabled handler that `wants`
// accepts. *owner receives the same object as a Component, which a handle can hold; it is left
// untouched when nothing is found.
template <class F>
UiPointerHandler* bubble(Object* from, F wants, Component** owner) {
  for (Object* a = from; a; a = a->parent_object())
    for (auto& c : a->components()) {
      if (c->destroy_pending() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && wants(*h)) {
        *owner = c.get();
        return h;
      }
    }
  return nullptr;
}

UiPointerHandler* handler_of(Component* c) { return c ? dynamic_cast<UiPointerHandler*>(c) : nullptr; }

}  // namespace

std::vector<Canvas*> overlay_canvases_in_draw_order() {
  std::vector<Canvas*> out;
  World* w = World::current();
  if (!w) return out;
  for (Canvas* c : w->find_all_cached<Canvas>())
    if (c->enabled() && c->is_sort_unit() && c->effective_mode() == CanvasMode::Overlay) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sorting_layer != b->sorting_layer) return a->sorting_layer < b->sorting_layer;
    return a->sorting_order < b->sorting_order;
  });
  return out;
}

std::vector<Canvas*> canvases_in_pointer_order() {
  std::vector<Canvas*> overlay = overlay_canvases_in_draw_order();
  // Reversing also flips canvases with equal layer and order, so the one drawn last is still
  // tested first.
  std::reverse(overlay.begin(), overlay.end());
  std::vector<Canvas*> rest;
  World* w = World::current();
  if (!w) return overlay;
  for (Canvas* c : w->find_all_cached<Canvas>())
    if (c->enabled() && c->is_sort_unit() && c->effective_mode() != CanvasMode::Overlay) rest.push_back(c);
  std::unordered_map<const Object*, int> idx;
  // The index only breaks ties in the sort below, so it is not built when there is nothing to
  // compare.
  if (rest.size() > 1) idx = hierarchy_index();
  auto dist = [](Canvas* c) {
    Camera* cam = c->view_camera();
    if (!cam) return 0.0f;
    return c->effective_mode() == CanvasMode::Camera ? c->root_canvas()->plane_distance
                                                     : cam->distance_to(c->transform().position());
  };
  auto depth = [](Canvas* c) {
    Camera* cam = c->view_camera();
    return cam ? cam->depth() : 0.0f;
  };
  // Topmost first: the reverse of the drawing order.
  std::stable_sort(rest.begin(), rest.end(), [&](Canvas* a, Canvas* b) {
    if (depth(a) != depth(b)) return depth(a) > depth(b);
    if (a->sorting_layer != b->sorting_layer) return a->sorting_layer > b->sorting_layer;
    if (a->sorting_order != b->sorting_order) return a->sorting_order > b->sorting_order;
    if (dist(a) != dist(b)) return dist(a) < dist(b);
    return idx[a->object()] > idx[b->object()];
  });
  overlay.insert(overlay.end(), rest.begin(), rest.end());
  return overlay;
}

std::vector<Object*> canvas_draw_order(Canvas& unit) {
  std::vector<Object*> out;
  Object* root = unit.object();
  if (root->destroy_pending() || !root->active_in_hierarchy()) return out;
  // Pre-order; a nested canvas that overrides sorting is a unit of its own: its subtree is left out.
  std::vector<Object*> stack{root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o != root)
      if (Canvas* c = o->get_component<Canvas>(); c && c->enabled() && c->override_sorting) continue;
    out.push_back(o);
    const auto& kids = o->transform().children();
    // Pushed in reverse so the first sibling is popped first: a root with children A (holding A1)
    // and B yields root, A, A1, B. Checking active_self() is enough, since the subtree of an
    // inactive object is never entered.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      Object* k = (*it)->object();
      if (!k->destroy_pending() && k->active_self()) stack.push_back(k);
    }
  }
  return out;
}

// Lays out first, because the input phase and the hit tester call this outside the pointer phase's
// own layout. Graphics that are disabled or not raycast targets are passed over, and the search
// goes on beneath them.
Object* ui_raycast(Vec2 px) {
  layout_all();
  for (Canvas* c : canvases_in_pointer_order()) {
    const auto order = canvas_draw_order(*c);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Object* o = *it;
      if (!o->has_rect()) continue;
      Graphic* g = o->get_component<Graphic>();
      if (!g || !g->enabled() || !g->raycast_target) continue;
      Vec2 q[4];
      if (screen_corners(*o, q) && inside_quad(q, px)) return o;
    }
  }
  return nullptr;
}

void UiModule::init(const ModuleContext&) {
  // Camera and world canvases are drawn among their camera's renderers, each as one unit.
  set_draw_unit_source("ui", [](const Camera& cam, std::vector<DrawUnit>& out) {
    World* w = World::current();
    if (!w) return;
    for (Canvas* c : w->find_all_cached<Canvas>()) {
      if (!c->enabled() || !c->is_sort_unit()) continue;
      const CanvasMode m = c->effective_mode();
      if (m == CanvasMode::Overlay) continue;
      if (m == CanvasMode::Camera && c->root_canvas()->world_camera() != &cam) continue;
      // The same distance rule as in canvases_in_pointer_order(); if the two differ, a press can
      // go to a canvas drawn behind another.
      const float dist = m == CanvasMode::Camera ? c->root_canvas()->plane_distance
                                                 : cam.distance_to(c->transform().position());
      out.push_back({c, c->sorting_layer, c->sorting_order, dist});
    }
  });
  ps() = PointerState{};
  set_selected_element(nullptr);
  Input& in = Input::get();
  in.screen_point_providers.push_back([](Object& o) -> std::optional<Vec2> {
    if (!o.has_rect() || !canvas_of(o)) return std::nullopt;
    return screen_center(o);
  });
  auto previous = in.hit_tester;
  // The UI is asked first, and the tester installed earlier gets just the points where no UI
  // element was hit.
  in.hit_tester = [previous](Vec2 p) -> Object* {
    if (Object* o = ui_raycast(p)) return o;
    return previous ? previous(p) : nullptr;
  };
}

void UiModule::shutdown() {
  clear_draw_unit_source("ui");
  ps() = PointerState{};
  // Ends an edit in progress too, so an input field's end-edit callbacks can run during shutdown.
  set_selected_element(nullptr);
}

// A press on a blocking subtree is the UI's: the world's view never sees it.
static void take_blocked_press(Input& in) {
  if (!in.ui_pressed()) return;
  Object* hit = ui_raycast(in.press_position());
  if (!hit) return;
  // The walk starts at the hit itself, so a blocker on that element counts. A blocked element
  // lying under an unblocked raycast target does not take the press.
  for (Object* a = hit; a; a = a->parent_object())
    if (auto* b = a->get_component<WorldPointerBlocker>(); b && b->enabled()) return in.take_gesture();
}

void UiModule::phase(Phase p) {
  if (p != Phase::Input && p != Phase::Pointer) return;
  World* w = World::current();
  if (!w) return;
  Input& in = Input::get();
  if (p == Phase::Input) return take_blocked_press(in);
  layout_all();
  PointerState& s = ps();
  const Vec2 pos = in.position();
  std::vector<ScrollView*> scrolls = w->find_all_cached<ScrollView>();

  if (in.ui_pressed()) {
    const Vec2 at = in.press_position();
    Object* hit = ui_raycast(at);
    s = PointerState{};
    s.active = true;
    s.pressed = handle_of(hit);
    s.press_px = at;
    UiPointerEvent ev{at, at, hit};
    Component* owner = nullptr;
    if (hit) {
      // Both targets are fixed before the down handler runs, as that handler may change the
      // hierarchy. They can differ: over a Button inside an EventTrigger with up entries, the
      // click goes to the button and the up to the trigger.
      if (bubble(hit, [](UiPointerHandler& h) { return h.handles_ui_up(); }, &owner)) s.up_target = handle_of(owner);
      if (bubble(hit, [](UiPointerHandler& h) { return h.handles_ui_click(); }, &owner)) s.click_target = handle_of(owner);
    }
    Selectable* sel = hit ? hit->get_component_in_parent<Selectable>() : nullptr;
    // Done before the down handler, so a focused field reports its final text before the new press
    // takes effect.
    if (!sel) set_selected_element(nullptr);
    if (hit)
      if (UiPointerHandler* h = bubble(hit, [](UiPointerHandler& x) { return x.handles_ui_down(); }, &owner))
        h->on_ui_pointer_down(ev);
    for (ScrollView* sv : scrolls) {
      if (!sv->is_active_and_enabled()) continue;
      Object* vp = sv->viewport_object();
      Vec2 q[4];
      const bool over = vp->has_rect() && screen_corners(*vp, q) && inside_quad(q, at);
      const bool ours = hit && hit->transform().is_child_of(&sv->transform());
      // A view takes presses on its own subtree, or inside its viewport when no UI element was
      // hit; an unrelated element covering the viewport keeps the press. With nested views, each
      // one containing the hit gets it.
      if (ours || (over && !hit)) sv->pointer_pressed(at);
    }
  }
  // Includes the release frame, so the last movement is applied before pointer_released() clears
  // the drag below.
  if (in.ui_pointer_down() || in.ui_released())
    for (ScrollView* sv : scrolls)
      if (sv->press_pending()) sv->pointer_moved(pos);
  if (in.ui_released() && s.active) {
    const Vec2 at = in.release_position();
    s.active = false;
    UiPointerEvent ev{at, s.press_px, s.pressed.get()};
    if (UiPointerHandler* h = handler_of(s.up_target.get())) h->on_ui_pointer_up(ev);
    if (Component* ct = s.click_target.get()) {
      // Cast again after the up handler, which may have moved things. The click needs the release
      // over the click target's subtree; sliding off a button before letting go cancels it.
      Object* over = ui_raycast(at);
      if (over && over->transform().is_child_of(&ct->transform()))
        if (UiPointerHandler* h = handler_of(ct)) h->on_ui_pointer_click(ev);
    }
    for (ScrollView* sv : scrolls) sv->pointer_released();
  }
  // Runs last, so a field focused by this frame's press already gets this frame's text, and one
  // that just lost focus gets none.
  if (auto* field = dynamic_cast<InputField*>(selected_element()); field && field->is_focused())
    field->process_typing(in.text(), in.key_down("backspace"), in.key_down("return") || in.key_down("enter"));
}

}  // namespace eng
