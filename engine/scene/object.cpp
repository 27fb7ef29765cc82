/*
 * Keeps the object tree's transforms, active state and component attachment consistent, and counts
 * changes so that readers can tell when a cached answer is stale. Local values are stored; world
 * values are computed on demand by walking the parent chain. Transform writes end in touch(),
 * which stamps the transform and may queue its object's rect for take_written_rects(). Parenting
 * and activation changes go through hierarchy_changed(), which outdates every cached active state
 * at once, and then tell the current World which subtree became active or inactive. That epoch
 * must move before the active state is asked for again.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace eng {

static uint64_t g_stamp = 1;
static uint64_t g_layout_version = 1;
// A depth rather than a flag, so QuietLayoutWrites scopes can nest: rect queueing resumes only
// when the outermost one ends.
static int g_quiet_layout = 0;
static uint64_t g_hierarchy_epoch = 1;

static size_t g_hook_components = 0;
size_t& detail::contact_hook_component_count() { return g_hook_components; }
size_t components_with_contact_hooks() { return g_hook_components; }

static std::vector<Handle<Object>> g_written_rects;

// Transform stamps come from the same counter, so it also stands for the latest transform write.
uint64_t pose_edit_version() { return g_stamp; }
uint64_t rect_layout_version() { return g_layout_version; }
void rect_layout_changed() { ++g_layout_version; }

// Hands over the queued rects and leaves the queue empty. Clearing each queued flag lets a later
// write queue that object again; handles whose object is gone stay in the result, so callers must
// check them.
std::vector<Handle<Object>> take_written_rects() {
  std::vector<Handle<Object>> out;
  out.swap(g_written_rects);
  for (const Handle<Object>& h : out)
    if (Object* o = h.get_existing()) o->rect_cache().queued = false;
  return out;
}

// The queued flag keeps an object in the list once, however many writes happen between two takes.
void Object::rect_written() {
  if (rect_cache_.queued) return;
  rect_cache_.queued = true;
  g_written_rects.push_back(Handle<Object>(this));
}

QuietLayoutWrites::QuietLayoutWrites() { ++g_quiet_layout; }
QuietLayoutWrites::~QuietLayoutWrites() { --g_quiet_layout; }

void Object::hierarchy_changed() {
  ++g_hierarchy_epoch;
  ++g_layout_version;
}

// ---- Transform ----

void Transform::touch() {
  // The stamp moves even inside a quiet scope; only the rect queueing below is held back.
  stamp_ = ++g_stamp;
  if (object_->rect_ && g_quiet_layout == 0) object_->rect_written();
}

Transform* Transform::child(int i) const {
  return (i >= 0 && i < child_count()) ? children_[static_cast<size_t>(i)] : nullptr;
}

// Looks at direct children only and returns the first match. Children awaiting destruction are
// skipped, so a replacement with the same name is found at once.
Transform* Transform::find_child(const std::string& name) const {
  for (Transform* c : children_)
    if (!c->object()->destroy_pending() && c->object()->name() == name) return c;
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// For a root, the position in whichever of the world's two root lists holds it. 0 also stands for
// "not found" and "no world".
int Transform::sibling_index() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
  }
  World* w = World::current();
  if (!w) return 0;
  for (const auto* roots : {&w->scene_roots(), &w->persistent_roots()}) {
    auto it = std::find(roots->begin(), roots->end(), object_);
    if (it != roots->end()) return static_cast<int>(it - roots->begin());
  }
  return 0;
}

void Transform::set_sibling_index(int i) {
  if (World* w = World::current()) w->structure_changed();
  std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) return;  // top-level order is creation order
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // Clamped after the erase, so the index counts the other siblings: moving A to 2 in [A, B, C]
  // leaves [B, C], and inserting at 2 gives [B, C, A].
  i = std::clamp(i, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + i, this);
  touch();
}

bool Transform::is_child_of(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Divides per axis, giving 0 for an axis with zero scale, so no infinity or NaN from a flattened
// parent spreads into local values.
static Vec3 safe_div(Vec3 a, Vec3 b) {
  return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

void Transform::set_parent(Transform* p, bool keep_world) {
  if (p == parent_) return;
  // No cycles: p is neither this transform nor below it (nothing is below one without children).
  if (p && (p == this || (!children_.empty() && p->is_child_of(this)))) return;
  if (World* w0 = World::current()) w0->structure_changed();
  // World values cost a walk up the chain: only taken when kept.
  const Vec3 wp = keep_world ? position() : Vec3{};
  const Quat wr = keep_world ? rotation() : Quat::identity();
  const Vec3 ws = keep_world ? lossy_scale() : Vec3{1, 1, 1};
  World* w = World::current();
  const bool was_root = parent_ == nullptr;
  // Taken before any link changes, to be compared with the state after the move.
  const bool was_active = object_->active_in_hierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (w && object_->attached_) {
    w->detach_root(object_);
  }
  parent_ = p;
  if (p) {
    p->children_.push_back(this);
    object_->attached_ = p->object_->attached_;
  } else if (w && (object_->attached_ || !was_root)) {
    object_->persistent_ = false;
    w->attach_root(object_);
  }
  // Has to precede the active_in_hierarchy() call below, which would otherwise return the answer
  // cached for the old parent.
  Object::hierarchy_changed();
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    // World scale 6 under a parent of scale 2 is stored as 3. This writes the field directly, so
    // the touch() below is what stamps it.
    local_scale_ = p ? safe_div(ws, p->lossy_scale()) : ws;
  }
  touch();
  if (w) {
    const bool now_active = object_->active_in_hierarchy();
    if (!was_active && now_active) w->activate_subtree(object_);
    else if (was_active && !now_active) w->deactivate_subtree(object_);
  }
}

// World values walk the parent chain in loops, never by recursion as deep as the hierarchy.
// Values composed from the root down visit the chain root first, so they round as before.
namespace {
// Calls f on each transform from the root down to t. Chains of up to 32 stay on the stack; the
// 33rd ancestor copies those 32 into the vector, which then holds the whole chain.
template <class F>
void root_first(const Transform* t, F&& f) {
  const Transform* small[32];
  std::vector<const Transform*> big;
  size_t n = 0;
  for (const Transform* a = t; a; a = a->parent()) {
    if (n < 32) small[n] = a;
    else {
      if (big.empty()) big.assign(small, small + 32);
      big.push_back(a);
    }
    ++n;
  }
  if (n <= 32) {
    for (size_t i = n; i-- > 0;) f(*small[i]);
  } else {
    for (size_t i = n; i-- > 0;) f(*big[i]);
  }
}
}  // namespace

Vec3 Transform::transform_point(Vec3 p) const {
  for (const Transform* t = this; t; t = t->parent_) p = t->local_position_ + t->local_rotation_ * scale(t->local_scale_, p);
  return p;
}

Vec3 Transform::inverse_transform_point(Vec3 w) const {
  Vec3 q = w;
  // Undoes the outermost transform first, the reverse of transform_point(): subtract the position,
  // unrotate, then unscale at each level.
  root_first(this, [&](const Transform& t) { q = safe_div(t.local_rotation_.inverse() * (q - t.local_position_), t.local_scale_); });
  return q;
}

Vec3 Transform::transform_vector(Vec3 v) const {
  for (const Transform* t = this; t; t = t->parent_) v = t->local_rotation_ * scale(t->local_scale_, v);
  return v;
}


void Transform::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  touch();
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  Quat q;
  // The root's rotation is taken as stored; only the products below it are normalized.
  bool root = true;
  root_first(this, [&](const Transform& t) {
    q = root ? t.local_rotation_ : (q * t.local_rotation_).normalized();
    root = false;
  });
  return q;
}

void Transform::set_rotation(Quat q) {
  // Solves parent * local = q for the local rotation.
  local_rotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  touch();
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
  if (!parent_) return local_scale_;
  Vec3 s;
  bool root = true;
  root_first(this, [&](const Transform& t) {
    s = root ? t.local_scale_ : scale(s, t.local_scale_);
    root = false;
  });
  return s;
}

void Transform::translate(Vec3 d, bool world_space) {
  if (world_space) set_position(position() + d);
  else set_position(position() + transform_direction(d));
}

void Transform::rotate(Vec3 e, bool world_space) {
  const Quat q = Quat::euler(e);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (world_space) set_rotation(q * rotation());
  else set_local_rotation(local_rotation_ * q);
}

void Transform::look_at(Vec3 target, Vec3 up) {
  const Vec3 f = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
  if (f.sqr_magnitude() < 1e-12f) return;
  set_rotation(Quat::look_rotation(f, up));
}

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)), transform_(this) { set_type_tag(static_type_tag()); }

Object::~Object() = default;

void Object::set_layer(int l) {
  layer_ = clamp(l, 0, 31);
  ++g_stamp;  // a collider's filter follows its layer
}

bool Object::active_in_hierarchy() const { return attached_ && ancestors_active(); }

// Every object on the chain is active itself. Walks up only to the nearest object whose answer is
// still current and fills in the rest on the way down, so a whole hierarchy costs linear time.
bool Object::ancestors_active() const {
  if (active_epoch_ == g_hierarchy_epoch) return active_chain_;
  const Transform* pt = transform_.parent_;
  if (!pt || pt->object_->active_epoch_ == g_hierarchy_epoch) {
    active_chain_ = active_self_ && (!pt || pt->object_->active_chain_);
    active_epoch_ = g_hierarchy_epoch;
    return active_chain_;
  }
  // For active A over inactive B over C, the path is C, B, A; the reverse pass stores true for A,
  // then false for B and C.
  std::vector<const Object*> path;
  bool above = true;
  for (const Object* o = this; o; o = o->transform_.parent_ ? o->transform_.parent_->object_ : nullptr) {
    if (o->active_epoch_ == g_hierarchy_epoch) {
      above = o->active_chain_;
      break;
    }
    path.push_back(o);
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    above = above && (*it)->active_self_;
    (*it)->active_chain_ = above;
    (*it)->active_epoch_ = g_hierarchy_epoch;
  }
  return above;
}

uint8_t Object::contact_hooks() const {
  // Both keys are needed: a removal changes the size, while a removal followed by an add restores
  // the size but raises the add count.
  if (hooks_adds_ != component_adds_ || hooks_size_ != components_.size()) {
    uint8_t m = 0;
    for (const auto& c : components_) m |= c->class_info().contact_hooks;
    hooks_ = m;
    hooks_adds_ = component_adds_;
    hooks_size_ = components_.size();
  }
  return hooks_;
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool Object::persistent() const {
  const Transform* t = &transform_;
  while (t->parent_) t = t->parent_;
  return t->object_->persistent_;
}

Object* Object::parent_object() const { return transform_.parent_ ? transform_.parent_->object_ : nullptr; }

std::string Object::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->object_->name_ + "/" + p;
  return p;
}

void Object::set_active(bool a) {
  if (a == active_self_) return;
  // Under an inactive ancestor both answers are false, so the flag changes without any world call.
  const bool was = active_in_hierarchy();
  active_self_ = a;
  hierarchy_changed();
  const bool now = active_in_hierarchy();
  World* w = World::current();
  if (!w || destroy_pending_) return;
  if (!was && now) w->activate_subtree(this);
  else if (was && !now) w->deactivate_subtree(this);
}

Component* Object::attach_component(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  // Made and joining its object: its class is known now.
  raw->set_type_tag(raw->class_info().tag);
  // The per-component flag keeps a component from being counted twice in the global total.
  if (!raw->counted_hooks_ && raw->class_info().contact_hooks != 0) {
    raw->counted_hooks_ = true;
    ++g_hook_components;
  }
  components_.push_back(std::move(c));
  ++component_adds_;
  if (World* w = World::current()) w->on_component_added(raw);
  return raw;
}

}  // namespace eng
