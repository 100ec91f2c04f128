#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the screenshots need.
# Safe to run again; uses sudo when not root.
#   scripts/install-deps.sh        the build, the tests and the screenshots
#   scripts/install-deps.sh fuzz   also clang and libFuzzer, for the fuzz preset
#   scripts/install-deps.sh web    also the browser build and its checks in headless Chromium
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-mixer-dev
  libbullet-dev libsqlite3-dev libglm-dev libstb-dev libimgui-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
)
if [ "${1:-}" = "fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi
if [ "${1:-}" = "web" ]; then
  # tcl and dpkg-dev make SQLite's single source file and unpack the source packages;
  # ccache lets the game's build reuse the tests' objects.
  packages+=(emscripten node-acorn chromium tcl dpkg-dev xz-utils ccache)
  command -v npm >/dev/null || packages+=(npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
