// How the spawners of several kits draw what comes next.
// - draw_spawn_index: a random index in [0, count); when it equals `last`, one redraw (which may
//   repeat).
// - VariationBag: the indexes 0 .. n - 1 of a template's variations, each drawn once, uniformly
//   among those left, before any comes twice; an empty bag refills itself; Draw answers -1 when
//   there are no variations.
#pragma once

#include <vector>

namespace kits {
int draw_spawn_index(int count, int last);
}  // namespace kits

struct VariationBag {
  std::vector<int> indexes;
  int size = 0;

  void Refill(int n);
  int Draw();
};
