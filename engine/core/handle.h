// Weak handles: index + generation into one slot table.
//
// Rules:
// - A Trackable registers a slot when constructed and frees it when destroyed.
// - mark_released() empties every handle at once while the object itself stays readable
//   through direct pointers (destruction is requested, the memory goes at the end of the frame).
// - Handle<T>::get() gives null for a destroyed or destroy-pending target, or one that is no T.
// - A handle is made from a pointer explicitly (Handle<T>(p) or handle_of(p)): keeping an object
//   past the frame is a choice the code shows.
// - The slot keeps the type tag of its object's class once the class is known (objects and
//   transforms at once, a component when it joins its object); get() then compares tags along the
//   chain from that class to its bases instead of casting. A class has a tag of its own when it
//   declares `static const TypeTag& static_type_tag()` and `using TaggedSelf = itself`
//   (ENG_COMPONENT does both); for the others, and before the tag is known, get() casts.
// Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"

namespace eng {

class Trackable;

// A class's type tag: the tag of its base class, up to the first tagged class of its chain.
struct TypeTag {
  const TypeTag* base = nullptr;
  bool reaches(const TypeTag& want) const {
    for (const TypeTag* t = this; t; t = t->base)
      if (t == &want) return true;
    return false;
  }
};

template <class T>
concept TaggedClass = requires {
  { T::static_type_tag() } -> std::same_as<const TypeTag&>;
  typename T::TaggedSelf;
} && std::is_same_v<typename T::TaggedSelf, T>;

namespace detail {
struct Slot {
  Trackable* ptr = nullptr;
  const TypeTag* tag = nullptr;  // null: the class is not known yet
  uint32_t gen = 1;
  bool live = false;
};
class SlotTable {
 public:
  uint32_t acquire(Trackable* t);
  void release(uint32_t index);
  void mark_released(uint32_t index) { slots_[index].live = false; }
  void set_tag(uint32_t index, const TypeTag* tag) { slots_[index].tag = tag; }
  // Of a slot that resolved.
  const TypeTag* tag(uint32_t index) const { return slots_[index].tag; }
  Trackable* resolve(uint32_t index, uint32_t gen) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return (s.live && s.gen == gen) ? s.ptr : nullptr;
  }
  // Ignores the live flag: the object exists (possibly destroy-pending) or not.
  Trackable* resolve_existing(uint32_t index, uint32_t gen) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return (s.ptr && s.gen == gen) ? s.ptr : nullptr;
  }
  uint32_t gen(uint32_t index) const { return slots_[index].gen; }

 private:
  std::vector<Slot> slots_{Slot{}};  // index 0 is the null handle
  std::vector<uint32_t> free_;
};
SlotTable& slots();
}  // namespace detail

class Trackable {
 public:
  Trackable() : slot_(detail::slots().acquire(this)), gen_(detail::slots().gen(slot_)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { detail::slots().release(slot_); }
  uint32_t slot_index() const { return slot_; }
  uint32_t slot_gen() const { return gen_; }
  // Handles read empty from now on; the object stays in memory.
  void release_handles() { detail::slots().mark_released(slot_); }
  bool handles_released() const { return detail::slots().resolve(slot_, gen_) == nullptr; }
  // The tag of the object's own class, once it is fully made.
  void set_type_tag(const TypeTag& tag) { detail::slots().set_tag(slot_, &tag); }

 private:
  uint32_t slot_;
  uint32_t gen_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT
  explicit Handle(const T* t) {
    if (t) {
      index_ = t->slot_index();
      gen_ = t->slot_gen();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& o) : index_(o.raw_index()), gen_(o.raw_gen()) {}  // NOLINT

  T* get() const { return as_t(detail::slots().resolve(index_, gen_)); }
  // The object even while destroy-pending (until the end-of-frame sweep frees it).
  T* get_existing() const { return as_t(detail::slots().resolve_existing(index_, gen_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_null() const { return index_ == 0; }
  bool operator==(const Handle& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  uint32_t raw_index() const { return index_; }
  uint32_t raw_gen() const { return gen_; }
  static Handle from_raw(uint32_t i, uint32_t g) {
    Handle h;
    h.index_ = i;
    h.gen_ = g;
    return h;
  }
  void reset() { index_ = 0; gen_ = 0; }

 private:
  // The resolved object as a T: by its slot's tag when both classes have one, else by a cast.
  T* as_t(Trackable* p) const {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, Trackable>) {
      return p;
    } else {
      if constexpr (TaggedClass<T>) {
        if (const TypeTag* tag = detail::slots().tag(index_)) {
          T* t = tag->reaches(T::static_type_tag()) ? static_cast<T*>(p) : nullptr;
          ENG_ASSERT(t == dynamic_cast<T*>(p), "the class chain of a handle's type tag is its C++ one");
          return t;
        }
      }
      return dynamic_cast<T*>(p);
    }
  }

  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

template <class T>
Handle<T> handle_of(T* t) {
  return Handle<T>(t);
}

}  // namespace eng
