#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the tests.
# Usage: scripts/test.sh [preset]   (default, ci or asan; under CI=true the default is ci,
# which treats warnings as errors; asan builds with clang, and the fuzz targets too)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${CI:-}" = "true" ]; then preset="${1:-ci}"; else preset="${1:-default}"; fi
if [ "$preset" = asan ]; then bash scripts/install-deps.sh fuzz; else bash scripts/install-deps.sh; fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# KITES_TEST_PRELOAD: libraries loaded into every test process (and not into the build).
if [ -n "${KITES_TEST_PRELOAD:-}" ]; then
  LD_PRELOAD="$KITES_TEST_PRELOAD" ctest --preset "$preset"
else
  ctest --preset "$preset"
fi
