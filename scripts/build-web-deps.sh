#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_mixer, Dear ImGui, Bullet, SQLite,
# GoogleTest, stb) with emscripten from Debian's source packages, pinned to the versions
# the desktop build uses. Everything lives under one cache folder outside the build tree;
# a library whose stamp matches is not built again.
# Usage: scripts/build-web-deps.sh   (KITES_WEB_DEPS=DIR picks the cache, default
# ~/.cache/kites-web; JOBS=N the parallel jobs; KITES_WEB_SDL_CHECKS=0 lets SDL2's configure
# ask its checks itself instead of taking scripts/web-deps/sdl2-checks.cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
deps="${KITES_WEB_DEPS:-$HOME/.cache/kites-web}"
jobs="${JOBS:-$(nproc)}"
prefix="$deps/prefix"
mkdir -p "$deps/src" "$deps/build" "$prefix/include" "$prefix/lib" "$deps/apt/lists/partial"

# Source package = version. Bumping one rebuilds that library only.
declare -A versions=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2
  [imgui]=1.86+ds-1
  [bullet]=3.24+dfsg-2
  [sqlite3]=3.40.1-2+deb12u2
  [googletest]=1.12.1-0.2
)
# The script and the answers it hands to configure steps: changing either rebuilds.
script_sum=$(cat "$0" scripts/web-deps/*.cmake | sha256sum | cut -c1-16)

# A private apt state, so deb-src never has to be switched on in the machine's sources.
cat >"$deps/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$deps/apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache" -o "APT::Sandbox::User=root" -qq)

# Unpacks a source package (with Debian's patches) once; prints its folder.
source_dir() {
  local pkg=$1 ver=${versions[$1]}
  local upstream=${ver%-*}
  upstream=${upstream#*:}
  local dir="$deps/src/$pkg-$upstream"
  if [ ! -f "$dir/.unpacked" ]; then
    (
      cd "$deps/src"
      if ! ls "${pkg}_${ver}.dsc" >/dev/null 2>&1; then
        [ -n "$(ls "$deps/apt/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${apt_opts[@]}" update >&2
        apt-get "${apt_opts[@]}" source --download-only "$pkg=$ver" >&2
      fi
      rm -rf "$dir"
      dpkg-source --no-check -x "${pkg}_${ver}.dsc" "$dir" >&2
      touch "$dir/.unpacked"
    )
  fi
  echo "$dir"
}

# Runs "build_NAME" unless its stamp says this version was built by this script.
step() {
  local name=$1 stamp="$prefix/.stamp-$1" want="${versions[$1]:-}-$script_sum"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "web deps: $name up to date"
    return
  fi
  echo "web deps: building $name"
  local t=$(date +%s)
  "build_$name"
  echo "$want" >"$stamp"
  echo "web deps: $name built in $(($(date +%s) - t)) s"
}

cmake_emscripten() {  # source build-dir extra-args...
  local src=$1 bld=$2
  shift 2
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 ||
    { tail -40 "$bld.log"; return 1; }
  cmake --build "$bld" -j "$jobs" >>"$bld.log" 2>&1 || { tail -40 "$bld.log"; return 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1
}

build_libsdl2() {
  # Its configure checks come answered (KITES_WEB_SDL_CHECKS=0 has them asked again).
  local answers=()
  [ "${KITES_WEB_SDL_CHECKS:-1}" = 0 ] || answers=(-C "$repo/scripts/web-deps/sdl2-checks.cmake")
  cmake_emscripten "$(source_dir libsdl2)" "$deps/build/sdl2" "${answers[@]}" -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_libsdl2-mixer() {
  # Our sounds are WAV files: every decoder library is left out.
  cmake_emscripten "$(source_dir libsdl2-mixer)" "$deps/build/sdl2-mixer" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

build_imgui() {
  # Laid out as Debian's libimgui-dev is: headers under include/imgui, backends below it.
  local src bld="$deps/build/imgui" inc="$prefix/include/imgui"
  src=$(source_dir imgui)
  rm -rf "$bld" "$inc"
  mkdir -p "$bld" "$inc/backends"
  cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h "$inc/"
  cp "$src"/misc/cpp/imgui_stdlib.h "$inc/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
    "$src"/backends/imgui_impl_opengl3_loader.h "$inc/backends/"
  local objs=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
    misc/cpp/imgui_stdlib.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    local o="$bld/$(basename "$f" .cpp).o"
    em++ -O2 -std=c++17 -I"$src" -I"$prefix/include/SDL2" -c "$src/$f" -o "$o" &
    objs+=("$o")
  done
  wait
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
}

build_bullet() {
  cmake_emscripten "$(source_dir bullet)" "$deps/build/bullet" -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF
}

build_sqlite3() {
  # The single-file amalgamation is made by the native tools of the source tree.
  local src bld="$deps/build/sqlite3"
  src=$(source_dir sqlite3)
  rm -rf "$bld"
  mkdir -p "$bld"
  (cd "$bld" && "$src/configure" --disable-tcl >"$bld.log" 2>&1 && make -j "$jobs" sqlite3.c >>"$bld.log" 2>&1) ||
    { tail -40 "$bld.log"; return 1; }
  # No fsync: the browser's file system lives in memory and is saved to IndexedDB by us.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_NO_SYNC=1 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$bld/sqlite3.o"
  cp "$bld/sqlite3.h" "$bld/sqlite3ext.h" "$prefix/include/"
}

build_googletest() {
  cmake_emscripten "$(source_dir googletest)" "$deps/build/googletest" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
}

build_stb() {
  # Header-only libraries: the headers of Debian's libstb-dev and libglm-dev, and one
  # object with the implementations the desktop gets from libstb.so.
  local bld="$deps/build/stb"
  rm -rf "$bld" "$prefix/include/stb" "$prefix/include/glm"
  mkdir -p "$bld"
  cp -r /usr/include/stb "$prefix/include/stb"
  cp -r /usr/include/glm "$prefix/include/glm"
  cat >"$bld/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
EOF
  emcc -O2 -I"$prefix/include/stb" -c "$bld/stb.c" -o "$bld/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$bld/stb.o"
}

command -v emcc >/dev/null || { echo "web deps: emcc not found (scripts/install-deps.sh web)"; exit 1; }
start=$(date +%s)
step libsdl2
step libsdl2-mixer
step imgui
step bullet
step sqlite3
step googletest
step stb
echo "web deps: ready in $prefix ($(($(date +%s) - start)) s)"
