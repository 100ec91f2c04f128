#!/usr/bin/env bash
# Installs what the build needs, builds the game and starts it in a window.
# Extra arguments go to the game (for example --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kites
exec ./build/kites "$@"
