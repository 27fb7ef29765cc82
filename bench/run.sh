#!/usr/bin/env bash
# Builds the engine stress benchmark in Release (in its own build directory) when needed and runs it,
# then the bare Box2D peer of the same scene, and prints their ratio; then the letter walk with the
# store on disk and in memory, and their ratio.
#   BENCH_N=1000 BENCH_FRAMES=600 bench/run.sh        BENCH_PEER=0 skips the peer
#   BENCH_WALK_RUNS=7                                 runs of the letter walk per store
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=OFF -DENG_BUILD_BENCH=ON >/dev/null
fi
targets=(engine_bench letter_walk_bench)
PEERS_DIR=${PEERS_DIR:-../shared/bench/peers}
[ "${BENCH_PEER:-1}" = 1 ] && [ -f "$PEERS_DIR/box2d/raw.cpp" ] && targets+=(box2d_peer)
if ! build_log=$(cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}" 2>&1); then
  echo "$build_log" >&2
  exit 1
fi
engine_line=$("$BUILD_DIR/bench/engine_bench")
echo "$engine_line"
if [ -x "$BUILD_DIR/bench/box2d_peer" ] && [ "${BENCH_PEER:-1}" = 1 ]; then
  peer_line=$("$BUILD_DIR/bench/box2d_peer")
  echo "$peer_line"
  e=$(sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$engine_line")
  p=$(sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$peer_line")
  awk -v e="$e" -v p="$p" 'BEGIN { printf "ratio engine/box2d=%.3f\n", e / p }'
fi
"$BUILD_DIR/bench/letter_walk_bench"
