#!/usr/bin/env bash
# Configures a build directory: scripts/configure.sh DIR CMAKE-ARGS...
# A new directory is made for Ninja when it is there (it compiles a target's files while the
# libraries it links are still being built, where make waits for them); one already configured
# keeps its generator, and CMAKE_GENERATOR chooses another.
set -euo pipefail
dir=$1
shift
gen=()
if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1; then
  gen=(-G Ninja)
fi
exec cmake -S "$(dirname "$0")/.." -B "$dir" "${gen[@]}" "$@"
