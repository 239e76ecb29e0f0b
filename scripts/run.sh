#!/usr/bin/env bash
# Installs what is missing, builds, then starts the middleware simulator and the application
# against it. Without a display the application runs under Xvfb.
# It builds in its own folder, build-run/ (RelWithDebInfo, no tests), apart from the Debug build with
# tests in build/ that scripts/test.sh and a build by hand use: neither reconfigures the other's.
# Like CI's build, it compiles in unity units with line tables only (enough for a backtrace): a
# newcomer's first start then costs about a third. ESIR_DEBUG_INFO and ESIR_UNITY_BUILD ask for others.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ESIR_RUN_BUILD_DIR:-$root/build-run}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESIR_BUILD_TESTS=OFF \
  -DESIR_DEBUG_INFO="${ESIR_DEBUG_INFO:-lines}" -DESIR_UNITY_BUILD="${ESIR_UNITY_BUILD:-ON}"
cmake --build "$build" --parallel "$(nproc)" --target esir esir-mw-sim

data=${XDG_DATA_HOME:-$HOME/.local/share}/esir-demo
mkdir -p "$data"
port=${ESIR_SIM_PORT:-3566}

"$build/simulator/esir-mw-sim" --port "$port" --seed demo --db "$data/middleware.sqlite" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT

# The simulator's environment for this run: nothing secret in it, but keep it private anyway.
umask 077
cat > "$data/env" <<ENV
MW_API_URL=http://127.0.0.1:$port/api/
CLOUD=false
SN=SIM-0001
TITLE=Malvo ESIR
ENV
export ESIR_ENV="$data/env"

# A local terminal starts with receipt printing off until the print set-up switches it on; the demo
# terminal prints from its first start (an existing preference file is left as it is).
prefs_dir=${XDG_DATA_HOME:-$HOME/.local/share}/Malvo/esir
if [ ! -e "$prefs_dir/preferences.json" ]; then
  mkdir -p "$prefs_dir"
  printf '{"prefPrintEnabled": "enabled"}\n' > "$prefs_dir/preferences.json"
fi

# Not exec: the trap above must still stop the simulator when the application ends.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/app/esir" "$@"
else
  "$build/src/app/esir" "$@"
fi
