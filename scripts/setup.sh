#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing. Ninja and mold only make
# builds faster: a build directory made without them works the same.
set -euo pipefail

PACKAGES=(
  cmake g++ make ninja-build mold pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev
  libicu-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev
  fonts-hosny-amiri
)

exec "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
