#!/usr/bin/env bash
# Frame budget per arena: draw calls and CPU frame time of a 1280x720 frame drawn with Mesa's
# software GL under a private Xvfb, from each environment's busiest gameplay level (most
# fighters, then most traps), 12 s into the match. Targets: at most 150 draw calls, at most
# 4 ms of the engine's own CPU time a frame. The CPU figure printed by --stats includes the
# driver's rasterising, so it is an upper bound of the engine's share.
# Usage: scripts/frame-budget.sh [path/to/wobbleton]   (default: build/release/app/wobbleton)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
[ -x "$GAME" ] || { echo "no game at $GAME (scripts/setup.sh release)" >&2; exit 2; }
PROFILE="$(mktemp -d)"
trap 'rm -rf "$PROFILE"' EXIT
"$GAME" --data-dir "$PROFILE" prefs set TutorialLevel 1
printf '%-12s %-6s %-22s %10s %10s %12s\n' environment level name draw_calls triangles cpu_frame_ms
for env in One Two Three Four Five; do
    # The busiest level of this environment: most bots, then most traps listed.
    level="$("$GAME" --data-dir "$PROFILE" levels | awk -v e="environment $env," '
        $1 == "gameplay" && index($0, e) {
            match($0, /[0-9]+ bots/); bots = substr($0, RSTART, RLENGTH) + 0
            traps = gsub(/,/, ",") ; score = bots * 100 + traps
            if (score > best) { best = score; pick = $2 }
        } END { print pick }')"
    name="$("$GAME" --data-dir "$PROFILE" levels | awk -v l="$level" '$1 == "gameplay" && $2 == l { print $3, $4; exit }')"
    stats="$("$GAME" --data-dir "$PROFILE" --seed 7 screenshot --scene MainScene --level "$level" --at 12 \
        --width 1280 --height 720 --stats --out "$PROFILE/frame.png" | sed -n 's/^stats: //p')"
    calls="$(sed -n 's/.*draw calls \([0-9]*\).*/\1/p' <<<"$stats")"
    tris="$(sed -n 's/.*triangles \([0-9]*\).*/\1/p' <<<"$stats")"
    cpu="$(sed -n 's/.*CPU frame \([0-9.]*\) ms.*/\1/p' <<<"$stats")"
    printf '%-12s %-6s %-22s %10s %10s %12s\n' "$env" "$level" "$name" "$calls" "$tris" "$cpu"
done
