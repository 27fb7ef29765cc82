/*
 * Random index draws for spawners, with few repeats or with none until a bag runs out.
 */
#include "minigames/kits/effects/SpawnDraws.h"

#include "engine/core/random.h"

namespace kits {

int draw_spawn_index(int count, int last) {
  int i = eng::random().range_int(0, count);
  // With count 4, the chance of a repeat falls from 1/4 to 1/16.
  if (i == last) i = eng::random().range_int(0, count);
  return i;
}

}  // namespace kits

void VariationBag::Refill(int n) {
  size = n;
  indexes.clear();
  for (int i = 0; i < n; ++i) indexes.push_back(i);
}

int VariationBag::Draw() {
  // size remains from the last Refill; if it is 0, the bag stays empty.
  if (indexes.empty()) Refill(size);
  if (indexes.empty()) return -1;
  const size_t k = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(indexes.size())));
  const int v = indexes[k];
  indexes.erase(indexes.begin() + static_cast<long>(k));
  return v;
}
