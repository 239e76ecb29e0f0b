#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test under the offscreen platform.
# Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ESIR_BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"

werror=OFF
if [ -n "${CI:-}" ] || [ -n "${ESIR_WERROR:-}" ]; then
  werror=ON
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DESIR_WERROR=$werror
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
