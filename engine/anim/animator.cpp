/*
 * Runs clips from a per-frame evaluate(): an Animator picks its state through transitions, a
 * ClipAnimation plays one clip found by name, and both then sample the clip onto their object and
 * fire its events. from_json turns names into indexes, so the controller's vectors must keep their
 * order once loaded. Setters write values_ between evaluations; holds() reads them, enter() moves
 * state_ and resets time_. Events run other code in the middle of evaluate(), which is why
 * entry_ended_ and serial_ are checked after them. Code that indexes values_ without a size check
 * needs ensure_values() first.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"

namespace eng {

// Ids compare equal only if the hash is bit-exact: the byte is xored in before the multiply,
// unsigned char keeps bytes above 127 from sign-extending, and the product wraps modulo 2^32.
uint32_t name_to_id(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// ---- controller ----

int AnimatorController::find_param(const std::string& name) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}
// Ids are hashes, so if two names share one, the first parameter in authored order answers for
// both.
int AnimatorController::find_param(uint32_t id) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].id == id) return static_cast<int>(i);
  return -1;
}
int AnimatorController::find_state(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The array under `key`, or an empty one; by reference, so a large document is never copied.
static const nlohmann::json& array_at(const nlohmann::json& j, const char* key) {
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : empty;
}

// Parameters and states are read before the default and the transitions, because those are
// resolved to indexes into the finished lists. A failure returns null with `error` set, and the
// half-built controller is dropped.
std::shared_ptr<Resource> AnimatorController::from_json(const nlohmann::json& doc, std::string& error) {
  // Refusing an empty list guarantees that index 0, which default_state keeps when no default is
  // given, is a real state.
  if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    error = "a state machine needs a non-empty \"states\" array";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  for (const auto& pj : array_at(doc, "parameters")) {
    Param p;
    if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
      error = "a parameter needs a \"name\"";
      return nullptr;
    }
    p.name = pj["name"].get<std::string>();
    p.id = name_to_id(p.name);
    const std::string type = pj.value("type", std::string("trigger"));
    if (type == "trigger") p.type = AnimParamType::Trigger;
    else if (type == "bool") p.type = AnimParamType::Bool;
    else if (type == "int") p.type = AnimParamType::Int;
    else if (type == "float") p.type = AnimParamType::Float;
    else {
      error = "parameter " + p.name + " has an unknown type " + type;
      return nullptr;
    }
    // Defaults of all four types are held as float, so true becomes 1. A default that is neither
    // boolean nor number leaves 0.
    if (pj.contains("default")) {
      const auto& d = pj["default"];
      if (d.is_boolean()) p.def = d.get<bool>() ? 1.0f : 0.0f;
      else if (d.is_number()) p.def = d.get<float>();
    }
    c->params.push_back(p);
  }
  for (const auto& sj : doc["states"]) {
    State s;
    if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
      error = "a state needs a \"name\"";
      return nullptr;
    }
    s.name = sj["name"].get<std::string>();
    s.speed = sj.value("speed", 1.0f);
    // Left at -1 when absent, so that evaluate() can tell "not given" from an explicit false.
    if (sj.contains("loop") && sj["loop"].is_boolean()) s.loop = sj["loop"].get<bool>() ? 1 : 0;
    if (sj.contains("clip") && sj["clip"].is_string()) s.clip = resources().load<AnimationClip>(sj["clip"].get<std::string>());
    c->states.push_back(std::move(s));
  }
  if (doc.contains("default") && doc["default"].is_string()) {
    c->default_state = c->find_state(doc["default"].get<std::string>());
    if (c->default_state < 0) {
      error = "the default state " + doc["default"].get<std::string>() + " does not exist";
      return nullptr;
    }
  }
  for (const auto& tj : array_at(doc, "transitions")) {
    Transition t;
    const std::string from = tj.value("from", std::string("any"));
    const std::string to = tj.value("to", std::string());
    // -1 means both "any state" and "not found", so the check below looks at the text again. The
    // word "any" is taken before the lookup: a state with that name cannot be the source of a
    // transition.
    t.from = from == "any" ? -1 : c->find_state(from);
    t.to = c->find_state(to);
    if ((from != "any" && t.from < 0) || t.to < 0) {
      error = "a transition from " + from + " to " + to + " names an unknown state";
      return nullptr;
    }
    t.exit_time = tj.value("exit_time", -1.0f);
    for (const auto& cj : array_at(tj, "conditions")) {
      Condition k;
      const std::string pn = cj.value("param", std::string());
      k.param = c->find_param(pn);
      if (k.param < 0) {
        error = "a condition names an unknown parameter " + pn;
        return nullptr;
      }
      const std::string op = cj.value("op", std::string("true"));
      if (op == "true") k.op = Condition::True;
      else if (op == "false") k.op = Condition::False;
      else if (op == "greater") k.op = Condition::Greater;
      else if (op == "less") k.op = Condition::Less;
      else if (op == "equals") k.op = Condition::Equals;
      else if (op == "not_equal") k.op = Condition::NotEqual;
      else {
        error = "a condition has an unknown op " + op;
        return nullptr;
      }
      // Without a usable value the comparison is against 0. A boolean true compares as 1; the ops
      // "true" and "false" ignore the value.
      if (cj.contains("value")) {
        const auto& v = cj["value"];
        if (v.is_boolean()) k.value = v.get<bool>() ? 1.0f : 0.0f;
        else if (v.is_number()) k.value = v.get<float>();
      }
      t.conditions.push_back(k);
    }
    c->transitions.push_back(std::move(t));
  }
  return c;
}

// ---- animator ----

void Animator::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("controller", controller_);
  b.field("speed", speed);
}

// Clearing values_ matters even when the new controller has as many parameters as the old one:
// ensure_values() compares sizes only and would otherwise keep the old values. State -1 makes the
// next evaluate() enter the new default state.
void Animator::set_controller(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  values_.clear();
  state_ = -1;
}

// A matching size is the sign that the values are loaded. Otherwise all of them are reset to their
// defaults, including any already set.
void Animator::ensure_values() {
  if (!controller_ || values_.size() == controller_->params.size()) return;
  values_.clear();
  for (auto& p : controller_->params) values_.push_back(p.def);
}

void Animator::on_enable() {
  // Re-enabling restarts from the default state (parameters keep their values).
  end_entry();
  // The default state is entered by the next evaluate(), not here. Until then -1 also keeps
  // end_entry() from counting the same entry again.
  state_ = -1;
}

int Animator::param_index(const std::string& name) const {
  const int i = controller_ ? controller_->find_param(name) : -1;
  if (i < 0)
    log().write_once("animator.param." + name, LogLevel::warning, "Animator parameter " + name + " does not exist", path());
  return i;
}
int Animator::param_index(uint32_t id) const {
  const int i = controller_ ? controller_->find_param(id) : -1;
  if (i < 0)
    log().write_once("animator.param#" + std::to_string(id), LogLevel::warning,
                     "Animator parameter " + std::to_string(id) + " does not exist", path());
  return i;
}

// A negative index means param_index() has already logged the miss. Triggers and bools accept each
// other's setters, since both are stored as 0 or 1; any other mismatch is logged and the value
// stays as it was.
void Animator::set_value(int idx, float v, AnimParamType expect) {
  if (idx < 0) return;
  ensure_values();
  const auto& p = controller_->params[static_cast<size_t>(idx)];
  const bool trig_like = p.type == AnimParamType::Trigger || p.type == AnimParamType::Bool;
  const bool exp_trig = expect == AnimParamType::Trigger || expect == AnimParamType::Bool;
  if (p.type != expect && !(trig_like && exp_trig)) {
    log().write_once("animator.kind." + p.name, LogLevel::warning, "Animator parameter " + p.name + " is of another type", path());
    return;
  }
  values_[static_cast<size_t>(idx)] = p.type == AnimParamType::Int ? std::trunc(v) : v;
}

void Animator::set_trigger(const std::string& n) { set_value(param_index(n), 1, AnimParamType::Trigger); }
void Animator::set_trigger(uint32_t id) { set_value(param_index(id), 1, AnimParamType::Trigger); }
void Animator::reset_trigger(const std::string& n) { set_value(param_index(n), 0, AnimParamType::Trigger); }
void Animator::reset_trigger(uint32_t id) { set_value(param_index(id), 0, AnimParamType::Trigger); }
void Animator::set_bool(const std::string& n, bool v) { set_value(param_index(n), v ? 1.0f : 0.0f, AnimParamType::Bool); }
void Animator::set_bool(uint32_t id, bool v) { set_value(param_index(id), v ? 1.0f : 0.0f, AnimParamType::Bool); }
// The int is stored as a float, so "equals" and "not_equal" are exact for whole numbers up to
// 16777216; beyond that, neighbouring ints can round to the same value.
void Animator::set_int(const std::string& n, int v) { set_value(param_index(n), static_cast<float>(v), AnimParamType::Int); }
void Animator::set_int(uint32_t id, int v) { set_value(param_index(id), static_cast<float>(v), AnimParamType::Int); }
void Animator::set_float(const std::string& n, float v) { set_value(param_index(n), v, AnimParamType::Float); }
void Animator::set_float(uint32_t id, float v) { set_value(param_index(id), v, AnimParamType::Float); }

// The getters look the name up directly and so return false or 0 for an unknown one without a
// warning. Before values_ is filled they answer with the authored default.
bool Animator::get_bool(const std::string& n) const {
  const int i = controller_ ? controller_->find_param(n) : -1;
  if (i < 0 || static_cast<size_t>(i) >= values_.size()) return i >= 0 && controller_->params[i].def != 0;
  return values_[static_cast<size_t>(i)] != 0;
}
bool Animator::trigger_set(const std::string& n) const { return get_bool(n); }
int Animator::get_int(const std::string& n) const {
  const int i = controller_ ? controller_->find_param(n) : -1;
  if (i < 0) return 0;
  return static_cast<int>(static_cast<size_t>(i) < values_.size() ? values_[i] : controller_->params[i].def);
}
float Animator::get_float(const std::string& n) const {
  const int i = controller_ ? controller_->find_param(n) : -1;
  if (i < 0) return 0;
  return static_cast<size_t>(i) < values_.size() ? values_[i] : controller_->params[i].def;
}

// Before the first evaluation this already reports the default state, so is_in_state() is true for
// it although nothing has been entered yet.
std::string Animator::state_name() const {
  if (!controller_ || controller_->states.empty()) return "";
  const int s = state_ < 0 ? controller_->default_state : state_;
  return controller_->states[static_cast<size_t>(s)].name;
}

// The result is not wrapped for loops: 5 seconds into a 2 second clip gives 2.5. A state with no
// clip, or one of zero length, counts as 1, so an exit time of up to 1 passes at once.
float Animator::normalized_time() const {
  if (!controller_ || state_ < 0) return 0;
  const auto& s = controller_->states[static_cast<size_t>(state_)];
  const float len = s.clip ? s.clip->length() : 0.0f;
  return len > 0 ? static_cast<float>(time_ / len) : 1.0f;
}

// Naming the current state restarts it, ending its present entry first. An unknown name leaves the
// current state running.
void Animator::play(const std::string& state) {
  const int s = controller_ ? controller_->find_state(state) : -1;
  if (s < 0) {
    log().write_once("animator.state." + state, LogLevel::warning, "Animator state " + state + " does not exist", path());
    return;
  }
  ensure_values();
  enter(s);
}

// The flag and the counter are updated before the event is raised. A handler that calls play()
// gets here again through enter() and returns at the first test, so one entry is not counted
// twice.
void Animator::end_entry() {
  if (state_ < 0 || entry_ended_ || !controller_) return;
  entry_ended_ = true;
  if (ends_.size() < controller_->states.size()) ends_.resize(controller_->states.size(), 0);
  ++ends_[static_cast<size_t>(state_)];
  const std::string name = controller_->states[static_cast<size_t>(state_)].name;
  state_ended.raise(name);
}

uint64_t Animator::ends_of(int state) const {
  return state >= 0 && static_cast<size_t>(state) < ends_.size() ? ends_[static_cast<size_t>(state)] : 0;
}

AnimatorStateEnd Animator::state_end(const std::string& state) const {
  const int s = controller_ ? controller_->find_state(state) : -1;
  if (s < 0)
    log().write_once("animator.state." + state, LogLevel::warning, "Animator state " + state + " does not exist", path());
  return {this, s, ends_of(s)};
}

// The wait compares counters instead of watching the current state, so an entry that starts and
// ends between two checks is not missed. If `ends` was 2 when the wait began, it resumes once
// ends_of() gives 3. The handle reads as null when the animator is gone, which also resumes.
ModuleWait routine_wait(const AnimatorStateEnd& e) {
  const Handle<Animator> h(e.animator);
  const int state = e.state;
  const uint64_t ends = e.ends;
  return {WaitPoint::Animation, [h, state, ends] {
            const Animator* a = h.get();
            return !a || state < 0 || a->ends_of(state) > ends;
          }};
}

// end_entry() must come first, while state_ still names the state being left. The cleared sampled_
// makes the next evaluate() tell fire_events that this is the first sample of the entry.
void Animator::enter(int s) {
  end_entry();
  entry_ended_ = false;
  state_ = s;
  time_ = 0;
  start_frame_ = Time::wait_frame();
  sampled_ = false;
}

// All conditions must hold, so a transition with no conditions and no exit time holds at once.
// values_ is indexed without a check, which relies on evaluate() having called ensure_values().
bool Animator::holds(const AnimatorController::Transition& t) const {
  // The tolerance absorbs rounding in the accumulated time. With an exit time of 0.9 on a 2 second
  // clip this passes from 1.8 seconds on, and stays true in later loops.
  if (t.exit_time >= 0 && normalized_time() + 1e-6f < t.exit_time) return false;
  for (const auto& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.param)];
    bool ok = false;
    switch (c.op) {
      case AnimatorController::Condition::True: ok = v != 0; break;
      case AnimatorController::Condition::False: ok = v == 0; break;
      case AnimatorController::Condition::Greater: ok = v > c.value; break;
      case AnimatorController::Condition::Less: ok = v < c.value; break;
      case AnimatorController::Condition::Equals: ok = v == c.value; break;
      case AnimatorController::Condition::NotEqual: ok = v != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::evaluate(float dt) {
  if (!controller_ || controller_->states.empty() || !object()) return;
  ensure_values();
  if (state_ < 0) enter(controller_->default_state);
  const auto& c = *controller_;
  const AnimatorController::Transition* taken = nullptr;
  // Pass 0 looks at any-state transitions, pass 1 at those leaving the current state. Only pass 0
  // rejects the current state as target, so an explicit transition from a state to itself restarts
  // it.
  for (int pass = 0; pass < 2 && !taken; ++pass)
    for (const auto& t : c.transitions) {
      if (pass == 0 ? t.from != -1 : t.from != state_) continue;
      if (pass == 0 && t.to == state_) continue;
      if (holds(t)) {
        taken = &t;
        break;
      }
    }
  if (taken) {
    // Triggers are cleared before enter() raises its event, so a trigger set again by a handler
    // survives for the next evaluation. Triggers tested by transitions that were not taken stay
    // set.
    for (const auto& k : taken->conditions)
      if (c.params[static_cast<size_t>(k.param)].type == AnimParamType::Trigger) values_[static_cast<size_t>(k.param)] = 0;
    const std::string from = c.states[static_cast<size_t>(state_)].name;
    enter(taken->to);
    state_changed.raise(from, c.states[static_cast<size_t>(state_)].name);
    // A handler of state_ended or state_changed may have destroyed the object, which must then not
    // be sampled.
    if (destroy_pending()) return;
  }
  const auto& s = c.states[static_cast<size_t>(state_)];
  const double prev = time_;
  const bool first = !sampled_;
  sampled_ = true;
  // Both speeds multiply the step: dt 0.02 with state speed 1.5 and animator speed 2 adds 0.06. It
  // comes before the clip test so that state_time() also runs in states without a clip.
  if (Time::frame() > start_frame_) time_ += static_cast<double>(dt) * s.speed * speed;
  if (!s.clip) return;
  const bool loop = s.loop < 0 ? s.clip->loop() : s.loop == 1;
  const int entered = state_;
  // Sampling uses the wrapped time, while fire_events gets the unwrapped span from prev to time_
  // and the loop flag.
  s.clip->sample(*object(), s.clip->wrap(time_, loop));
  s.clip->fire_events(*object(), prev, time_, loop, first);
  // An event may have switched states; the end belongs to the entry sampled here.
  if (!loop && state_ == entered && !entry_ended_ && time_ + 1e-6 >= s.clip->length() && !destroy_pending())
    end_entry();
}

// ---- simple clips ----

void ClipAnimation::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("clips", clips);
  b.field("default_clip", default_clip);
  b.field("play_automatically", play_automatically);
}

void ClipAnimation::reflect(ClassBuilder<ClipAnimation>& b) {
  b.method("Play", &ClipAnimation::Play).method("Stop", &ClipAnimation::Stop);
}

void ClipAnimation::on_enable() {
  if (play_automatically && !clips.empty()) play();
}

// Empty slots in the list are skipped, and among clips of the same name the first one wins.
std::shared_ptr<AnimationClip> ClipAnimation::find(const std::string& name) const {
  for (auto& c : clips)
    if (c && c->name() == name) return c;
  return nullptr;
}

// A failed lookup returns before any field changes, so the clip already playing goes on.
void ClipAnimation::play() {
  auto c = default_clip.empty() ? (clips.empty() ? nullptr : clips.front()) : find(default_clip);
  if (!c) {
    log().write_once("clipanim.default." + path(), LogLevel::warning, "Animation has no default clip", path());
    return;
  }
  current_ = c;
  playing_ = true;
  start_frame_ = Time::wait_frame();
  sampled_ = false;
  // Lets evaluate() notice that an event restarted playback, even with the same clip.
  ++serial_;
  time_ = 0;
}

bool ClipAnimation::play(const std::string& name) {
  auto c = find(name);
  if (!c) {
    log().write_once("clipanim.clip." + name, LogLevel::warning, "Animation clip " + name + " not found", path());
    return false;
  }
  current_ = c;
  playing_ = true;
  start_frame_ = Time::wait_frame();
  sampled_ = false;
  ++serial_;
  time_ = 0;
  return true;
}

// current_ and time_ are kept, so current() still names the clip after a stop.
void ClipAnimation::stop() { playing_ = false; }

bool ClipAnimation::is_playing(const std::string& name) const { return playing_ && current_ && current_->name() == name; }

std::string ClipAnimation::current() const { return current_ ? current_->name() : ""; }

void ClipAnimation::evaluate(float dt) {
  if (!playing_ || !current_ || !object()) return;
  const double prev = time_;
  const bool first = !sampled_;
  sampled_ = true;
  if (Time::frame() > start_frame_) time_ += dt;
  const bool loop = current_->loop();
  const auto clip = current_;  // an event may switch or restart clips
  const uint64_t serial = serial_;
  // Decided before events fire, because a handler may reset time_ through play().
  const bool ended = !loop && time_ + 1e-6 >= clip->length();
  clip->sample(*object(), clip->wrap(time_, loop));
  clip->fire_events(*object(), prev, time_, loop, first);
  // If an event called play(), serial_ has moved on, say from 3 to 4, and the new playback must
  // not be switched off by the end of the old one.
  if (ended && serial == serial_) playing_ = false;
}

}  // namespace eng
