#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the cashier application.
# Packages that are already installed are skipped, so a warm machine pays almost nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-httpserver-dev qt6-pdf-dev qt6-svg-dev
  qt6-multimedia-dev libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins
  qcoro-qt6-dev nlohmann-json3-dev libbenchmark-dev libqrencode-dev libzxing-dev libxlsxwriter-dev zlib1g-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-material-design-icons-iconfont
  xvfb xauth xdotool x11-xserver-utils libxcb1-dev libxcb-xtest0-dev
  qt6-translations-l10n dbus at-spi2-core
)
# Optional: the compiler and runtime of the sanitizer build (ESIR_SANITIZE, see README).
if [ "${ESIR_DEPS_SANITIZE:-0}" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
