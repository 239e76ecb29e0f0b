#!/usr/bin/env bash
# Installs what is missing, configures, builds (the benchmarks too) and runs every test.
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
# A cold build under CI costs less than half with line tables only (backtraces need no more) and
# unity units (see README). A folder built by hand keeps the settings it has unless ESIR_DEBUG_INFO
# or ESIR_UNITY_BUILD ask for others.
cheap=()
if [ -n "${CI:-}" ]; then
  cheap=(-DESIR_DEBUG_INFO=lines -DESIR_UNITY_BUILD=ON)
fi
if [ -n "${ESIR_DEBUG_INFO:-}" ]; then
  cheap+=(-DESIR_DEBUG_INFO="$ESIR_DEBUG_INFO")
fi
if [ -n "${ESIR_UNITY_BUILD:-}" ]; then
  cheap+=(-DESIR_UNITY_BUILD="$ESIR_UNITY_BUILD")
fi
# The benchmarks are compiled (not run) with the tests, so that they never break unseen.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DESIR_BUILD_TESTS=ON -DESIR_BUILD_BENCH=ON "${werror[@]}" \
  "${cheap[@]}"
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
