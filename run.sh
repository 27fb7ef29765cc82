#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the game. Arguments go to the game:
#   ./run.sh                       play in a window
#   ./run.sh --headless --frames 600 --trace run.jsonl   the scripted harness
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-release}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target alphabet_islands >/dev/null
exec "$BUILD_DIR/app/alphabet_islands" "$@"
