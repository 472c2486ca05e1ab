#!/usr/bin/env bash
# Memory and start-up of the Release game:
#  - peak resident memory of a long headless seeded run (target: at most 150 MB),
#  - resident memory of a short and a ten times longer run (nothing should grow with play:
#    the long one within 10% of the short one),
#  - launch to the first drawn frame of the menu: a screenshot of the start-up scene at 0 s,
#    which also starts a private Xvfb and writes the PNG, so it is an upper bound (target 0.5 s).
# Usage: scripts/memory-startup.sh [path/to/wobbleton] [short-seconds]   (defaults: build/release, 120)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
SHORT="${2:-120}"
LONG=$((SHORT * 10))
[ -x "$GAME" ] || { echo "no game at $GAME (scripts/setup.sh release)" >&2; exit 2; }
PROFILE="$(mktemp -d)"
trap 'rm -rf "$PROFILE"' EXIT
"$GAME" --data-dir "$PROFILE" prefs set TutorialLevel 1
peak_kb() {  # peak resident memory of one run, in kB
    /usr/bin/time -f '%M' -o "$PROFILE/time" "$@" >/dev/null 2>&1 || true
    tail -1 "$PROFILE/time"
}
short_kb="$(peak_kb "$GAME" --data-dir "$PROFILE" --headless --seed 7 --level 12 --autoplay --seconds "$SHORT")"
long_kb="$(peak_kb "$GAME" --data-dir "$PROFILE" --headless --seed 7 --level 12 --autoplay --seconds "$LONG")"
echo "peak RSS, ${SHORT} s of game: $((short_kb / 1024)) MB"
echo "peak RSS, ${LONG} s of game: $((long_kb / 1024)) MB"
awk -v a="$short_kb" -v b="$long_kb" 'BEGIN { printf "growth from the short to the long run: %+.1f%%\n", (b - a) * 100.0 / a }'
best=""
for i in 1 2 3 4 5; do
    s="$(date +%s.%N)"
    "$GAME" --data-dir "$PROFILE" screenshot --scene StartUp --at 0 --width 1280 --height 720 \
        --out "$PROFILE/menu.png" >/dev/null
    e="$(date +%s.%N)"
    t="$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }')"
    best="$best $t"
done
echo "launch to the first drawn menu frame (screenshot, 5 runs, s):$best"
