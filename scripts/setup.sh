#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and configures + builds one configuration.
# Usage: scripts/setup.sh <release|debug|asan|tsan>
set -euo pipefail
cd "$(dirname "$0")/.."
PKGS=(build-essential cmake ninja-build pkg-config git
      libbullet-dev librecast-dev libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev
      libsqlite3-dev libstb-dev fonts-dejavu-core libcli11-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      xvfb xauth libgl1-mesa-dri clang-format
      xdotool imagemagick jq)
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "[setup] installing: ${missing[*]}"
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
CFG="${1:-release}"
case "$CFG" in
    release) TYPE=Release; EXTRA=() ;;
    debug)   TYPE=Debug;   EXTRA=() ;;
    asan)    TYPE=RelWithDebInfo; EXTRA=(-DWOBBLETON_SANITIZE=address) ;;
    tsan)    TYPE=RelWithDebInfo; EXTRA=(-DWOBBLETON_SANITIZE=thread) ;;
    *) echo "unknown configuration: $CFG" >&2; exit 2 ;;
esac
DIR="build/$CFG"
if [ ! -f "$DIR/build.ninja" ]; then
    cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" "${EXTRA[@]}" >/dev/null
fi
JOBS="${WOBBLETON_JOBS:-$(nproc)}"
cmake --build "$DIR" -j "$JOBS" ${WOBBLETON_TARGET:+--target "$WOBBLETON_TARGET"}
