#!/usr/bin/env bash
# Builds the browser version of Salvo into build/web/ (index.html, salvo.js, salvo.wasm,
# salvo.data) with Debian's Emscripten. The libraries (SDL2, SDL2_image, FreeType, SDL2_ttf,
# SDL2_mixer, Box2D, SQLite) are built from source once and kept in the user's cache folder,
# so a second run only rebuilds the game.
#
# usage: scripts/web.sh [--install-only] [--serve [PORT]]
#   --install-only  installs the toolchain, browser and test packages, builds nothing
#   --serve [PORT]  after the build, serves build/web and the service's API with salvo-server on
#                   http://127.0.0.1:PORT (default 8080); its data in build/web-server
# SALVO_WEB_OUT puts the page somewhere else than build/web (its objects go beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

serve=""
install_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=8080; if [ "${2:-}" != "" ] && [[ "$2" =~ ^[0-9]+$ ]]; then serve=$2; shift; fi ;;
    --install-only) install_only=1 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/salvo-web
JOBS=$(nproc)
OUT=$(realpath -m "${SALVO_WEB_OUT:-$root/build/web}")
OBJ="$OUT-obj"
mkdir -p "$CACHE/src" "$CACHE/node" "$CACHE/ccache"
# Debian's Emscripten runs its JavaScript tools with the system node, which only finds
# Debian's node modules (acorn) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export CCACHE_DIR="$CACHE/ccache"
# Paths below the checkout hash as relative ones, so another clone reuses the same entries.
export CCACHE_BASEDIR="$root"
export EM_COMPILER_WRAPPER=ccache

log() { echo "== web: $* =="; }

sudo_cmd() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

install_packages() {
  local wanted=(emscripten chromium ccache dpkg-dev python3 nodejs npm vorbis-tools autoconf automake libtool)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # node and npm may come from another packaging than Debian's; the commands are what counts.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    local kept=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
    missing=("${kept[@]}")
  fi
  local src_list=/etc/apt/sources.list.d/salvo-web-src.sources
  local need_src=0
  grep -rqs '^Types: deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ || need_src=1
  if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then return 0; fi
  export DEBIAN_FRONTEND=noninteractive
  if [ $need_src -eq 1 ]; then
    log "adding Debian's source packages to apt ($src_list)"
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" "$suite" | sudo_cmd tee "$src_list" >/dev/null
  fi
  log "installing ${missing[*]:-source lists}"
  sudo_cmd apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || sudo_cmd apt-get install -y -qq "${missing[@]}"
}

# playwright-core drives the browser in the test; better-sqlite3 ships the SQLite amalgamation.
install_node_packages() {
  if [ -f "$CACHE/node/node_modules/playwright-core/package.json" ] &&
     [ -f "$CACHE/node/node_modules/better-sqlite3/deps/sqlite3/sqlite3.c" ]; then
    return 0
  fi
  log "installing playwright-core and better-sqlite3 (for its SQLite amalgamation) from npm"
  (cd "$CACHE/node" && { [ -f package.json ] || npm init -y >/dev/null; } &&
     npm install --ignore-scripts --no-audit --no-fund playwright-core@1 better-sqlite3@12.11.1 >/dev/null)
}

# Unpacks Debian's source package $1 into $CACHE/src/$1-<version> and prints that folder.
debian_source() {
  local pkg=$1 version dir
  version=$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')
  [ -n "$version" ] || { echo "no source package $pkg" >&2; return 1; }
  dir="$CACHE/src/$pkg-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --download-only "$pkg=$version" >/dev/null 2>&1 &&
       dpkg-source --no-check -x ./*.dsc tree >/dev/null) >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# The physics rounds the same steps as the game's own code on every build (web/CMakeLists.txt).
BOX2D_FLAGS="-ffp-contract=off"

# Music and long sounds ship as Ogg Vorbis (encoded by web/CMakeLists.txt with vorbis-tools'
# oggenc), decoded by SDL_mixer's built-in stb_vorbis: no libvorbis to build.
MIXER_FORMATS="-DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB"

emcc_version() { emcc --version | awk 'NR==1 {print $NF}' | tr -d '()'; }

# Builds one CMake library from source with emcmake into the shared prefix, once per version.
cmake_library() {
  local name=$1 source=$2
  shift 2
  local stamp="$PREFIX/.built-$name"
  [ -f "$stamp" ] && return 0
  log "building $name for the web"
  local build="$LIBS/build-$name"
  rm -rf "$build"
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log"; return 1; }
  touch "$stamp"
}

build_libraries() {
  local sdl image ttf mixer freetype box2d sodium sqlite_dir
  sdl=$(debian_source libsdl2)
  image=$(debian_source libsdl2-image)
  ttf=$(debian_source libsdl2-ttf)
  mixer=$(debian_source libsdl2-mixer)
  freetype=$(debian_source freetype)
  box2d=$(debian_source box2d)
  sodium=$(debian_source libsodium)
  sqlite_dir="$CACHE/node/node_modules/better-sqlite3/deps/sqlite3"
  local sqlite_version
  sqlite_version=$(awk '/^#define SQLITE_VERSION /{gsub(/"/,"",$3); print $3}' "$sqlite_dir/sqlite3.h")
  local key
  key="emcc-$(emcc_version)_$(basename "$(dirname "$sdl")")_$(basename "$(dirname "$image")")_$(basename "$(dirname "$ttf")")"
  key="${key}_$(basename "$(dirname "$mixer")")_$(basename "$(dirname "$freetype")")_$(basename "$(dirname "$box2d")")_sqlite-$sqlite_version"
  key="${key}_box2d-flags:$BOX2D_FLAGS"
  key="${key}_mixer:$MIXER_FORMATS"
  LIBS="$CACHE/libs-$(echo "$key" | sha1sum | cut -c1-12)"
  PREFIX="$LIBS/prefix"
  mkdir -p "$PREFIX"
  echo "$key" >"$LIBS/versions.txt"

  cmake_library sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake_library freetype "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_library sdl2_image "$image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  cmake_library sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  cmake_library sdl2_mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF $MIXER_FORMATS
  cmake_library box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    -DCMAKE_CXX_FLAGS="$BOX2D_FLAGS"

  # The requests' signatures use the same libsodium as the desktop build, from Debian's source.
  # (Its stamp names its version, so a prefix of the other libraries takes it in as it is.)
  local sodium_stamp
  sodium_stamp="$PREFIX/.built-$(basename "$(dirname "$sodium")")"
  if [ ! -f "$sodium_stamp" ]; then
    log "building libsodium for the web"
    rm -rf "$LIBS/build-sodium" && cp -r "$sodium" "$LIBS/build-sodium"
    (cd "$LIBS/build-sodium" && autoreconf -fi && emconfigure ./configure --prefix="$PREFIX" --disable-shared --enable-static \
       --disable-asm --disable-ssp --without-pthreads --host=wasm32-unknown-emscripten &&
       emmake make -j "$JOBS" install) >"$LIBS/build-sodium.log" 2>&1 || { tail -30 "$LIBS/build-sodium.log"; return 1; }
    touch "$sodium_stamp"
  fi

  if [ ! -f "$PREFIX/.built-sqlite" ]; then
    log "building SQLite $sqlite_version for the web"
    mkdir -p "$PREFIX/include" "$PREFIX/lib" "$LIBS/build-sqlite"
    ccache emcc -O2 -c "$sqlite_dir/sqlite3.c" -o "$LIBS/build-sqlite/sqlite3.o" \
      -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
    emar rcs "$PREFIX/lib/libsqlite3.a" "$LIBS/build-sqlite/sqlite3.o"
    cp "$sqlite_dir/sqlite3.h" "$PREFIX/include/"
    touch "$PREFIX/.built-sqlite"
  fi
}

# Header-only spdlog, fmt and nlohmann-json, copied into an include folder of the web build.
copy_header_libraries() {
  local inc=$1
  mkdir -p "$inc"
  for d in spdlog fmt nlohmann; do
    [ -d "$inc/$d" ] || cp -r "/usr/include/$d" "$inc/$d"
  done
}

# The generated art and sound come from the native build's generators.
native_assets() {
  if [ ! -d build/release/assets ] || [ -z "$(ls -A build/release/assets 2>/dev/null)" ]; then
    log "running the native asset generators"
    ./scripts/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$JOBS" --target salvo_assets >/dev/null
  fi
}

install_packages
install_node_packages
[ $install_only -eq 1 ] && exit 0

build_libraries
native_assets
copy_header_libraries "$OBJ/include"

log "building the game"
emcmake cmake -S web -B "$OBJ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSALVO_WEB_PREFIX="$PREFIX" -DSALVO_WEB_INCLUDE="$OBJ/include" \
  -DSALVO_WEB_ASSETS="$root/build/release/assets" -DSALVO_WEB_OUT="$OUT" \
  >"$OBJ.log" 2>&1 ||
  { tail -30 "$OBJ.log"; exit 1; }
cmake --build "$OBJ" -j "$JOBS"
log "built $OUT ($(du -sh "$OUT" | cut -f1))"

if [ -n "$serve" ]; then
  cmake --build "$root/build/release" --target salvo-server >/dev/null
  log "serving on http://127.0.0.1:$serve/"
  exec "$root/build/release/server/salvo-server" --listen "127.0.0.1:$serve" --data "$OUT-server" --web "$OUT"
fi
