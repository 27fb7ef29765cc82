#!/usr/bin/env bash
# Builds the benchmarks in Release (in their own build directory) when needed and prints one line
# per figure:
#   - the stress scene at N = 250, 1000 and 4000 beside bare Box2D and LÖVE: ms per frame as medians
#     of BENCH_REPEAT rotated rounds (default 5), instructions by valgrind where it is installed, and
#     the ratios side by side (bench/stress.sh, which installs LÖVE when it is missing);
#   - every scene of the build list headless, ms per frame without start-up (bench/scene_bench.cpp);
#   - UI layout with one element moving: a 2,000-deep chain, 1,000 and 8,000 siblings, and one of
#     1,000 and 8,000 children of a layout group growing (ms and element steps per frame);
#   - loading a scene of one 10,000-deep chain of objects (ms per load);
#   - sweeping the stress scene's 1,000, 4,000 and 16,000 root objects, by a scene load and by the
#     quit's teardown (microseconds a root: flat when both are linear);
#   - the letter walk with the store on disk and in memory, and their ratio (BENCH_WALK_RUNS=7);
#   - the Tracing screen for sheen with its three forms self-traced (bench/tracing_bench.cpp);
#   - every game row of the slot table playing its winning script, beside the stress scene at
#     N = 1000 of the same run (bench/games_bench.cpp);
#   - every "Kit_" sample of the build list with its scripted taps, beside the same stress figure,
#     and Kit_Common drawn headless with its blur on and off, and the blur's cost alone
#     (bench/kit_bench.cpp);
#   - headless screenshots at 1920 x 1080: what one adds to its frame and when its file is written
#     (bench/screenshot_bench.cpp);
#   - screens in a 1280 x 720 window, frames per second and draw calls per frame, and the blur's
#     cost alone (bench/window_bench.cpp), on $DISPLAY, else on an Xvfb display of its own (skipped
#     without Xvfb: apt-get install xvfb).
#   BENCH_PEER=0 skips the peers; BENCH_ONLY=stress|scenes|ui-chain|load|walk|tracing|games|kits|
#   screenshots|window runs one part.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
JOBS=${BENCH_JOBS:-8}
REPEAT=${BENCH_REPEAT:-5}
ONLY=${BENCH_ONLY:-all}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=OFF -DENG_BUILD_BENCH=ON >/dev/null
fi
targets=(engine_bench scene_bench letter_walk_bench tracing_bench games_bench kit_bench)
targets+=(screenshot_bench window_bench)
if ! build_log=$(cmake --build "$BUILD_DIR" -j"$JOBS" --target "${targets[@]}" 2>&1); then
  echo "$build_log" >&2
  exit 1
fi
ms_of() { sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [ "$ONLY" = all ] || [ "$ONLY" = stress ]; then
  stress_log=$(mktemp)
  BENCH_BUILD_DIR=$BUILD_DIR BENCH_REPEAT=$REPEAT BENCH_JOBS=$JOBS bash bench/stress.sh | tee "$stress_log"
  stress_1000=$(sed -n 's/^stress N=1000 ms_per_frame engine=\([0-9.]*\).*/\1/p' "$stress_log")
  rm -f "$stress_log"
fi

if [ "$ONLY" = all ] || [ "$ONLY" = scenes ]; then
  "$BUILD_DIR/bench/scene_bench"
fi

if [ "$ONLY" = all ] || [ "$ONLY" = ui ] || [ "$ONLY" = ui-chain ]; then
  BENCH_DEPTH=2000 "$BUILD_DIR/bench/engine_bench" ui-chain
  for n in 1000 8000; do BENCH_N=$n "$BUILD_DIR/bench/engine_bench" ui-wide; done
  for n in 1000 8000; do BENCH_N=$n BENCH_FRAMES=200 "$BUILD_DIR/bench/engine_bench" ui-grow; done
fi

if [ "$ONLY" = all ] || [ "$ONLY" = load ]; then
  BENCH_DEPTH=10000 "$BUILD_DIR/bench/engine_bench" load-deep
  for n in 1000 4000 16000; do BENCH_N=$n "$BUILD_DIR/bench/engine_bench" teardown; done
fi

if [ "$ONLY" = all ] || [ "$ONLY" = walk ]; then
  "$BUILD_DIR/bench/letter_walk_bench"
fi

if [ "$ONLY" = all ] || [ "$ONLY" = tracing ]; then
  "$BUILD_DIR/bench/tracing_bench"
fi

# The stress figure the game and kit lines are divided by: this run's, measured once.
stress_figure() {
  if [ -z "${stress_1000:-}" ]; then
    stress_1000=$(ms_of "$(BENCH_N=1000 "$BUILD_DIR/bench/engine_bench" stress)")
  fi
}

if [ "$ONLY" = all ] || [ "$ONLY" = games ]; then
  stress_figure
  BENCH_STRESS_MS=$stress_1000 "$BUILD_DIR/bench/games_bench"
fi

if [ "$ONLY" = all ] || [ "$ONLY" = kits ]; then
  stress_figure
  BENCH_STRESS_MS=$stress_1000 "$BUILD_DIR/bench/kit_bench"
fi

if [ "$ONLY" = all ] || [ "$ONLY" = screenshots ]; then
  "$BUILD_DIR/bench/screenshot_bench"
fi

# The window bench draws on $DISPLAY, else on an Xvfb display of its own (the first free number
# from 90), stopped afterwards.
if [ "$ONLY" = all ] || [ "$ONLY" = window ]; then
  if [ -n "${DISPLAY:-}" ]; then
    "$BUILD_DIR/bench/window_bench"
  elif command -v Xvfb >/dev/null; then
    d=90
    while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
    Xvfb ":$d" -screen 0 1600x900x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
    DISPLAY=":$d" "$BUILD_DIR/bench/window_bench" || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  else
    echo "window skipped=no-display-and-no-Xvfb (apt-get install xvfb)"
  fi
fi
