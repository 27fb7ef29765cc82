// Typed events with add and remove.
//
// Our choice, the common delegate semantics:
// - raise() calls handlers in the order they were added, over a snapshot taken when the raise starts:
//   a handler added during a raise is not called in it; one removed during a raise is still called
//   in it if not yet reached.
// - add(owner, fn) binds the handler to an owner handle: once the owner is destroyed or
//   destroy-pending the handler is skipped and dropped. Handlers of inactive owners still run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

using EventToken = uint64_t;

template <class... A>
class Event {
 public:
  using Fn = std::function<void(A...)>;

  EventToken add(Fn fn) { return add_entry(std::move(fn), false, {}); }
  template <class O>
  EventToken add(const O* owner, Fn fn) {
    return add_entry(std::move(fn), true, Handle<Trackable>(owner));
  }
  void remove(EventToken t) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->token == t) { entries_.erase(it); return; }
    }
  }
  void clear() { entries_.clear(); }
  int count() {
    prune();
    return static_cast<int>(entries_.size());
  }
  bool empty() { return count() == 0; }

  void raise(A... args) {
    prune();
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.owned && !e.owner.get()) continue;
      e.fn(args...);
    }
  }

 private:
  struct Entry {
    EventToken token;
    Fn fn;
    bool owned;
    Handle<Trackable> owner;
  };
  EventToken add_entry(Fn fn, bool owned, Handle<Trackable> owner) {
    const EventToken t = ++next_;
    entries_.push_back(Entry{t, std::move(fn), owned, owner});
    return t;
  }
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner.get(); });
  }
  std::vector<Entry> entries_;
  EventToken next_ = 0;
};

}  // namespace eng
