#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   ./test.sh [CTEST-ARGS]             Release build in build/
#   ./test.sh --sanitize [CTEST-ARGS]  Debug build with the address and undefined-behaviour
#                                      sanitizers in build-sanitize/
# --build-only builds without testing, --test-only tests what was built (CI overlaps the two
# builds' steps with them).
# ENG_CMAKE_ARGS adds configure options (for example -DENG_WERROR=ON) and reconfigures;
# JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=${JOBS:-$(nproc)}
SANITIZE=0 BUILD=1 TEST=1
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) SANITIZE=1 ;;
    --build-only) TEST=0 ;;
    --test-only) BUILD=0 ;;
    *) break ;;
  esac
  shift
done
if [ "$SANITIZE" -eq 1 ]; then
  BUILD_DIR=${BUILD_DIR:-build-sanitize}
  CONFIG=(-DCMAKE_BUILD_TYPE=Debug -DENG_SANITIZE=ON)
  # A sanitizer report fails the test that made it.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
else
  BUILD_DIR=${BUILD_DIR:-build}
  CONFIG=(-DCMAKE_BUILD_TYPE=Release)
fi
if [ "$BUILD" -eq 1 ]; then
  bash scripts/setup.sh
  read -r -a EXTRA <<<"${ENG_CMAKE_ARGS:-}"
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || [ ${#EXTRA[@]} -gt 0 ]; then
    bash scripts/configure.sh "$BUILD_DIR" "${CONFIG[@]}" -DENG_BUILD_TESTS=ON "${EXTRA[@]}" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j"$JOBS"
fi
if [ "$TEST" -eq 1 ]; then
  # No test may open a window or an audio device.
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER
  ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 900 -j"$JOBS" "$@"
fi
