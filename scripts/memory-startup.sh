#!/usr/bin/env bash
# Memory and start-up of the Release game, whole autoplayed runs (menus, tutorial, matches):
#  - peak resident memory of a headless run of 10 matches (target: at most 150 MB);
#  - resident memory after match 5 and after match 50 of one run, read from /proc as each
#    match's JSON line comes out (nothing may grow per match: within 10%). The run is asked
#    for one match more than is read, so that the last reading is of a game going on to its
#    next match, not of one freeing its world on the way out;
#  - launch to the first drawn frame of a windowed run on an Xvfb started beforehand (the
#    splash, or the consent pop-up on a fresh profile; target 0.5 s), and launch to the first
#    drawn frame of the main menu, which the splash holds back for its scripted 1 s.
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
LAST = 50
proc = subprocess.Popen([game, "--data-dir", profile, "--headless", "--autoplay", "--matches", str(LAST + 1),
                         "--json", "--seed", seed], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def rss_kb():  # resident in all, and its anonymous part (the heap: what play could grow)
    got = {}
    with open(f"/proc/{proc.pid}/status") as f:
        for line in f:
            if line.startswith(("VmRSS:", "RssAnon:")):
                got[line.split(":")[0]] = int(line.split()[1])
    return got["VmRSS"], got["RssAnon"]
rss, n = {}, 0
for line in proc.stdout:
    n += 1
    if n <= LAST:
        rss[n] = rss_kb()
        # A reading is only good while the game plays on (the next match is still to come).
        if proc.poll() is not None:
            sys.exit(f"the run ended while match {n}'s memory was read")
proc.wait()
if n < LAST + 1 or proc.returncode != 0:
    sys.exit(f"the {LAST + 1}-match run ended after {n} matches with exit code {proc.returncode}")
for i, what in ((0, "RSS"), (1, "anonymous RSS")):
    print(f"{what} after match 5: {rss[5][i] / 1024:.1f} MB; after match 10: {rss[10][i] / 1024:.1f} MB; "
          f"after match 25: {rss[25][i] / 1024:.1f} MB; after match 50: {rss[50][i] / 1024:.1f} MB; "
          f"match 5 to match 50: {(rss[50][i] - rss[5][i]) * 100.0 / rss[5][i]:+.1f}%")
EOF

# Start-up, on a display of our own; warm disk: one launch first that is not counted.
# A display number no other X server holds (others may run on this machine too).
DISPLAY_NO=$((90 + RANDOM % 400))
while [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] || [ -e "/tmp/.X$DISPLAY_NO-lock" ]; do
    DISPLAY_NO=$((90 + RANDOM % 400))
done
Xvfb ":$DISPLAY_NO" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] && break; sleep 0.1; done
"$GAME" --data-dir "$WORK/seen" prefs set GDPR 1
# WOBBLETON_STARTUP_TIMING=1: a windowed run says on stderr when its first frame and the first
# frame of the main menu are on screen, and stops after the menu's. Timed from the launch.
DISPLAY=":$DISPLAY_NO" python3 - "$GAME" "$WORK" <<'PY'
import os, subprocess, sys, time
game, work = sys.argv[1:3]
def launch(profile):
    env = dict(os.environ, WOBBLETON_STARTUP_TIMING="1")
    start = time.monotonic()
    proc = subprocess.Popen([game, "--data-dir", profile, "--seconds", "30"], stderr=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, text=True, env=env)
    seen = {}
    for line in proc.stderr:
        if line.startswith("[startup] "):
            seen[line.split(" ", 1)[1].strip()] = time.monotonic() - start
    proc.wait()
    return seen.get("first frame"), seen.get("menu frame")
launch(os.path.join(work, "seen"))
seen = [launch(os.path.join(work, "seen")) for _ in range(5)]
fresh = [launch(os.path.join(work, f"fresh-{i}")) for i in range(5)]
show = lambda xs: " ".join("-" if x is None else f"{x:.3f}" for x in xs)
print("launch to the first drawn frame (splash; 5 launches, s): " + show(f for f, _ in seen))
print("launch to the first drawn frame on a fresh profile (consent pop-up; 5 launches, s): "
      + show(f for f, _ in fresh))
print("launch to the first drawn frame of the main menu, after the splash's scripted 1 s (5 launches, s): "
      + show(m for _, m in seen))
PY
