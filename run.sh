#!/usr/bin/env bash
# Installs what is missing, builds in Release and runs the game. Arguments go to the game:
#   ./run.sh                       play in a window
#   ./run.sh --headless --frames 600 --data-dir scratch/data --trace scratch/run.jsonl
#                                  the scripted harness (scratch/ is kept out of git)
# The build goes to build-release/ (BUILD_DIR) with JOBS parallel jobs (default: every core); its
# progress is shown on standard error, so the game's standard output (--dump-types,
# --check-content) stays clean.
set -euo pipefail
cd "$(dirname "$0")"
JOBS=${JOBS:-$(nproc)}
bash scripts/setup.sh >&2
BUILD_DIR=${BUILD_DIR:-build-release}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  echo "run.sh: configuring a Release build in $BUILD_DIR" >&2
  bash scripts/configure.sh "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=OFF >/dev/null
fi
echo "run.sh: building the game in $BUILD_DIR ($JOBS jobs; the first build takes a few minutes)" >&2
cmake --build "$BUILD_DIR" -j"$JOBS" --target alphabet_islands >&2
exec "$BUILD_DIR/app/alphabet_islands" "$@"
