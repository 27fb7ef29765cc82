#!/usr/bin/env bash
# Installs the Debian packages the content generators need, only when one is missing.
# The generators run with Debian's own /usr/bin/python3, the interpreter python3-pil installs into.
set -euo pipefail

PACKAGES=(
  python3 python3-pil python3-fonttools python3-numpy python3-scipy libraqm0
  fonts-hosny-amiri fonts-noto-color-emoji
  espeak-ng vorbis-tools
)

exec "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
