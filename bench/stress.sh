#!/usr/bin/env bash
# The stress scene (bench/engine_bench.cpp) beside its peers at N = 250, 1000 and 4000, one line
# per N:
#   - timed: ms per frame of the engine, bare Box2D and LÖVE, each the median of BENCH_REPEAT
#     rounds (default 5); every round runs the three in a rotated order, so a load that drifts
#     during the run falls on each of them alike;
#   - by instructions (when valgrind is installed): the instructions of the frame loop alone (a
#     run of BENCH_FRAMES frames less one of none, which leaves out start-up and the scene's
#     building), steady however loaded the machine is. BENCH_INSTR=0 skips them.
# The engine and the Box2D peer print the bodies' mean height: equal, they did the same Box2D work.
#   BENCH_BUILD_DIR (default build-bench, configured and built when needed), BENCH_SIZES
#   (default "250 1000 4000"), PEERS_DIR (the peers; by default beside the project), BENCH_PEER=0
#   (the engine alone).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
REPEAT=${BENCH_REPEAT:-5}
FRAMES=${BENCH_FRAMES:-600}
SIZES=${BENCH_SIZES:-250 1000 4000}
JOBS=${BENCH_JOBS:-6}

# The peers live beside the project: next to this checkout, or next to the main checkout when this
# is a linked work tree.
find_peers() {
  local common
  for d in "${PEERS_DIR:-}" ../shared/bench/peers; do
    [ -n "$d" ] && [ -f "$d/box2d/raw.cpp" ] && { (cd "$d" && pwd); return; }
  done
  if common=$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null) &&
    [ -f "$common/../../shared/bench/peers/box2d/raw.cpp" ]; then
    (cd "$common/../../shared/bench/peers" && pwd)
  fi
}
peers=
[ "${BENCH_PEER:-1}" = 1 ] && peers=$(find_peers)
if [ -n "$peers" ] && ! bash bench/setup-peers.sh >&2; then
  echo "stress: LÖVE or valgrind could not be installed; going on without what is missing" >&2
fi

# Configured with the peers' directory, so that the Box2D peer is one of the targets.
cached_peers=$(sed -n 's/^ENG_BENCH_PEERS_DIR:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || { [ -n "$peers" ] && [ "$cached_peers" != "$peers" ]; }; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DENG_BUILD_TESTS=OFF -DENG_BUILD_BENCH=ON \
    ${peers:+-DENG_BENCH_PEERS_DIR="$peers"} >/dev/null
fi
targets=(engine_bench)
[ -n "$peers" ] && targets+=(box2d_peer)
if ! build_log=$(cmake --build "$BUILD_DIR" -j"$JOBS" --target "${targets[@]}" 2>&1); then
  echo "$build_log" >&2
  exit 1
fi

engine=("$BUILD_DIR/bench/engine_bench" stress)
box2d=()
[ -n "$peers" ] && box2d=("$BUILD_DIR/bench/box2d_peer")
love=()
# LÖVE wants a runtime directory even without a window.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
[ -n "$peers" ] && command -v love >/dev/null && love=(env XDG_RUNTIME_DIR="$runtime" love "$peers/love")
if [ -z "$peers" ] && [ "${BENCH_PEER:-1}" = 1 ]; then echo "stress: no peers found (PEERS_DIR), the engine alone" >&2; fi

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.3f", a / b }'; }
# Instructions valgrind counts for one run of the command at n bodies and f frames.
instructions() {
  local n=$1 f=$2
  shift 2
  BENCH_N=$n BENCH_FRAMES=$f valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$@" 2>&1 |
    sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' | tr -d ,
}

with_instr=0
if [ "${BENCH_INSTR:-1}" = 1 ] && command -v valgrind >/dev/null; then with_instr=1; fi
names=(engine)
[ ${#box2d[@]} -gt 0 ] && names+=(box2d)
[ ${#love[@]} -gt 0 ] && names+=(love)
command_of() {
  case $1 in
    engine) cmd=("${engine[@]}") ;;
    box2d) cmd=("${box2d[@]}") ;;
    love) cmd=("${love[@]}") ;;
  esac
}

declare -A ms=() mean_y=()
for n in $SIZES; do
  declare -A all=()
  for ((r = 0; r < REPEAT; ++r)); do
    for ((k = 0; k < ${#names[@]}; ++k)); do
      name=${names[$(((k + r) % ${#names[@]}))]}
      command_of "$name"
      line=$(BENCH_N=$n BENCH_FRAMES=$FRAMES "${cmd[@]}" 2>/dev/null)
      all[$name]+="$(field ms_per_frame "$line") "
      mean_y[$name.$n]=$(field mean_y "$line")
    done
  done
  out="stress N=$n ms_per_frame"
  for name in "${names[@]}"; do
    ms[$name.$n]=$(tr ' ' '\n' <<<"${all[$name]}" | grep . | median)
    out+=" $name=${ms[$name.$n]}"
  done
  out+=" (median of $REPEAT rotated rounds: ${all[engine]% })"
  if [ -n "${mean_y[box2d.$n]:-}" ] && [ "${mean_y[engine.$n]}" != "${mean_y[box2d.$n]}" ]; then
    out+=" mean_y differs: engine=${mean_y[engine.$n]} box2d=${mean_y[box2d.$n]}"
  fi
  echo "$out"
done

# The counts do not depend on the load, so their runs go side by side (BENCH_JOBS at a time), once
# the timed rounds are over.
declare -A ir=()
if [ "$with_instr" = 1 ]; then
  ir_dir=$(mktemp -d)
  trap 'rm -rf "$runtime" "$ir_dir"' EXIT
  for n in $SIZES; do
    for name in engine box2d; do
      [ "$name" = box2d ] && [ ${#box2d[@]} -eq 0 ] && continue
      command_of "$name"
      for f in 0 "$FRAMES"; do
        while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
        instructions "$n" "$f" "${cmd[@]}" >"$ir_dir/$name.$n.$f" &
      done
    done
  done
  wait
  for n in $SIZES; do
    out="stress N=$n instructions"
    for name in engine box2d; do
      [ -s "$ir_dir/$name.$n.0" ] || continue
      ir[$name.$n]=$(($(cat "$ir_dir/$name.$n.$FRAMES") - $(cat "$ir_dir/$name.$n.0")))
      out+=" $name=${ir[$name.$n]}"
    done
    echo "$out (the loop of $FRAMES frames, valgrind)"
  done
fi

echo "stress ratios: engine to bare Box2D timed / by instructions, engine to LÖVE timed (below 1: the engine is faster)"
for n in $SIZES; do
  echo "stress ratio N=$n engine/box2d=$(ratio "${ms[engine.$n]}" "${ms[box2d.$n]:-}")" \
    "engine/box2d_instructions=$(ratio "${ir[engine.$n]:-}" "${ir[box2d.$n]:-}")" \
    "engine/love=$(ratio "${ms[engine.$n]}" "${ms[love.$n]:-}")"
done
