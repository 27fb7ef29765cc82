// Tweens: values driven from a start to an end over a duration, run in the Tweens phase.
//
//   tweens().move(t, {10, 0, 0}, 1.0f).ease(Ease::Linear).delay(0.2f).on_complete([] { ... });
//
// Rules (our choices, each pinned by a test: details the games depend on without stating them):
// - Timing: a tween's elapsed time is the scaled dt summed over the frames after its creation
//   frame while it is not paused (without pauses: the game-clock difference). One created before the
//   tween phase is first visited in the tween phase of its creation frame with elapsed 0; one created
//   during or after the phase (in a callback, a late step, or between frames) is first visited in the
//   next frame with elapsed = that frame's dt. It starts at the first visit with elapsed >= delay: the start value is
//   read then, on-start fires once (also with loops), and progress = (elapsed - delay) / duration.
//   A duration <= 0 completes at its start, so a chain of such tweens from callbacks advances one
//   leg per frame (never an unbounded loop inside the phase).
// - Creation order: every live tween is updated once per frame in creation order, so of two tweens on
//   one property the later-created one wins each frame. No tween stops another by itself.
// - Loops: count (-1 endless), restart or yoyo; leftover time carries into the next loop; on-complete
//   fires after the last loop, with the value of the last loop's end (a yoyo with an even count ends
//   at the start value).
// - Killing does not complete unless asked: with complete = true the end value is applied and
//   on-complete fires once (a tween not yet started reads its start value first, without on-start).
// - Scopes: `Scene` means tweens whose target lies in the active scene (not a persistent object);
//   tweens without a target count as scene tweens. `Everything` means all tweens. A tween whose
//   callbacks use an object should name it with target(), so that it ends with that object.
// - A tween whose target (object, transform or component) is destroyed (destroy-pending) ends
//   silently: no further writes and no callbacks. Tweens keep running on inactive targets.
// - Paused tweens do not accumulate elapsed time. Tweens run on scaled time.
// - Killing, pausing or creating tweens from inside tween callbacks is safe: kills are marks swept
//   after the phase, new tweens join after the phase.
// - Eased progress may leave [0, 1] only for back easings; rotations (shortest way) and paths clamp it.
// - Shake: N = max(2, floor(vibrato x D)) straight segments of D/N each; segment k goes to
//   start + dir_k (x) S x a_k with a_k = 1 - k/N when fading (1 otherwise); dir_k is a unit vector in
//   the xy plane turned from the opposite of dir_{k-1} by a random angle in [-R, R] degrees (the first
//   direction random, from the random service); its z component repeats its x component so that a
//   strength on z alone (a 2D rotation shake) swings too; the last segment returns exactly to the
//   start; a scalar strength s means (s, s, 0) for position and (s, s, s) for scale and rotation;
//   snapping rounds positions to whole units. Rotation shakes and punches add Euler degrees.
// - Punch: N = max(2, floor(vibrato x D)) segments; segment 0 goes to start + P, segment k
//   (0 < k < N - 1) to start + P x E x (-1)^k x (N - k)/N, the last to the start.
// - Jump: x and z = lerp(start, end, e(t)); y = lerp(start.y, end.y, e(t)) + H x 4u(1 - u) with
//   u = frac(t x count) (raw time t), the arc term 0 at t = 1.
// - Path: the transform moves from its position through the waypoints along straight segments at
//   constant speed over the total length. A first waypoint equal to the start is merged with it.
//   on-waypoint(0) fires when the tween starts, on-waypoint(i) when waypoint i is reached (i >= 1).
// - Routines await a tween's end: `co_await tween;` resumes once the tween completed or was killed
//   (or ended with its target), right after the tween phase (see engine/routine/routine.h).
// - Body moves (engine/physics/body_tween.h): the value is handed to the object's rigid body
//   move_position so the body arrives at the next step with contacts reported; without a body it
//   falls back to the transform (logged once per object). A transform tween on an
//   object with a dynamic body writes the transform, which teleports the body (the physics rule).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace eng {

class Transform;
class Object;
struct TweenRecord;

ENG_ENUM(LoopType, Restart, Yoyo)
enum class TweenScope { Scene, Everything };

// A handle to a tween (stays valid to hold after the tween ended; calls then do nothing).
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t serial) : serial_(serial) {}
  uint64_t serial() const { return serial_; }
  bool alive() const;
  bool started() const;
  bool paused() const;

  // ---- options (builder style) ----
  Tween& ease(Ease e);
  Tween& delay(float seconds);
  Tween& loops(int count, LoopType type = LoopType::Restart);
  Tween& id(std::string id);
  // The object the tween belongs to for kill_target, pause_target and the scopes (default: the
  // object of what it drives); also ends the tween when destroyed.
  Tween& target(const Trackable* t);
  Tween& relative(bool r = true);
  // Rotation: interpolate Euler angles numerically (turns beyond 360 degrees) instead of the shortest way.
  Tween& full_turns(bool f = true);
  Tween& on_start(std::function<void()> fn);
  Tween& on_complete(std::function<void()> fn);
  Tween& on_waypoint(std::function<void(int)> fn);

  void kill(bool complete = false) const;
  void pause() const;
  void resume() const;

 private:
  TweenRecord* rec() const;
  uint64_t serial_ = 0;
};

// A property kind: how tweens read and write one property of a class. The module that owns the
// class declares its kinds beside it (sprites and cameras in engine/render/render_tweens.h, UI
// graphics and rectangles in engine/ui/ui_tweens.h, audio volume in engine/audio/audio_tweens.h,
// rigid-body moves in engine/physics/body_tween.h); the timing core knows none of them. V is float,
// Vec2, Vec3 or Color, interpolated per component. `usable` (optional) refuses a target: it logs
// why, and the tween is empty.
template <class T, class V>
struct TweenProperty {
  V (*get)(T&);
  void (*set)(T&, V);
  bool (*usable)(T&) = nullptr;
};

namespace tween_detail {
inline Vec4 pack(float v) { return {v, 0, 0, 0}; }
inline Vec4 pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
inline Vec4 pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
inline Vec4 pack(Color c) { return {c.r, c.g, c.b, c.a}; }
template <class V>
V unpack(Vec4 v) {
  if constexpr (std::is_same_v<V, float>) return v.x;
  else if constexpr (std::is_same_v<V, Vec2>) return Vec2{v.x, v.y};
  else if constexpr (std::is_same_v<V, Vec3>) return Vec3{v.x, v.y, v.z};
  else return Color{v.x, v.y, v.z, v.w};
}
}  // namespace tween_detail

// What a tween drives: start() reads the start value; apply(t, e) writes the value at raw time t and
// eased progress e of one loop (t = e = 1 is the end, both 0 the start).
struct TweenDriver {
  std::function<void(TweenRecord&)> start;
  std::function<void(TweenRecord&, float t, float e)> apply;
};

struct TweenRecord {
  uint64_t serial = 0;
  Handle<Trackable> driven;  // what is written (transform, component, object), or null
  bool has_driven = false;
  Handle<Object> owner;      // the object the tween belongs to
  bool has_owner = false;
  TweenDriver driver;
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  std::string id;
  bool relative = false;
  bool full_turns = false;
  std::function<void()> on_start, on_complete;
  std::function<void(int)> on_waypoint;
  double elapsed = 0;
  bool visited = false;
  bool started = false;
  bool paused = false;
  bool dead = false;
  // Working values of the drivers.
  Vec3 from{}, to{};
  Vec4 from4{}, to4{};
  std::vector<Vec3> points;
  int last_waypoint = 0;
  int axis = -1;  // -1 all, else 0..2
};

class TweenManager {
 public:
  // ---- kinds ----
  Tween move(Transform& t, Vec3 to, float duration);          // world position
  Tween move_local(Transform& t, Vec3 to, float duration);
  Tween move_x(Transform& t, float to, float duration) { return move_axis(t, 0, to, duration, false); }
  Tween move_y(Transform& t, float to, float duration) { return move_axis(t, 1, to, duration, false); }
  Tween move_z(Transform& t, float to, float duration) { return move_axis(t, 2, to, duration, false); }
  Tween move_local_x(Transform& t, float to, float duration) { return move_axis(t, 0, to, duration, true); }
  Tween move_local_y(Transform& t, float to, float duration) { return move_axis(t, 1, to, duration, true); }
  Tween move_local_z(Transform& t, float to, float duration) { return move_axis(t, 2, to, duration, true); }
  Tween move_axis(Transform& t, int axis, float to, float duration, bool local);
  Tween scale(Transform& t, Vec3 to, float duration);  // local scale
  Tween scale(Transform& t, float uniform, float duration) { return scale(t, Vec3{uniform, uniform, uniform}, duration); }
  Tween rotate(Transform& t, Vec3 euler, float duration);        // world Euler target
  Tween rotate_local(Transform& t, Vec3 euler, float duration);  // local Euler target
  Tween rotate_to(Transform& t, Quat q, float duration, bool local = false);
  // A float or colour through getter and setter; `target` is what it belongs to (may be null).
  Tween value(const Trackable* target, std::function<float()> get, std::function<void(float)> set, float to,
              float duration);
  Tween color(const Trackable* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration);
  // Alpha through an alpha getter and setter.
  Tween fade(const Trackable* target, std::function<float()> get_alpha, std::function<void(float)> set_alpha,
             float to, float duration) {
    return value(target, std::move(get_alpha), std::move(set_alpha), to, duration);
  }
  // A property kind of another module (see TweenProperty), e.g. to(image, kGraphicAlpha, 0, 0.4f).
  template <class T, class V>
  Tween to(std::type_identity_t<T>& target, const TweenProperty<T, V>& p, std::type_identity_t<V> to,
           float duration);
  Tween punch_position(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween punch_scale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween punch_rotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
  Tween shake_position(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fade_out = true);
  Tween shake_position(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fade_out = true) {
    return shake_position(t, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fade_out);
  }
  Tween shake_scale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fade_out = true);
  Tween shake_scale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fade_out = true) {
    return shake_scale(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, fade_out);
  }
  Tween shake_rotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  Tween shake_rotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                       bool fade_out = true) {
    return shake_rotation(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, fade_out);
  }
  Tween jump(Transform& t, Vec3 end, float height, int count, float duration);  // world position
  Tween path(Transform& t, std::vector<Vec3> waypoints, float duration);        // world positions
  // A custom driver (other modules add kinds this way).
  Tween custom(const Trackable* driven, TweenDriver d, float duration);

  // ---- kill and pause ----
  void kill(Tween t, bool complete = false);
  int kill_id(const std::string& id, bool complete = false);
  // Every tween whose target is the object or one of its components (or its transform).
  int kill_target(const Trackable* object_or_component, bool complete = false);
  int kill_all(TweenScope scope, bool complete = false);
  void pause_all(TweenScope scope);
  void resume_all(TweenScope scope);
  void pause_target(const Trackable* object_or_component);
  void resume_target(const Trackable* object_or_component);
  void pause_id(const std::string& id);
  void resume_id(const std::string& id);

  // ---- queries ----
  int count() const;  // live tweens
  int count_target(const Trackable* object_or_component) const;
  bool is_tweening(const Trackable* object_or_component) const { return count_target(object_or_component) > 0; }

  // The tween phase.
  void update(float dt);
  void clear();

  TweenRecord* find(uint64_t serial) const;

 private:
  Tween add(const Trackable* driven, float duration, TweenDriver d);
  Tween add_vec4(const Trackable* driven, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                 float duration);
  Tween vec3_tween(Transform& t, Vec3 to, float duration, TweenDriver d);
  void step(TweenRecord& r, float dt);
  void begin(TweenRecord& r);
  void write_at(TweenRecord& r, double local);
  void finish(TweenRecord& r);
  bool target_gone(const TweenRecord& r) const;
  bool in_scope(const TweenRecord& r, TweenScope s) const;
  static Object* owner_of(const Trackable* t);
  template <class F>
  int each_live(F&& fn);

  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::vector<std::unique_ptr<TweenRecord>> incoming_;
  std::unordered_map<uint64_t, TweenRecord*> by_serial_;
  uint64_t next_serial_ = 1;
  bool updating_ = false;
  int64_t last_update_frame_ = -1;
};

TweenManager& tweens();

template <class T, class V>
Tween TweenManager::to(std::type_identity_t<T>& target, const TweenProperty<T, V>& p, std::type_identity_t<V> to,
                       float duration) {
  if (p.usable && !p.usable(target)) return Tween();
  T* t = &target;
  auto get = p.get;
  auto set = p.set;
  return add_vec4(
      t, [t, get] { return tween_detail::pack(get(*t)); }, [t, set](Vec4 v) { set(*t, tween_detail::unpack<V>(v)); },
      tween_detail::pack(to), duration);
}

// `co_await tween` in a routine: resumes once the tween is no longer alive.
inline ModuleWait routine_wait(const Tween& t) {
  return {WaitPoint::Tweens, [t] { return !t.alive(); }};
}

// The path component: a list of waypoints (data only).
class TweenPath : public Component {
  ENG_COMPONENT(TweenPath, Component)
 public:
  std::vector<Vec3> waypoints;
  float duration = 1.0f;
  void describe(FieldBinder& b) override;
};

class TweenModule : public EngineModule {
 public:
  const char* name() const override { return "tween"; }
  void init(const ModuleContext&) override;
  void phase(Phase p) override;
  void shutdown() override { tweens().clear(); }
};

}  // namespace eng
