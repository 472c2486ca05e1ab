#!/usr/bin/env bash
# Makes the README's pictures of the arenas: docs/arena-<n>.png, one per file of assets/arenas/,
# each from the first level played there, 12 s into the match (its traps are out by then).
# Usage: scripts/docs-pictures.sh [path/to/wobbleton]   (default: build/release/app/wobbleton)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
if [ ! -x "$GAME" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target wobbleton -j "${JOBS:-8}"
    GAME=build/release/app/wobbleton
fi
PROFILE="$(mktemp -d)"
trap 'rm -rf "$PROFILE"' EXIT
# A profile past the tutorial, so that the match is a gameplay level.
"$GAME" --data-dir "$PROFILE" prefs set TutorialLevel 1
mkdir -p docs
# Each arena's number and environment name, in their order.
while read -r number env; do
    # The first gameplay level that is played in this environment.
    level="$("$GAME" --data-dir "$PROFILE" levels </dev/null | awk -v e="environment $env," '$1 == "gameplay" && index($0, e) { print $2; exit }')"
    [ -n "$level" ] || { echo "no level uses environment $env" >&2; exit 1; }
    out="docs/arena-$number.png"
    "$GAME" --data-dir "$PROFILE" --seed 7 screenshot --scene MainScene --level "$level" --at 12 \
        --width 480 --height 270 --out "$out" </dev/null
done < <(jq -r '"\(.number) \(.environment)"' assets/arenas/*.json | sort -n)
