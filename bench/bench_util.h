// What every benchmark program reads its settings and folds its rounds with.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

// A whole-number setting from the environment, or `fallback` when it is not set.
inline int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

// The middle value (the upper of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
