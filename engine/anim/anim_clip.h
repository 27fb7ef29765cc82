// Keyframed animation clips and their events.
//
// A clip descriptor (<Path>.anim.json):
//   {"length": 1.0, "loop": true,
//    "curves": [{"path": "", "property": "position.x", "curve": {"keys": [[0, 0, 0, 10], [1, 10, 10, 0]]}},
//               {"path": "Arm", "property": "field", "component": "Spinner", "field": "speed", "curve": {...}},
//               {"path": "", "property": "sprite", "keys": [[0, "frame_a"], [0.5, "frame_b"]]}],
//    "events": [{"time": 0.5, "method": "StartFloating", "arg": 3}]}
// - "path" names a descendant of the animated object ("" itself; "A/B" through children by name).
// - Built-in float properties: position.x|y|z (local), rotation.z (local Euler z), scale.x|y|z (local),
//   active (>= 0.5 is active), sprite.color.r|g|b|a and sprite.alpha (the object's sprite renderer),
//   image.alpha (its UI graphic); the string property "sprite" swaps the sprite renderer's sprite by
//   resource path ("" clears it). "field" writes a registered component field through its describe()
//   (our choice: the scene loader's field binder is reused; whole numbers are written as integers so
//   bool and int fields take them). Other modules may add properties with anim_properties().
// - Events: (time, method name, optional argument: bool, int, float or string). An event calls the
//   method on every component of the animated object whose method table has that name, in component
//   order; one without any receiver is logged once. An event fires once each time its time is crossed
//   (the interval (previous, current] of the running time, the first sample including time 0), also
//   across a loop wrap.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/curve.h"
#include "engine/core/resources.h"
#include "engine/scene/registry.h"

namespace eng {

class Object;

class AnimProperties {
 public:
  using FloatWriter = std::function<void(Object&, float)>;
  using StringWriter = std::function<void(Object&, const std::string&)>;
  void add_float(const std::string& name, FloatWriter w) { floats_[name] = std::move(w); }
  void add_string(const std::string& name, StringWriter w) { strings_[name] = std::move(w); }
  const FloatWriter* find_float(const std::string& name) const;
  const StringWriter* find_string(const std::string& name) const;

 private:
  std::map<std::string, FloatWriter> floats_;
  std::map<std::string, StringWriter> strings_;
};
AnimProperties& anim_properties();

struct ClipEvent {
  float time = 0;
  std::string method;
  MethodArg arg;
};

class AnimationClip : public Resource {
 public:
  static constexpr const char* kKind = "anim";
  static constexpr const char* kKindName = "AnimationClip";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);
  // A clip built in code (same format as the descriptor).
  static std::shared_ptr<AnimationClip> from_doc(const std::string& name, const nlohmann::json& doc);

  std::string name() const;
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<ClipEvent>& events() const { return events_; }

  // Writes every curve at clip time t (already wrapped into [0, length]).
  void sample(Object& root, float t) const;
  // Calls the events crossed between the running times prev and cur (unwrapped, seconds since the
  // clip started); `first` includes prev itself (the first sample). Stops when `root` is destroyed.
  void fire_events(Object& root, double prev, double cur, bool loop, bool first) const;
  // Clip time of a running time.
  float wrap(double running, bool loop) const;

 private:
  struct Track {
    std::string path, property, component, field;
    AnimationCurve curve;
    std::vector<std::pair<float, std::string>> strings;
    bool is_string = false;
  };
  std::string name_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<Track> tracks_;
  std::vector<ClipEvent> events_;
};

// Calls `method` on every component of `o` that has it (component order). False when none has it.
bool call_on_object(Object& o, const std::string& method, const MethodArg& arg);

}  // namespace eng
