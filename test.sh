#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh [CTEST-ARGS]             Release build in build/
#   ./test.sh --sanitize [CTEST-ARGS]  Debug build with the address and undefined-behaviour
#                                      sanitizers in build-sanitize/
# ENG_CMAKE_ARGS adds configure options (for example -DENG_WERROR=ON) and reconfigures;
# JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=${JOBS:-$(nproc)}
bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  shift
  BUILD_DIR=${BUILD_DIR:-build-sanitize}
  CONFIG=(-DCMAKE_BUILD_TYPE=Debug -DENG_SANITIZE=ON)
  # A sanitizer report fails the test that made it.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
else
  BUILD_DIR=${BUILD_DIR:-build}
  CONFIG=(-DCMAKE_BUILD_TYPE=Release)
fi
read -r -a EXTRA <<<"${ENG_CMAKE_ARGS:-}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || [ ${#EXTRA[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${CONFIG[@]}" -DENG_BUILD_TESTS=ON "${EXTRA[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$JOBS"
# No test may open a window or an audio device.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$JOBS" "$@"
