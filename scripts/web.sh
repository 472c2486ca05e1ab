#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, wobbleton.js, .wasm, .data).
#
# Toolchain: Debian's emscripten. The libraries the desktop build links (Bullet, Recast/Detour,
# SDL2, SQLite) are built for the web from Debian's own source packages of the same versions,
# fetched with `apt-get source` through an apt configuration of our own under build/ (the
# machine's /etc/apt is only read, for its mirrors and keys), once, into build/web-deps/.
# Usage: scripts/web.sh            (builds what is missing)
#        WOBBLETON_JOBS=6 scripts/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${WOBBLETON_JOBS:-$(nproc)}"
DEPS="$ROOT/build/web-deps"
OUT="$ROOT/build/web"
# Debian's emscripten keeps its JavaScript optimiser's modules with the other node packages.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

# The desktop's -dev packages are installed too: their versions pick the sources to build.
NATIVE_DEVS=(libbullet-dev librecast-dev libsdl2-dev libsqlite3-dev)
PKGS=(emscripten nodejs cmake ninja-build dpkg-dev xz-utils tcl
      libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev fonts-dejavu-core brotli gzip
      "${NATIVE_DEVS[@]}")
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ((${#missing[@]})); then
    echo "[web] installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- the dependency cache -------------------------------------------------------------------
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
APT="$DEPS/apt"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"

# Our own apt: deb-src lines for the machine's own Debian mirrors and keys, our own lists.
apt_own() {
    apt-get -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/sources.list.d" \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Dir::State::status=/var/lib/dpkg/status \
        -o APT::Sandbox::User=root -o Debug::NoLocking=1 "$@"
}
# Once per run of this script (fetch_source runs in a subshell, so a file marks it).
prepare_apt() {
    [ -f "$APT/.updated-$$" ] && return
    rm -f "$APT"/.updated-*
    mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
    : >"$APT/sources.list"
    # One-line entries: the same lines as deb-src.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$APT/sources.list"
    done
    # deb822 entries: the same stanzas as deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
    done
    echo "[web] apt-get update (own lists under $APT)" >&2
    # A third-party repository without sources must not stop us: apt-get source says it if
    # the one we need is missing.
    apt_own update -qq >&2 || echo "[web] warning: apt-get update had errors (see above)" >&2
    touch "$APT/.updated-$$"
}

# fetch NATIVE_DEV_PACKAGE -> prints the unpacked source directory
fetch_source() {
    local dev="$1" name version dir
    name=$(dpkg-query -W -f='${source:Package}' "$dev")
    version=$(dpkg-query -W -f='${source:Version}' "$dev")
    dir="$SRC/$name-$version"
    if [ ! -f "$dir/.unpacked" ]; then
        prepare_apt
        rm -rf "$dir" "$SRC/tmp-$name"
        mkdir -p "$SRC/tmp-$name"
        echo "[web] apt-get source $name=$version" >&2
        (cd "$SRC/tmp-$name" && apt_own source -qq "$name=$version" >&2)
        local unpacked
        unpacked=$(find "$SRC/tmp-$name" -mindepth 1 -maxdepth 1 -type d | head -1)
        mv "$unpacked" "$dir"
        rm -rf "$SRC/tmp-$name"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

stamp_ok() { [ -f "$PREFIX/.$1" ] && [ "$(cat "$PREFIX/.$1")" = "$2" ]; }
stamp() { echo "$2" >"$PREFIX/.$1"; }

# The ads network, the remote configuration and app analytics answer on threads of their own, as
# their real services do: everything is built for wasm threads (shared memory), and the page is
# then served cross-origin isolated (./run --web sends the headers).
WEB_CFLAGS="-O2 -pthread"

build_bullet() {
    local dir; dir=$(fetch_source libbullet-dev)
    stamp_ok bullet "$dir $WEB_CFLAGS" && return
    echo "[web] building Bullet from $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$DEPS/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
        -DUSE_DOUBLE_PRECISION=OFF >/dev/null
    cmake --build "$DEPS/build/bullet" -j "$JOBS" >/dev/null
    cmake --install "$DEPS/build/bullet" >/dev/null
    stamp bullet "$dir $WEB_CFLAGS"
}

build_recast() {
    local dir; dir=$(fetch_source librecast-dev)
    stamp_ok recast "$dir $WEB_CFLAGS" && return
    echo "[web] building Recast/Detour from $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$DEPS/build/recast" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_CXX_FLAGS="$WEB_CFLAGS" -DBUILD_SHARED_LIBS=OFF \
        -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF >/dev/null
    cmake --build "$DEPS/build/recast" -j "$JOBS" >/dev/null
    cmake --install "$DEPS/build/recast" >/dev/null
    stamp recast "$dir $WEB_CFLAGS"
}

build_sdl2() {
    local dir; dir=$(fetch_source libsdl2-dev)
    stamp_ok sdl2 "$dir $WEB_CFLAGS" && return
    echo "[web] building SDL2 from $(basename "$dir")"
    # No threads: the page then needs no cross-origin isolation headers.
    emcmake cmake -S "$dir" -B "$DEPS/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_C_FLAGS="$WEB_CFLAGS" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
    cmake --build "$DEPS/build/sdl2" -j "$JOBS" >/dev/null
    cmake --install "$DEPS/build/sdl2" >/dev/null
    stamp sdl2 "$dir $WEB_CFLAGS"
}

build_sqlite() {
    local dir; dir=$(fetch_source libsqlite3-dev)
    # The browser's file system has no shared memory for a write-ahead log: the stores keep a
    # rollback journal there (the journal_mode pragma then leaves the mode as it is).
    local flags="$WEB_CFLAGS -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION"
    stamp_ok sqlite "$dir $flags" && return
    echo "[web] building SQLite from $(basename "$dir")"
    local b="$DEPS/build/sqlite"
    rm -rf "$b" && mkdir -p "$b"
    # The amalgamation is made by the source tree's own tools (native), then compiled for the web.
    (cd "$b" && "$dir/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
    emcc $flags -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
    stamp sqlite "$dir $flags"
}

# The header-only libraries are the machine's own, seen through the cache's include folder
# (the whole of /usr/include would bring the desktop's system headers in).
link_headers() {
    for h in glm nlohmann CLI stb; do
        [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$PREFIX/include/$h"
    done
}

build_deps() {
    build_bullet
    build_recast
    build_sdl2
    build_sqlite
    link_headers
}

build_deps
[ "${1:-}" = "--deps-only" ] && exit 0

# --- the game -------------------------------------------------------------------------------
BUILD="$ROOT/build/web-cmake"
if [ ! -f "$BUILD/build.ninja" ]; then
    emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWOBBLETON_WEB_DEPS="$PREFIX" >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target wobbleton
mkdir -p "$OUT"
for f in wobbleton.js wobbleton.wasm wobbleton.data wobbleton.worker.js; do
    [ -f "$BUILD/web/$f" ] && cp -p "$BUILD/web/$f" "$OUT/$f"
done
cp -p web/index.html web/remote_config.json "$OUT/"
echo "[web] built $OUT"
