// An open-addressing table from a 64-bit pair key to a value, with the values kept dense so that a
// full scan touches only live entries (private to the physics module: its contact pairs are looked up
// thousands of times per step).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class V>
class PairTable {
 public:
  size_t size() const { return keys_.size(); }
  V& value(size_t i) { return values_[i]; }
  uint64_t key(size_t i) const { return keys_[i]; }

  // The entry's dense index; inserted tells whether it is new (value-initialised).
  size_t find_or_insert(uint64_t key, bool& inserted) {
    if ((keys_.size() + 1) * 2 > slots_.size()) grow();
    size_t i = home(key);
    while (slots_[i] >= 0) {
      if (keys_[static_cast<size_t>(slots_[i])] == key) {
        inserted = false;
        return static_cast<size_t>(slots_[i]);
      }
      i = (i + 1) & mask_;
    }
    inserted = true;
    slots_[i] = static_cast<int32_t>(keys_.size());
    keys_.push_back(key);
    values_.emplace_back();
    return keys_.size() - 1;
  }

  // Removes the entry at dense index d; the last entry moves to d.
  void erase_at(size_t d) {
    size_t i = slot_of(keys_[d]);
    // Backward-shift deletion keeps every probe chain unbroken.
    size_t j = i;
    for (;;) {
      j = (j + 1) & mask_;
      if (slots_[j] < 0) break;
      const size_t k = home(keys_[static_cast<size_t>(slots_[j])]);
      const bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
      if (!between) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = -1;
    const size_t last = keys_.size() - 1;
    if (d != last) {
      keys_[d] = keys_[last];
      values_[d] = std::move(values_[last]);
      slots_[slot_of(keys_[d])] = static_cast<int32_t>(d);
    }
    keys_.pop_back();
    values_.pop_back();
  }

  void clear() {
    keys_.clear();
    values_.clear();
    slots_.assign(slots_.size(), -1);
  }

 private:
  size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }
  size_t slot_of(uint64_t key) const {
    size_t i = home(key);
    while (keys_[static_cast<size_t>(slots_[i])] != key) i = (i + 1) & mask_;
    return i;
  }
  void grow() {
    const size_t cap = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(cap, -1);
    mask_ = cap - 1;
    for (size_t d = 0; d < keys_.size(); ++d) {
      size_t i = home(keys_[d]);
      while (slots_[i] >= 0) i = (i + 1) & mask_;
      slots_[i] = static_cast<int32_t>(d);
    }
  }

  std::vector<int32_t> slots_;
  std::vector<uint64_t> keys_;
  std::vector<V> values_;
  size_t mask_ = 0;
};

}  // namespace eng
