/*
 * Turns a JSON clip description into tracks and events, then applies them to an object tree.
 * wrap() folds an unwrapped running time into clip time for sample(), while fire_events() takes
 * the unwrapped times so it can tell one loop round from the next. sample() finds each track's
 * object by path and writes through the shared anim_properties() table, or through a component's
 * describe() for "field" tracks. Parsing sorts string keys and events once, and playback relies on
 * that order. A clip keeps no playback state, so one clip can drive several objects.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/ui/graphics.h"

namespace eng {

namespace {

// Seconds of slack for event times, which are stored as float but compared as double. It is added
// at both ends of the interval, so an event just past one step's end fires in that step and not
// again in the next.
constexpr double kTol = 1e-6;

// Walks one child name per turn: "A/B" looks up "A", moves start to 2, looks up "B" and stops as
// no slash is left. A missing child ends the walk with null.
Object* descendant(Object& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = &root.transform();
  size_t start = 0;
  while (t && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    t = t->find_child(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return t ? t->object() : nullptr;
}

void set_axis(Vec3& v, char axis, float x) {
  if (axis == 'x') v.x = x;
  else if (axis == 'y') v.y = x;
  else v.z = x;
}

// Null succeeds and leaves the argument at its default. The integer test must come before the
// general number test, which accepts integers too; an integer also fills the float member. Arrays
// and objects are refused.
bool read_arg(const nlohmann::json& j, MethodArg& a) {
  if (j.is_null()) return true;
  if (j.is_boolean()) { a.kind = ArgKind::Bool; a.b = j.get<bool>(); return true; }
  if (j.is_number_integer()) { a.kind = ArgKind::Int; a.i = j.get<int>(); a.f = static_cast<float>(a.i); return true; }
  if (j.is_number()) { a.kind = ArgKind::Float; a.f = j.get<float>(); return true; }
  if (j.is_string()) { a.kind = ArgKind::String; a.s = j.get<std::string>(); return true; }
  return false;
}

}  // namespace

AnimProperties& anim_properties() {
  static AnimProperties p;
  // The static's initialiser fills the table once, on the first call. It writes to p directly,
  // because calling anim_properties() from inside it would re-enter an initialisation still in
  // progress. A later add under the same name replaces the built-in writer.
  static bool init = [] {
    auto pos = [](char axis) {
      return [axis](Object& o, float v) {
        Vec3 lp = o.transform().local_position();
        set_axis(lp, axis, v);
        o.transform().set_local_position(lp);
      };
    };
    auto scl = [](char axis) {
      return [axis](Object& o, float v) {
        Vec3 s = o.transform().local_scale();
        set_axis(s, axis, v);
        o.transform().set_local_scale(s);
      };
    };
    for (char a : {'x', 'y', 'z'}) {
      p.add_float(std::string("position.") + a, pos(a));
      p.add_float(std::string("scale.") + a, scl(a));
    }
    p.add_float("rotation.z", [](Object& o, float v) {
      Vec3 e = o.transform().local_euler_angles();
      e.z = v;
      o.transform().set_local_euler_angles(e);
    });
    p.add_float("active", [](Object& o, float v) { o.set_active(v >= 0.5f); });
    auto sprite_channel = [](int ch) {
      return [ch](Object& o, float v) {
        // Indexes from r, so the colour's r, g, b and a must stay consecutive floats in that
        // order.
        if (auto* s = o.get_component<SpriteRenderer>()) (&s->color.r)[ch] = v;
      };
    };
    const char* names[] = {"r", "g", "b", "a"};
    for (int ch = 0; ch < 4; ++ch) p.add_float(std::string("sprite.color.") + names[ch], sprite_channel(ch));
    p.add_float("sprite.alpha", sprite_channel(3));
    p.add_float("image.alpha", [](Object& o, float v) {
      if (auto* g = o.get_component<Graphic>()) g->set_alpha(v);
    });
    p.add_string("sprite", [](Object& o, const std::string& path) {
      auto* s = o.get_component<SpriteRenderer>();
      if (!s) return;
      // The path comparison keeps a clip sampled every frame from loading the sprite it already
      // shows.
      if (path.empty()) s->sprite = nullptr;
      else if (!s->sprite || s->sprite->path() != path) s->sprite = resources().load<Sprite>(path);
    });
    return true;
  }();
  (void)init;
  return p;
}

const AnimProperties::FloatWriter* AnimProperties::find_float(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? nullptr : &it->second;
}
const AnimProperties::StringWriter* AnimProperties::find_string(const std::string& n) const {
  auto it = strings_.find(n);
  return it == strings_.end() ? nullptr : &it->second;
}

std::shared_ptr<AnimationClip> AnimationClip::from_doc(const std::string& name, const nlohmann::json& doc) {
  std::string err;
  // from_json() sets the error on each path that returns null, and the cast passes null through,
  // so the log line has a reason to give.
  auto r = std::dynamic_pointer_cast<AnimationClip>(from_json(doc, err));
  if (!r) {
    log_error("Animation clip " + name + ": " + err);
    return nullptr;
  }
  r->name_ = name;
  return r;
}

std::shared_ptr<Resource> AnimationClip::from_json(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object() || !doc.contains("length") || !doc["length"].is_number()) {
    error = "an animation clip needs a \"length\" in seconds";
    return nullptr;
  }
  auto c = std::make_shared<AnimationClip>();
  // A negative length becomes 0, which wrap() and fire_events() handle apart to avoid dividing by
  // it.
  c->length_ = std::max(0.0f, doc["length"].get<float>());
  c->loop_ = doc.value("loop", false);
  FieldBinder fb(FieldBinder::Mode::Read, nullptr, nullptr, nullptr);
  if (doc.contains("curves")) {
    if (!doc["curves"].is_array()) {
      error = "\"curves\" must be an array";
      return nullptr;
    }
    int i = 0;
    for (const auto& cj : doc["curves"]) {
      Track t;
      if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string()) {
        error = "curve " + std::to_string(i) + " needs a \"property\"";
        return nullptr;
      }
      t.path = cj.value("path", std::string());
      t.property = cj["property"].get<std::string>();
      t.component = cj.value("component", std::string());
      t.field = cj.value("field", std::string());
      // "curve" wins when a track has both forms; "keys" alone makes a string track.
      if (cj.contains("curve")) {
        if (!FieldIO<AnimationCurve>::read(cj["curve"], t.curve, fb)) {
          error = "curve " + std::to_string(i) + " has bad keys";
          return nullptr;
        }
      } else if (cj.contains("keys") && cj["keys"].is_array()) {
        t.is_string = true;
        for (const auto& k : cj["keys"]) {
          if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string()) {
            error = "curve " + std::to_string(i) + " has bad keys";
            return nullptr;
          }
          t.strings.emplace_back(k[0].get<float>(), k[1].get<std::string>());
        }
        // sample() takes the last key that is not after the clip time, so keys must be in time
        // order. Being stable, the sort lets the later listed of two keys at one time win.
        std::stable_sort(t.strings.begin(), t.strings.end(), [](auto& a, auto& b) { return a.first < b.first; });
      } else {
        error = "curve " + std::to_string(i) + " needs \"curve\" or \"keys\"";
        return nullptr;
      }
      c->tracks_.push_back(std::move(t));
      ++i;
    }
  }
  if (doc.contains("events")) {
    if (!doc["events"].is_array()) {
      error = "\"events\" must be an array";
      return nullptr;
    }
    for (const auto& ej : doc["events"]) {
      ClipEvent e;
      if (!ej.is_object() || !ej.contains("method") || !ej["method"].is_string() || !ej.contains("time") ||
          !ej["time"].is_number()) {
        error = "an event needs \"time\" and \"method\"";
        return nullptr;
      }
      e.time = ej["time"].get<float>();
      e.method = ej["method"].get<std::string>();
      if (ej.contains("arg") && !read_arg(ej["arg"], e.arg)) {
        error = "event " + e.method + " has an argument of an unsupported kind";
        return nullptr;
      }
      c->events_.push_back(std::move(e));
    }
    // Events at the same time keep their order in the descriptor, and fire in it.
    std::stable_sort(c->events_.begin(), c->events_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  return c;
}

// Only from_doc() sets name_; other clips go by the last part of their resource path, so
// "a/b/walk" gives "walk".
std::string AnimationClip::name() const {
  if (!name_.empty()) return name_;
  const auto slash = path().find_last_of('/');
  return slash == std::string::npos ? path() : path().substr(slash + 1);
}

// With length 2, a running time of 5 gives 1 when looping and 2 when not. A looping clip at
// exactly its length is back at 0, so its end pose is not sampled there. Negative looping times
// count back from the end: -0.5 gives 1.5.
float AnimationClip::wrap(double running, bool loop) const {
  if (length_ <= 0) return 0.0f;
  if (!loop) return static_cast<float>(std::min<double>(running, length_));
  double t = std::fmod(running, static_cast<double>(length_));
  if (t < 0) t += length_;
  return static_cast<float>(t);
}

void AnimationClip::sample(Object& root, float t) const {
  for (const Track& tr : tracks_) {
    Object* o = descendant(root, tr.path);
    if (!o) {
      log().write_once("anim.path." + path() + name_ + "." + tr.path, LogLevel::warning,
                       "Animated path not found: " + tr.path, root.path());
      continue;
    }
    if (tr.is_string) {
      const auto* w = anim_properties().find_string(tr.property);
      if (!w) {
        log().write_once("anim.prop." + tr.property, LogLevel::warning, "Unknown animated property: " + tr.property, root.path());
        continue;
      }
      // Before the first key v stays null and nothing is written, so the object keeps what it had.
      const std::string* v = nullptr;
      for (auto& [kt, kv] : tr.strings)
        if (kt <= t + 1e-6f) v = &kv;
      if (v) (*w)(*o, *v);
      continue;
    }
    const float v = tr.curve.evaluate(t);
    if (tr.property == "field") {
      Component* target = nullptr;
      // Only the first live component with exactly this class name is written, even if the object
      // has several.
      for (auto& c : o->components())
        if (!c->destroy_pending() && c->class_info().name == tr.component) {
          target = c.get();
          break;
        }
      if (!target) {
        log().write_once("anim.comp." + tr.component + root.path(), LogLevel::warning,
                         "Animated component not found: " + tr.component, root.path());
        continue;
      }
      nlohmann::json j = nlohmann::json::object();
      // 3.0 goes in as the integer 3 and 0.5 stays a float. The bound keeps the value within
      // 32-bit range.
      if (v == std::floor(v) && std::fabs(v) < 2e9f) j[tr.field] = static_cast<int64_t>(v);
      else j[tr.field] = v;
      FieldBinder b(FieldBinder::Mode::Read, &j, nullptr, nullptr);
      target->describe(b);
      continue;
    }
    const auto* w = anim_properties().find_float(tr.property);
    if (!w) {
      log().write_once("anim.prop." + tr.property, LogLevel::warning, "Unknown animated property: " + tr.property, root.path());
      continue;
    }
    (*w)(*o, v);
  }
}

bool call_on_object(Object& o, const std::string& method, const MethodArg& arg) {
  bool any = false;
  // Over a snapshot: a called method may add components.
  std::vector<Handle<Component>> comps;
  // Handles rather than pointers, so a component destroyed by an earlier call is skipped.
  for (auto& c : o.components()) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.get();
    if (!c || !c->class_info().find_method(method)) continue;
    any = true;
    c->call_method(method, arg);
  }
  return any;
}

void AnimationClip::fire_events(Object& root, double prev, double cur, bool loop, bool first) const {
  if (events_.empty() || cur < prev) return;
  const Handle<Object> keep(&root);
  const double len = length_;
  // Returns false only when an earlier event destroyed the root, which ends both loops below; an
  // event without a receiver still returns true.
  auto fire = [&](const ClipEvent& e) {
    if (!keep.get()) return false;
    if (!call_on_object(root, e.method, e.arg))
      log().write_once("anim.event." + root.path() + "." + e.method, LogLevel::warning,
                       "Animation event " + e.method + " has no receiver", root.path());
    return true;
  };
  auto in_range = [&](double t) { return (first ? t + kTol >= prev : t > prev + kTol) && t <= cur + kTol; };
  if (!loop || len <= 0) {
    for (const auto& e : events_)
      if (in_range(e.time) && !fire(e)) return;
    return;
  }
  // Tries each event once per loop round the interval touches. With length 1, prev 0.9 and cur
  // 2.1, rounds 0 to 2 put an event at 0.5 on 0.5, 1.5 and 2.5, and only 1.5 is inside. Going
  // round by round keeps time order across the wrap: an event at the clip's end fires before one
  // at its start.
  const int64_t k0 = static_cast<int64_t>(std::floor(prev / len));
  const int64_t k1 = static_cast<int64_t>(std::floor((cur + kTol) / len));
  for (int64_t k = k0; k <= k1; ++k)
    for (const auto& e : events_) {
      if (in_range(e.time + len * static_cast<double>(k)) && !fire(e)) return;
    }
}

}  // namespace eng
