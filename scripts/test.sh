#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test under the offscreen platform.
# Usage: scripts/test.sh [ctest arguments...]
# It builds in build/ (Debug, tests on), the folder of a build by hand; scripts/run.sh keeps its own
# build-run/. ESIR_JOBS sets the parallelism of the build and the tests (all cores by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ESIR_BUILD_DIR:-$root/build}
jobs=${ESIR_JOBS:-$(nproc)}

bash "$root/scripts/deps.sh"

# Warnings become errors under CI or when asked; otherwise the folder keeps the setting it has, so
# a folder configured by hand with -DESIR_WERROR=ON is not reconfigured (and rebuilt) here.
werror=()
if [ -n "${CI:-}" ] || [ -n "${ESIR_WERROR:-}" ]; then
  werror=(-DESIR_WERROR=ON)
fi
# CI needs backtraces, not a debugger: line tables only (ESIR_DEBUG_INFO=lines) compile faster. A
# folder built by hand keeps the setting it has unless ESIR_DEBUG_INFO asks for another.
debuginfo=()
if [ -n "${ESIR_DEBUG_INFO:-}" ]; then
  debuginfo=(-DESIR_DEBUG_INFO="$ESIR_DEBUG_INFO")
elif [ -n "${CI:-}" ]; then
  debuginfo=(-DESIR_DEBUG_INFO=lines)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DESIR_BUILD_TESTS=ON "${werror[@]}" \
  "${debuginfo[@]}"
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
