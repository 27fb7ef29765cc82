/*
 * Prints the broken invariant to standard error, flushes it before the process ends, and aborts.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void assert_failed(const char* what, const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, what, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace eng::detail
