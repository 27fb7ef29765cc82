#!/usr/bin/env bash
# Installs what the physics comparison runs beside the engine, only when it is missing: LÖVE (the
# Lua peer of the stress scene) and valgrind (instruction counts, steady on a loaded machine).
set -euo pipefail
exec "$(dirname "$0")/../scripts/install-missing.sh" love valgrind
