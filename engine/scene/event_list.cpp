/*
 * Runs lists of calls bound by target and method name, and reads and writes those lists as JSON.
 * Loading turns each JSON element into an entry, checks it against the target's method table and
 * reports mismatches, but keeps the entry. Invoking resolves target and method afresh each time,
 * so an entry that cannot run is skipped while the rest still do. Both invoke overloads work on
 * copies, because a called method may change the list it was called from.
 */
#include "engine/scene/event_list.h"

#include <limits>

#include "engine/core/json_util.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"

namespace eng {

// Runs one entry; `dynamic` is null when the caller gave no argument. Each failure returns from
// here alone, so the caller's loop goes on with the next entry.
static void call_entry(const EventEntry& e, const MethodArg* dynamic) {
  Trackable* t = e.target.get();
  // A fixed argument wins over the dynamic one: with invoke(0.5f), an entry without an argument
  // gets 0.5 and an entry fixed to Int 3 still gets 3.
  const MethodArg& arg = (e.arg.kind == ArgKind::None && dynamic) ? *dynamic : e.arg;
  if (!t) {
    log_warning("Event entry skipped: target of " + e.method + " is missing or destroyed");
    return;
  }
  if (auto* o = dynamic_cast<Object*>(t)) {
    // With any other argument kind the name is looked up on the components like an ordinary
    // method.
    if (e.method == "SetActive" && arg.kind == ArgKind::Bool) {
      o->set_active(arg.b);
      return;
    }
    for (auto& c : o->components()) {
      if (c->destroy_pending()) continue;
      if (c->class_info().find_method(e.method)) {
        c->call_method(e.method, arg);
        // Returning at once keeps the loop from going on over a component list that the called
        // method may have changed. It also means a kind mismatch, which call_method logs, does not
        // lead to a try on the next component.
        return;
      }
    }
    log_warning("Event entry skipped: no component of " + o->path() + " has method " + e.method, o->path());
    return;
  }
  auto* c = dynamic_cast<Component*>(t);
  // A target that is neither an object nor a component, such as a transform, is passed over
  // without a log line.
  if (!c) return;
  const MethodInfo* m = c->class_info().find_method(e.method);
  if (!m) {
    log_warning("Event entry skipped: " + c->class_info().name + " on " + c->path() + " has no method " + e.method,
                c->path());
    return;
  }
  // The same kind rule as in call_method, tested here so that the log line names the event entry
  // as the cause.
  if (m->kind != ArgKind::None && m->kind != arg.kind) {
    log_warning("Event entry skipped: " + c->class_info().name + "." + e.method + " on " + c->path() + " takes " +
                    arg_kind_name(m->kind) + ", given " + arg_kind_name(arg.kind),
                c->path());
    return;
  }
  m->call(c, arg);
}

void EventList::invoke() const {
  const std::vector<EventEntry> entries = entries_;
  for (const auto& e : entries) call_entry(e, nullptr);
  // Copied after the entries ran, so a listener added by an entry's method runs in this same call.
  // One added by a listener waits for the next invoke, and one removed by a listener still runs
  // this time.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) fn();
}

void EventList::invoke(const MethodArg& dynamic) const {
  const std::vector<EventEntry> entries = entries_;
  for (const auto& e : entries) call_entry(e, &dynamic);
  const auto listeners = listeners_;
  // Listeners take no parameters, so the dynamic argument reaches the entries alone.
  for (const auto& [id, fn] : listeners) fn();
}

int EventList::add_listener(std::function<void()> fn) {
  // Ids start at 1 and count up; removing a listener does not free its id for reuse.
  listeners_.emplace_back(++next_, std::move(fn));
  return next_;
}

void EventList::remove_listener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

// Loading: whether the target's method table has the entry's method for its argument. An entry
// without a fixed argument may be given one by invoke(arg), so it matches any kind.
static void check_entry(const EventEntry& e, size_t index, FieldBinder& b) {
  Trackable* t = e.target.get();
  if (!t) return;  // a dangling target is reported where it is resolved
  const std::string at = "entry " + std::to_string(index) + ": ";
  const MethodInfo* m = nullptr;
  std::string owner;
  if (auto* o = dynamic_cast<Object*>(t)) {
    if (e.method == "SetActive" && (e.arg.kind == ArgKind::Bool || e.arg.kind == ArgKind::None)) return;
    // Assigns and tests in one step: m ends as the first match, or null when no component has the
    // method or there are none.
    for (auto& c : o->components())
      if ((m = c->class_info().find_method(e.method))) break;
    owner = "no component of " + o->path() + " has method ";
  } else if (auto* c = dynamic_cast<Component*>(t)) {
    m = c->class_info().find_method(e.method);
    owner = c->class_info().name + " on " + c->object()->path() + " has no method ";
  } else {
    return;
  }
  if (!m) {
    b.problem(at + owner + quote_text(e.method, 80), ProblemKind::BadEvent);
    return;
  }
  // None on either side passes: the method needs nothing, or the argument may come at invoke time.
  if (m->kind != ArgKind::None && e.arg.kind != ArgKind::None && m->kind != e.arg.kind)
    b.problem(at + e.method + " takes " + arg_kind_name(m->kind) + ", given " + arg_kind_name(e.arg.kind),
              ProblemKind::BadEvent);
}

bool FieldIO<EventList>::read(const nlohmann::json& j, EventList& v, FieldBinder& b) {
  // The one failure that leaves v untouched; past this point v is replaced even when false is
  // returned.
  if (!j.is_array()) return false;
  EventList out;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
      // An element without a method name is dropped; the faults found further down keep the entry
      // and just clear ok.
      ok = false;
      continue;
    }
    EventEntry entry;
    entry.method = e["method"].get<std::string>();
    bool rok = true;
    if (e.contains("target")) entry.target = Handle<Trackable>(b.resolve_ref(e["target"], rok));
    if (!rok) ok = false;
    // A null, missing or empty argument leaves the kind None, which is also how write stores it.
    if (e.contains("arg") && e["arg"].is_object() && !e["arg"].empty()) {
      const auto& a = e["arg"];
      const std::string k = a.begin().key();
      const auto& val = a.begin().value();
      // Read at 64 bits so that 2147483648 arrives whole and fails the int range test instead of
      // wrapping in the cast.
      int64_t n = 0;
      if (k == "bool" && val.is_boolean()) {
        entry.arg.kind = ArgKind::Bool;
        entry.arg.b = val.get<bool>();
      } else if (k == "int" && val.is_number_integer() && json_to_int(val, n) &&
                 n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
        entry.arg.kind = ArgKind::Int;
        entry.arg.i = static_cast<int>(n);
      } else if (k == "float" && json_to_float(val, entry.arg.f)) {
        // json_to_float has already stored the value; it takes whole numbers too, so {"float": 2}
        // gives 2.0.
        entry.arg.kind = ArgKind::Float;
      } else if (k == "string" && val.is_string()) {
        entry.arg.kind = ArgKind::String;
        entry.arg.s = val.get<std::string>();
      } else if (k == "object") {
        bool ook = true;
        Trackable* t = b.resolve_ref(val, ook);
        entry.arg.kind = ArgKind::Object;
        // The reference may name a component or transform, and ref_to_object leads to its object.
        // Its result is an Object or null, which makes the static_cast valid.
        entry.arg.obj = Handle<Object>(static_cast<Object*>(ref_to_object(t)));
      } else {
        ok = false;
      }
    }
    // Takes the position in the JSON array, so messages match the document even after an element
    // was dropped.
    check_entry(entry, i, b);
    out.add_entry(std::move(entry));
  }
  v = std::move(out);
  return ok;
}

// Mirrors read: an argument becomes an object with a single key naming its kind. A target that no
// longer resolves is written as null, which read accepts.
nlohmann::json FieldIO<EventList>::write(const EventList& v, FieldBinder& b) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& e : v.entries()) {
    nlohmann::json o;
    o["target"] = b.write_ref(e.target.get());
    o["method"] = e.method;
    switch (e.arg.kind) {
      case ArgKind::None: o["arg"] = nullptr; break;
      case ArgKind::Bool: o["arg"] = {{"bool", e.arg.b}}; break;
      case ArgKind::Int: o["arg"] = {{"int", e.arg.i}}; break;
      case ArgKind::Float: o["arg"] = {{"float", e.arg.f}}; break;
      case ArgKind::String: o["arg"] = {{"string", e.arg.s}}; break;
      case ArgKind::Object: o["arg"] = {{"object", b.write_ref(e.arg.obj.get())}}; break;
    }
    a.push_back(o);
  }
  return a;
}

}  // namespace eng
