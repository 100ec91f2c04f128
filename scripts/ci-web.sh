#!/usr/bin/env bash
# CI for the browser version: builds it (libraries cached in KITES_WEB_DEPS, default
# ~/.cache/kites-web), runs the headless tests under node, then checks the game in
# headless Chromium against the desktop build: a replay's final dump, a picture of the
# match, a name that survives a reload, taps and a two-finger hold, and shared matches that
# end in the desktop's final hash.
# The desktop game for the references is build-ci/kites (KITES_DESKTOP_BUILD=DIR for
# another build); it is built here when it is not there.
# Usage: scripts/ci-web.sh [OUT_DIR]   (screenshots and dumps land there)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web/checks}"
desktop="${KITES_DESKTOP_BUILD:-build-ci}"
start=$(date +%s)
deps="${KITES_WEB_DEPS:-$HOME/.cache/kites-web}"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

echo "== browser: packages and libraries"
bash scripts/install-deps.sh web
KITES_WEB_DEPS="$deps" bash scripts/build-web-deps.sh

echo "== browser: the headless tests under node"
cmake --preset web-tests -DKITES_WEB_PREFIX="$deps/prefix" >/dev/null
cmake --build --preset web-tests --target kites_tests kites_headless
ctest --preset web-tests

echo "== browser: the game"
cmake --preset web -DKITES_WEB_PREFIX="$deps/prefix" >/dev/null
cmake --build --preset web --target kites
for f in kites.js kites.wasm kites.data kites-later.js kites-later.data; do gzip -9 -k -f -n "build-web/$f"; done
echo "kites.wasm $(stat -c %s build-web/kites.wasm) bytes ($(stat -c %s build-web/kites.wasm.gz) gzipped), kites.data $(stat -c %s build-web/kites.data) bytes ($(stat -c %s build-web/kites.data.gz) gzipped), kites-later.data $(stat -c %s build-web/kites-later.data) bytes ($(stat -c %s build-web/kites-later.data.gz) gzipped)"

echo "== browser: desktop references"
if [ ! -x "$desktop/kites" ]; then
  [ "$desktop" = build-ci ] || { echo "ci-web: no desktop game in $desktop"; exit 1; }
  echo "ci-web: building the desktop game into build-ci/"
  bash scripts/install-deps.sh
  cmake --preset ci >/dev/null
  cmake --build --preset ci --target kites
fi
rm -rf "$out"
mkdir -p "$out"
replay=replays/career_level0.txt
seed=$(sed -n 's/^# --seed \([0-9]*\).*/\1/p' "$replay" | head -1)
shot_frame=240
# The desktop's window, as the browser's: a window adds objects of its own (house ads).
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop/kites" --frames 560 --seed "$seed" \
  --script "$replay" --store "$out/desktop.db" --dump "$out/desktop-dump.json" 2>"$out/desktop.log"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop/kites" --seed "$seed" --script "$replay" \
  --frames $((shot_frame + 1)) --store "$out/desktop-shot.db" --screenshot "$out/match-desktop.png" \
  2>>"$out/desktop.log"

share_args=()
if [ "${KITES_WEB_SHARE:-1}" = 1 ]; then
  # Shared matches (KITES_WEB_SHARE=0 leaves them out): a link plays to the same last bit
  # on the desktop and in the browser, so their final hashes must agree.
  echo "== browser: shared matches, links made on the desktop"
  # A timed match and a daily sky as links, and the hash the desktop's window ends on when
  # it watches each (at the phone's shape) for the browser to match.
  share="$out/share"
  mkdir -p "$share"
  timed_flags=$(sed -n 's/^# \(--.*\)/\1/p' replays/timed_match.txt | head -1)
  # shellcheck disable=SC2086
  "$desktop/kites" --headless --script replays/timed_match.txt $timed_flags --frames 7260 \
    --clock 2026-12-24T09:30:00 --link >"$share/timed-link.txt"
  "$desktop/kites" --headless --script tests/web/daily_sky.txt --link >"$share/daily-link.txt"
  for name in timed daily; do
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop/kites" --watch "$(cat "$share/$name-link.txt")" \
      --frames 100000 --size 1688x780 2>"$share/$name-desktop.log"
    sed -n 's/.*watched to the end: //p' "$share/$name-desktop.log" | tail -1 >"$share/$name-hash.txt"
  done
  share_args=(--share-links "$share")
fi

echo "== browser: checks in headless Chromium"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/checks.mjs --build build-web --out "$out" --replay "$replay" --shot-frame "$shot_frame" \
  --desktop-dump "$out/desktop-dump.json" --desktop-shot "$out/match-desktop.png" \
  "${share_args[@]}"
echo "== browser CI finished in $(($(date +%s) - start)) s"
