// Array and list shuffles and shifts. Draws use the engine's random service (exclusive upper bound).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace Vennrit::Utils {

class CollectionsUtils {
 public:
  // A single-cycle shuffle: element i is swapped with one drawn from 0..i-1, so every element
  // leaves its place.
  template <class T>
  static void Shuffle(std::vector<T>& objects) {
    for (int i = static_cast<int>(objects.size()) - 1; i >= 1; --i) {
      const int j = eng::random().range_int(0, i);
      std::swap(objects[static_cast<size_t>(i)], objects[static_cast<size_t>(j)]);
    }
  }
  template <class T>
  static std::vector<T>& ShuffleArray(std::vector<T>& objects) {
    Shuffle(objects);
    return objects;
  }
  // Element i = element i + shifts; the last `shifts` become empty. A shift beyond the count
  // empties everything (no write past the end).
  template <class T>
  static void ShiftLeft(std::vector<T>& lst, int shifts) {
    const int n = static_cast<int>(lst.size());
    if (shifts <= 0) return;
    if (shifts > n) shifts = n;
    for (int i = 0; i + shifts < n; ++i) lst[static_cast<size_t>(i)] = lst[static_cast<size_t>(i + shifts)];
    for (int i = n - shifts; i < n; ++i) lst[static_cast<size_t>(i)] = T{};
  }
  template <class T>
  static void ShiftRight(std::vector<T>& lst, int shifts) {
    const int n = static_cast<int>(lst.size());
    if (shifts <= 0) return;
    if (shifts > n) shifts = n;
    for (int i = n - 1; i - shifts >= 0; --i) lst[static_cast<size_t>(i)] = lst[static_cast<size_t>(i - shifts)];
    for (int i = 0; i < shifts; ++i) lst[static_cast<size_t>(i)] = T{};
  }
  template <class T>
  static void Swap(std::vector<T>& list, int indexA, int indexB) {
    std::swap(list[static_cast<size_t>(indexA)], list[static_cast<size_t>(indexB)]);
  }
};

}  // namespace Vennrit::Utils

// The uniform list shuffle: element i is swapped with one drawn from i..n-1.
class IListExtensions {
 public:
  template <class T>
  static void Shuffle(std::vector<T>& ts) {
    const int n = static_cast<int>(ts.size());
    for (int i = 0; i < n - 1; ++i) {
      const int j = eng::random().range_int(i, n);
      std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
    }
  }
};
