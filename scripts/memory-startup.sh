#!/usr/bin/env bash
# Memory and start-up of the Release game, whole autoplayed runs (menus, tutorial, matches):
#  - peak resident memory of a headless run of 10 matches (target: at most 150 MB);
#  - resident memory after match 5 and after match 50 of one run of 50 matches, read from
#    /proc as each match's JSON line comes out (nothing may grow per match: within 10%);
#  - launch to the first drawn frame of a windowed run on an Xvfb started beforehand (the
#    splash, or the consent pop-up on a fresh profile), and launch to the first drawn frame of the
#    main menu, which the splash holds back for its scripted 1 s (target: 0.5 s beyond that).
#    Each is timed from launch to the program's exit after that frame, so an upper bound.
# Usage: scripts/memory-startup.sh [path/to/wobbleton] [seed]   (defaults: build/release, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
SEED="${2:-7}"
[ -x "$GAME" ] || { echo "no game at $GAME (scripts/setup.sh release)" >&2; exit 2; }
WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY

/usr/bin/time -f '%M' -o "$WORK/time" "$GAME" --data-dir "$WORK/p10" --headless --autoplay --matches 10 --json \
    --seed "$SEED" >"$WORK/ten.json" 2>/dev/null
peak_kb="$(tail -1 "$WORK/time")"
echo "peak RSS, headless autoplayed run of 10 matches: $((peak_kb / 1024)) MB ($(wc -l <"$WORK/ten.json") matches)"

python3 - "$GAME" "$WORK/p50" "$SEED" <<'EOF'
import subprocess, sys
game, profile, seed = sys.argv[1:4]
proc = subprocess.Popen([game, "--data-dir", profile, "--headless", "--autoplay", "--matches", "50", "--json",
                         "--seed", seed], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def rss_kb():
    with open(f"/proc/{proc.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
rss, n = {}, 0
for line in proc.stdout:
    n += 1
    rss[n] = rss_kb()
proc.wait()
if n < 50 or proc.returncode != 0:
    sys.exit(f"the 50-match run ended after {n} matches with exit code {proc.returncode}")
print(f"RSS after match 5: {rss[5] / 1024:.1f} MB; after match 10: {rss[10] / 1024:.1f} MB; "
      f"after match 25: {rss[25] / 1024:.1f} MB; after match 50: {rss[50] / 1024:.1f} MB")
print(f"growth from match 5 to match 50: {(rss[50] - rss[5]) * 100.0 / rss[5]:+.1f}%")
EOF

# Start-up, on a display of our own; warm disk: one launch first that is not counted.
DISPLAY_NO=$((90 + RANDOM % 400))
Xvfb ":$DISPLAY_NO" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] && break; sleep 0.1; done
launch() {  # wall seconds from launch to exit of a windowed run that stops at game time $2
    local s e
    s="$(date +%s.%N)"
    DISPLAY=":$DISPLAY_NO" WOBBLETON_EXIT_AT_MENU=${3:-} "$GAME" --data-dir "$1" --seconds "$2" >/dev/null 2>&1
    e="$(date +%s.%N)"
    awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'
}
"$GAME" --data-dir "$WORK/seen" prefs set GDPR 1
launch "$WORK/seen" 0.001 >/dev/null
first="" fresh="" menu=""
for i in 1 2 3 4 5; do
    first="$first $(launch "$WORK/seen" 0.001)"
    fresh="$fresh $(launch "$WORK/fresh-$i" 0.001)"
done
# The main scene loads when the splash's 1 s is up; WOBBLETON_EXIT_AT_MENU stops the game once
# the menu's first frame is drawn.
for i in 1 2 3; do menu="$menu $(launch "$WORK/seen" 30 1)"; done
echo "launch to the first drawn frame (splash; 5 launches, s):$first"
echo "launch to the first drawn frame on a fresh profile (consent pop-up; 5 launches, s):$fresh"
echo "launch to the first drawn frame of the main menu, after the splash's scripted 1 s (3 launches, s):$menu"
