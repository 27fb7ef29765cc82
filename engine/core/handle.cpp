/*
 * Hands out slots to tracked objects and reuses the most recently freed one first. Releasing a
 * slot raises its generation, so old handles stop matching before another object takes the same
 * index.
 */
#include "engine/core/handle.h"

namespace eng::detail {

uint32_t SlotTable::acquire(Trackable* t) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[i].ptr = t;
  slots_[i].live = true;
  return i;
}

void SlotTable::release(uint32_t index) {
  ENG_ASSERT(index != 0 && index < slots_.size() && slots_[index].ptr, "a slot is released once, by its object");
  Slot& s = slots_[index];
  s.ptr = nullptr;
  s.tag = nullptr;
  s.live = false;
  ++s.gen;
  free_.push_back(index);
}

SlotTable& slots() {
  static SlotTable t;
  return t;
}

}  // namespace eng::detail
