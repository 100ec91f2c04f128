#!/usr/bin/env bash
# Builds the browser version (WebAssembly + WebGL 2) into build-web/ and, with --serve,
# serves it at http://127.0.0.1:PORT/ (default 8080).
# Usage: scripts/build-web.sh [--serve [PORT]]
# The libraries are built once into ~/.cache/kites-web (KITES_WEB_DEPS=DIR for another
# folder) by scripts/build-web-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
deps="${KITES_WEB_DEPS:-$HOME/.cache/kites-web}"
KITES_WEB_DEPS="$deps" bash scripts/build-web-deps.sh
# Emscripten's JavaScript optimiser needs Debian's acorn, which a node from elsewhere
# does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --preset web -DKITES_WEB_PREFIX="$deps/prefix" >/dev/null
cmake --build --preset web --target kites
# Gzipped beside each big file, for a static host that sends those when the browser takes
# gzip (serve.mjs does).
for f in kites.js kites.wasm kites.data kites-later.js kites-later.data; do gzip -9 -k -f -n "build-web/$f"; done
echo "build-web: $(du -h build-web/kites.wasm | cut -f1) of code, $(du -h build-web/kites.data | cut -f1) of data in build-web/ ($(cat build-web/kites.{js,wasm,data}.gz | wc -c) bytes gzipped to start, the match's $(cat build-web/kites-later.{js,data}.gz | wc -c) after)"
if [ "${1:-}" = "--serve" ]; then
  exec node tests/web/serve.mjs build-web "${2:-8080}"
fi
