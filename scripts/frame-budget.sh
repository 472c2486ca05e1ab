#!/usr/bin/env bash
# Frame budget per environment: draw calls and the engine's CPU time per frame of a 1280x720
# match of 8 fighters (the player and seven bots, autoplayed from the start-up screen) on the
# environment's busiest gameplay level (most bots, then most traps), drawn with Mesa's
# software GL under a private Xvfb. Targets: at most 150 draw calls and at most 4 ms of the
# engine's own CPU time a frame.
#
# The levels keep their arena and traps; only their bot count is raised to seven, through a
# copy of the level list (WOBBLETON_ASSETS points the game at it). Each figure
# is over the FRAMES frames drawn up to the shot at AT seconds (by default 12 to 14 s: the
# view over the whole arena at the end of the count-down, then the first blows):
# - draw calls: the most in one of those frames (every pass: shadow, surfaces, outlines,
#   sprites, particles, the interface); triangles: of the saved frame;
# - engine CPU: the mean CPU time of a whole frame on the game's thread (every system, the GL
#   calls included), drawn with GALLIUM_NOOP=1, which swaps Mesa's rasteriser for one that
#   does no work: what is left is the engine's own time plus Mesa's thin API layer. Thread CPU
#   time leaves out the time other programs had the core. The runs are pinned to one core
#   (CORE); the median of REPEAT runs is printed (a shared machine still moves single runs).
# - for comparison, the mean wall time of the same frames with the real rasteriser, its
#   threads sharing that one core;
# - the slowest of those frames, engine CPU (the median over the runs of each run's slowest)
#   and rasterised wall time: a frame that stalls (a shader compiled at its first use, a
#   buffer made on the spot) shows here while the means hide it.
# Usage: scripts/frame-budget.sh [path/to/wobbleton]   (default: build/release/app/wobbleton)
#        AT=14 FRAMES=120 SEED=7 CORE=0 REPEAT=3 OUT=dir (keeps the pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/app/wobbleton}"
AT="${AT:-14}"
FRAMES="${FRAMES:-120}"
SEED="${SEED:-7}"
CORE="${CORE:-0}"
REPEAT="${REPEAT:-3}"
[ -x "$GAME" ] || { echo "no game at $GAME (scripts/setup.sh release)" >&2; exit 2; }
command -v jq >/dev/null || { echo "frame-budget.sh needs jq" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
OUT="${OUT:-$WORK/shots}"
mkdir -p "$OUT"

# The level list with each environment's busiest gameplay level raised to seven bots.
ASSETS="$WORK/assets"
mkdir -p "$ASSETS/levels"
for entry in assets/*; do
    [ "$(basename "$entry")" = levels ] || ln -s "$PWD/$entry" "$ASSETS/"
done
declare -A LEVEL NAME
# The environments named by the files of assets/arenas/, in their order.
ENVIRONMENTS="$(jq -r '"\(.number) \(.environment)"' assets/arenas/*.json | sort -n | cut -d' ' -f2 | tr '\n' ' ')"
for env in $ENVIRONMENTS; do
    pick="$(jq -r --arg e "$env" '
        [.gameplayLevels | to_entries[] | select(.value.environmentNumber == $e)
         | {n: (.key + 1), score: (.value.numberOfBots * 100 + (.value.traps | length))}]
        | max_by(.score) | .n' assets/levels/Levels.json)"
    LEVEL[$env]="$pick"
    NAME[$env]="$(jq -r --argjson n "$pick" '.gameplayLevels[$n - 1].name' assets/levels/Levels.json)"
done
jq --argjson picks "$(printf '%s\n' "${LEVEL[@]}" | jq -s .)" '
    .gameplayLevels |= [to_entries[] | (.key + 1) as $n
                        | if ($picks | any(. == $n)) then .value.numberOfBots = 7 else . end | .value]' \
    assets/levels/Levels.json >"$ASSETS/levels/Levels.json"
export WOBBLETON_ASSETS="$ASSETS"

PROFILE="$WORK/profile"
"$GAME" --data-dir "$PROFILE" prefs set TutorialLevel 1 >/dev/null

shot() {  # level noop -> the stats line
    local dir
    dir="$(mktemp -d -p "$WORK")"
    cp -r "$PROFILE/." "$dir/"
    GALLIUM_NOOP="$2" taskset -c "$CORE" "$GAME" --data-dir "$dir" --seed "$SEED" --autoplay --level "$1" \
        screenshot --scene StartUp --at "$AT" --frames "$FRAMES" --width 1280 --height 720 --stats \
        --out "$OUT/level$1${3:-}.png" | sed -n 's/^stats: //p'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-12s %-6s %-20s %10s %10s %14s %14s %14s %14s\n' environment level name draw_calls triangles \
    engine_cpu_ms slowest_cpu_ms rasterised_ms slowest_ms
for env in $ENVIRONMENTS; do
    level="${LEVEL[$env]}"
    real="$(shot "$level" 0)"
    runs=()
    slowest=()
    for _ in $(seq "$REPEAT"); do
        noop="$(shot "$level" 1 -noop)"
        runs+=("$(sed -n 's/.*thread mean \([0-9.]*\) ms.*/\1/p' <<<"$noop")")
        slowest+=("$(sed -n "s/.*thread mean [0-9.]* ms, slowest \([0-9.]*\) ms.*/\1/p" <<<"$noop")")
    done
    engine="$(printf '%s\n' "${runs[@]}" | median)"
    engineMax="$(printf '%s\n' "${slowest[@]}" | median)"
    calls="$(sed -n 's/.*draw calls up to \([0-9]*\).*/\1/p' <<<"$real")"
    tris="$(sed -n 's/^draw calls [0-9]*, triangles \([0-9]*\).*/\1/p' <<<"$real")"
    raster="$(sed -n 's/.*frames: mean \([0-9.]*\) ms.*/\1/p' <<<"$real")"
    rasterMax="$(sed -n 's/.*frames: mean [0-9.]* ms, slowest \([0-9.]*\) ms.*/\1/p' <<<"$real")"
    printf '%-12s %-6s %-20s %10s %10s %14s %14s %14s %14s\n' "$env" "$level" "${NAME[$env]}" "$calls" \
        "$tris" "$engine" "$engineMax" "$raster" "$rasterMax"
done
