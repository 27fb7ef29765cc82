// Scene-bound handler lists (buttons, animation notifications, game callbacks):
// entries {"target": {"ref": id}, "method": name, "arg": null | {"bool"|"int"|"float"|"string"|"object": v}}
// invoked in list order through the target class's method table, then the run-time listeners.
// An entry whose target is missing or destroyed, or whose method or argument kind does not match,
// is skipped with a log line naming the object path, component and method.
// An object target calls "SetActive" (bool) on the object itself, otherwise the first component of
// the object whose method table has the method.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/field_binder.h"
#include "engine/scene/registry.h"

namespace eng {

struct EventEntry {
  Handle<Trackable> target;
  std::string method;
  MethodArg arg;  // kind None: no argument (or the dynamic argument of invoke(arg))
};

class EventList {
 public:
  // Scene-bound entries, then run-time listeners, in order.
  void invoke() const;
  // Entries without a fixed argument receive `dynamic`.
  void invoke(const MethodArg& dynamic) const;
  int add_listener(std::function<void()> fn);
  void remove_listener(int id);
  // Clears the run-time listeners only.
  void remove_all_listeners() { listeners_.clear(); }
  void add_entry(EventEntry e) { entries_.push_back(std::move(e)); }
  const std::vector<EventEntry>& entries() const { return entries_; }
  std::vector<EventEntry>& entries() { return entries_; }
  int listener_count() const { return static_cast<int>(listeners_.size()); }
  bool empty() const { return entries_.empty() && listeners_.empty(); }

 private:
  std::vector<EventEntry> entries_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_ = 0;
};

template <>
struct FieldIO<EventList> {
  static bool read(const nlohmann::json& j, EventList& v, FieldBinder& b);
  static nlohmann::json write(const EventList& v, FieldBinder& b);
  static std::string kind() { return "events"; }
};

}  // namespace eng
