// Animation state machines and the simple clip component. Both are evaluated in the animation
// phase, after tweens, so an animated property overrides a tween on the same property.
//
// A state machine descriptor (<Path>.animator.json):
//   {"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Fast", "type": "bool", "default": false}],
//    "default": "Idle",
//    "states": [{"name": "Idle", "clip": "Anim/Idle", "speed": 1, "loop": true}, {"name": "Run"}],
//    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Go"}]},
//                    {"from": "any", "to": "Idle", "conditions": [{"param": "Fast", "op": "false"}],
//                     "exit_time": 0.9}]}
// Condition ops: trigger and bool "true" (default) / "false"; int and float "greater", "less",
// "equals", "not_equal" against "value".
//
// Rules (our choices, each pinned by a test: details the games depend on without stating them):
// - Each frame: any-state transitions first, then the current state's, in authored order; the first
//   whose conditions hold (and whose exit time, in normalised state time, has passed) is taken; the
//   triggers it tests are consumed. At most one transition per frame. Switches are instantaneous (no
//   blending). An any-state transition into the current state is not taken.
// - A state entered (or the default state at the first evaluation) has time 0 in that frame; from the
//   next frame its time advances by dt x speed (entered between frames or after the animation phase:
//   from the next frame on, that frame included, as the game-clock difference); its clip is sampled
//   and its events fire.
// - A state's "loop" overrides its clip's loop setting when given. Enabling the component (or
//   activating its object) restarts it in the default state; parameters keep their values.
// - Parameters by name or by id; name_to_id is FNV-1a (32 bits). An unknown parameter logs a warning
//   once per name and does nothing. A trigger stays set until a transition consumes it or it is reset.
// - A state's entry ends when the state is left (a transition, play(), a restart on enable) or,
//   for a state whose clip does not loop, in the first evaluation whose state time reaches the clip's
//   length; it ends once and raises `state_ended` (before `state_changed` when a transition ends
//   it). Our choice: a looping or clipless state ends only when left.
// - Routines await a state's end: `co_await animator.state_end("Run");` resumes after the animation
//   phase in which an entry of "Run" ends (the entry current at the wait included), or when the
//   animator is destroyed. An unknown state is logged once and does not suspend.
// - The simple clip component: clips by name (each clip once or loop as the clip says), a default clip
//   (the first when not named), play_automatically plays the default when enabled; play() restarts the
//   default, play(name) switches, stop() halts at once (the pose stays). A once clip ends after its
//   length: it shows its end pose and is-playing turns false in that frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_clip.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace eng {

uint32_t name_to_id(const std::string& name);

enum class AnimParamType { Trigger, Bool, Int, Float };

class AnimatorController : public Resource {
 public:
  static constexpr const char* kKind = "animator";
  static constexpr const char* kKindName = "AnimatorController";
  static std::shared_ptr<Resource> from_json(const nlohmann::json& doc, std::string& error);

  struct Param {
    std::string name;
    uint32_t id = 0;
    AnimParamType type = AnimParamType::Trigger;
    float def = 0;  // bools and triggers: 0 or 1
  };
  struct Condition {
    int param = -1;
    enum Op { True, False, Greater, Less, Equals, NotEqual } op = True;
    float value = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    int loop = -1;  // -1: the clip's own setting
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    float exit_time = -1;  // < 0: none
  };
  std::vector<Param> params;
  std::vector<State> states;
  std::vector<Transition> transitions;
  int default_state = 0;
  int find_param(const std::string& name) const;
  int find_param(uint32_t id) const;
  int find_state(const std::string& name) const;
};

class Animator;

// The end of an animator state, for `co_await` in a routine.
struct AnimatorStateEnd {
  const Animator* animator;
  int state;  // -1: unknown (does not suspend)
  uint64_t ends;
};
ModuleWait routine_wait(const AnimatorStateEnd& e);

class Animator : public Component {
  ENG_COMPONENT(Animator, Component)
 public:
  void describe(FieldBinder& b) override;
  void on_enable() override;

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void set_controller(std::shared_ptr<AnimatorController> c);
  float speed = 1.0f;  // multiplies every state's speed

  void set_trigger(const std::string& name);
  void set_trigger(uint32_t id);
  void reset_trigger(const std::string& name);
  void reset_trigger(uint32_t id);
  void set_bool(const std::string& name, bool v);
  void set_bool(uint32_t id, bool v);
  void set_int(const std::string& name, int v);
  void set_int(uint32_t id, int v);
  void set_float(const std::string& name, float v);
  void set_float(uint32_t id, float v);
  bool get_bool(const std::string& name) const;
  int get_int(const std::string& name) const;
  float get_float(const std::string& name) const;
  bool trigger_set(const std::string& name) const;

  std::string state_name() const;
  bool is_in_state(const std::string& name) const { return state_name() == name; }
  float state_time() const { return static_cast<float>(time_); }
  float normalized_time() const;
  // Jumps to a state at once (time 0).
  void play(const std::string& state);

  // The animation phase.
  void evaluate(float dt);

  AnimatorStateEnd state_end(const std::string& state) const;
  // How many entries of the state (by index) have ended.
  uint64_t ends_of(int state) const;

  // Raised once when a state's entry ends: (state).
  Event<const std::string&> state_ended;
  // Raised after a transition: (from, to).
  Event<const std::string&, const std::string&> state_changed;

 private:
  int param_index(const std::string& name) const;
  int param_index(uint32_t id) const;
  void set_value(int idx, float v, AnimParamType expect);
  bool holds(const AnimatorController::Transition& t) const;
  void enter(int state);
  void end_entry();
  void ensure_values();

  std::shared_ptr<AnimatorController> controller_;
  std::vector<float> values_;
  int state_ = -1;
  double time_ = 0;
  int64_t start_frame_ = 0;  // the frame the state was entered (no advance in it)
  bool sampled_ = false;
  bool entry_ended_ = false;
  std::vector<uint64_t> ends_;  // per state
};

class ClipAnimation : public Component {
  ENG_COMPONENT(ClipAnimation, Component)
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::string default_clip;  // name; empty: the first clip
  bool play_automatically = true;
  void describe(FieldBinder& b) override;
  void on_enable() override;

  void add_clip(std::shared_ptr<AnimationClip> c) { clips.push_back(std::move(c)); }
  void play();
  bool play(const std::string& name);
  void stop();
  bool is_playing() const { return playing_; }
  bool is_playing(const std::string& name) const;
  std::string current() const;
  float time() const { return static_cast<float>(time_); }

  void evaluate(float dt);

  void Play() { play(); }
  void Stop() { stop(); }
  static void reflect(ClassBuilder<ClipAnimation>& b);

 private:
  std::shared_ptr<AnimationClip> find(const std::string& name) const;
  std::shared_ptr<AnimationClip> current_;
  bool playing_ = false;
  double time_ = 0;
  int64_t start_frame_ = 0;
  bool sampled_ = false;
  uint64_t serial_ = 0;
};

}  // namespace eng
