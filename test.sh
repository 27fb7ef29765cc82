#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
# No test may open a window or an audio device.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
