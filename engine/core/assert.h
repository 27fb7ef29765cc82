// Engine invariants: ENG_ASSERT(condition, "what must hold") states something the engine's own code
// guarantees, and checks it in debug builds only (the sanitizer suite runs them). A broken one
// prints what must hold, the condition, the file and the line to standard error and aborts.
// Release builds (NDEBUG) do not evaluate the condition.
// Never for input: bad scene data, a missing resource or a wrong call from game code is logged and
// skipped (CONVENTIONS.md), never asserted.
#pragma once

namespace eng::detail {
[[noreturn]] void assert_failed(const char* what, const char* condition, const char* file, int line);
}  // namespace eng::detail

#ifdef NDEBUG
#define ENG_ASSERT(condition, what) ((void)0)
#else
#define ENG_ASSERT(condition, what) \
  ((condition) ? (void)0 : ::eng::detail::assert_failed(what, #condition, __FILE__, __LINE__))
#endif
