/*
 * Hands a component's requests on to its object and to the world, through which it reaches the
 * routine and delayed-call schedulers. Starting a routine or a delayed call is checked here first,
 * and a request that fails the check schedules nothing. Delayed calls travel by name: invoke
 * schedules the name, and call_delayed later brings it back to call_method, which looks it up
 * again before calling.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace eng {

Component::~Component() {
  // The flag keeps the shared count balanced: a component that was not counted must not lower it.
  if (counted_hooks_) --detail::contact_hook_component_count();
}

const ClassInfo& Component::class_info() const { return class_of<Component>(); }

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::name() const { return object_->name(); }

// Empty while no object is set, so start_routine can still build its warning in that case.
std::string Component::path() const { return object_ ? object_->path() : std::string(); }

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroy_pending_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool e) {
  if (e == enabled_) return;
  // With a current world the change goes through it, so that lifecycle steps can follow; without
  // one just the flag is set and no hook runs from here.
  if (World* w = World::current()) w->component_set_enabled(this, e);
  else enabled_ = e;
}

RoutineHandle Component::start_routine(Routine r) {
  // object_ is tested first because the next test goes through it. enabled_ is not tested, so a
  // disabled component on an active object can still start routines.
  if (!object_ || !object_->active_in_hierarchy() || destroy_pending_) {
    log_warning("Routine not started: object " + path() + " is inactive", path());
    return {};
  }
  return world().routines().start(this, std::move(r));
}

void Component::stop_routine(RoutineHandle& h) {
  world().routines().stop(h);
  // Cleared after the stop, which needs the handle's value. A const or temporary handle selects
  // the other overload and stays as it is.
  h = {};
}

void Component::stop_routine(const RoutineHandle& h) { world().routines().stop(h); }

void Component::stop_all_routines() { world().routines().stop_owned_by(this); }

static bool check_method(const Component* c, const std::string& method) {
  const MethodInfo* m = c->class_info().find_method(method);
  if (!m) {
    // The key joins class and method, so many instances asking for the same unknown name share one
    // log line.
    log().write_once("invoke:" + c->class_info().name + ":" + method, LogLevel::warning,
                     "Method " + method + " not found on " + c->class_info().name, c->path());
    return false;
  }
  return true;
}

void Component::invoke(const std::string& method, float delay) {
  if (destroy_pending_ || !check_method(this, method)) return;
  world().invokes().schedule(this, method, delay, 0.0, false);
}

void Component::invoke_repeating(const std::string& method, float first, float period) {
  if (destroy_pending_ || !check_method(this, method)) return;
  world().invokes().schedule(this, method, first, period, true);
}

void Component::cancel_invoke(const std::string& method) { world().invokes().cancel(this, method); }
void Component::cancel_invoke() { world().invokes().cancel_all(this); }
bool Component::is_invoking(const std::string& method) const { return world().invokes().is_invoking(this, method); }
bool Component::is_invoking() const { return world().invokes().is_invoking(this); }

bool Component::call_method(const std::string& method, const MethodArg& arg) {
  const MethodInfo* m = class_info().find_method(method);
  if (!m) {
    log().write_once("call:" + class_info().name + ":" + method, LogLevel::warning,
                     "Method " + method + " not found on " + class_info().name, path());
    return false;
  }
  // A method that takes no argument accepts a call with any kind; otherwise the kinds must be
  // equal. A Float method given an Int is refused, not converted.
  if (m->kind != arg.kind && !(m->kind == ArgKind::None)) {
    log_warning("Method " + method + " of " + class_info().name + " takes " + arg_kind_name(m->kind) +
                    ", given " + arg_kind_name(arg.kind),
                path());
    return false;
  }
  m->call(this, arg);
  return true;
}

}  // namespace eng
