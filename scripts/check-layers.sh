#!/usr/bin/env bash
# Fails when a source file reaches across the layers: app -> content -> game -> engine.
#   engine/  never includes game/, content/ or app/;
#   game/    includes only engine/ and game/ headers and the C++ standard library;
#   content/ includes only engine/, game/ and content/ headers and the C++ standard library;
#   app/     includes of game/ only game/Game.h, the game's one entry.
# Third-party libraries (Bullet, Detour, SDL, GL, SQLite, the JSON library, ...) are the engine's
# business: the build keeps most of their include paths away from game and content code, and this
# check catches the headers that live where every compile finds them (sqlite3.h, SDL2/SDL.h, ...).
# Inside game/ the folders are floors (game/README.md says why in this order): a file of one floor
# includes only its own floor and those below it; files at the top of game/ (the entry the app
# uses) sit above every floor and nothing in a floor includes them. A sub-folder belongs to the
# floor of its first folder (interface/hud/ is the interface floor).
# Usage: scripts/check-layers.sh            checks the tree
#        scripts/check-layers.sh --self-test  checks that the floor check catches what it must
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++ standard library, with the C headers it carries.
STD="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
execution filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd
iostream istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric
optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
source_location span sstream stack stdexcept stop_token streambuf string string_view syncstream
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version"

# Every #include of the tracked and new sources of a layer, as "file:line:target" with the target
# in its brackets or quotes.
includes() {
    local files
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "$1/*.cpp" "$1/*.h" 2>/dev/null \
        || find "$1" -name '*.cpp' -o -name '*.h')
    ((${#files[@]})) || return 0
    grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" 2>/dev/null \
        | sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2/' \
        || true
}

# game/'s floors, bottom first.
FLOORS=(shared services fighters hazards bots match interface)

# The floor number of a path under game/ ("game/bots/X.h" -> 4); the top of game/ is above all.
floorOf() {
    local rest="${1#game/}" i
    [[ "$rest" == */* ]] || { echo "${#FLOORS[@]}"; return; }
    for i in "${!FLOORS[@]}"; do
        [ "${rest%%/*}" = "${FLOORS[$i]}" ] && { echo "$i"; return; }
    done
    echo -1
}

# "file:line: reason" for an include of `target` by `file` that goes up a floor, or against the
# floors (a folder no floor names); nothing when it keeps to them.
floorFault() {
    local file="$1" target="$2" from to
    [[ "$file" == game/* && "$target" == game/* ]] || return 0
    from=$(floorOf "$file")
    to=$(floorOf "$target")
    if ((from < 0)); then
        echo "is in a folder of game/ that is no floor (floors: ${FLOORS[*]})"
    elif ((to < 0)); then
        echo "includes \"$target\", in a folder of game/ that is no floor"
    elif ((to > from)); then
        local fromName="${FLOORS[$from]}" toName="${FLOORS[$to]:-the top of game/}"
        echo "${fromName}/ includes \"$target\" of ${toName}/, a floor above it"
    fi
}

if [ "${1:-}" = "--self-test" ]; then
    fails=0
    expect() {  # file, target, whether a fault is expected
        local got
        got=$(floorFault "$1" "$2")
        if [ "$3" = fault ] && [ -z "$got" ]; then
            echo "[layers] self-test: $1 including $2 should be refused" >&2
            fails=1
        elif [ "$3" = ok ] && [ -n "$got" ]; then
            echo "[layers] self-test: $1 including $2 should pass, got: $got" >&2
            fails=1
        fi
    }
    expect game/fighters/Controller.cpp game/match/GameManager.h fault
    expect game/fighters/Controller.cpp game/interface/hud/GameplayHud.h fault
    expect game/bots/AnimalAiController.cpp game/hazards/ZoneDamageController.h ok
    expect game/hazards/DeathZone.cpp game/bots/AnimalAiController.h fault
    expect game/match/GameManager.cpp game/fighters/Controller.h ok
    expect game/interface/hud/GameplayHud.cpp game/interface/camera/LookatCamera.h ok
    expect game/interface/hud/GameplayHud.cpp game/match/GameManager.h ok
    expect game/services/AdsManager.cpp game/shared/Constant.h ok
    expect game/shared/Constant.cpp game/services/AdsManager.h fault
    expect game/match/GameManager.cpp game/Game.h fault
    expect game/Game.cpp game/interface/hud/GameplayHud.h ok
    expect game/nowhere/X.cpp game/shared/Constant.h fault
    expect game/match/X.cpp game/nowhere/Y.h fault
    ((fails == 0)) && echo "[layers] self-test: the floor check refuses and lets pass what it must"
    exit $fails
fi

bad=()
check() {  # layer, allowed quoted prefixes (regex), whether system headers other than std are allowed
    local layer="$1" allowed="$2" thirdParty="$3" entry where target name
    while IFS= read -r entry; do
        [ -n "$entry" ] || continue
        where="${entry%:*}"
        target="${entry##*:}"
        name="${target:1:${#target}-2}"
        if [[ "$target" == \"* ]]; then
            [[ "$name" =~ ^($allowed)/ ]] || bad+=("$where: $layer/ includes \"$name\"")
            if [ "$layer" = game ]; then
                local fault
                fault=$(floorFault "${where%%:*}" "$name")
                [ -z "$fault" ] || bad+=("$where: $fault")
            fi
        elif [ "$thirdParty" = no ] && [[ " ${STD//$'\n'/ } " != *" $name "* ]]; then
            bad+=("$where: $layer/ includes <$name>, which is not the C++ standard library")
        fi
    done < <(includes "$layer")
}

check engine "engine" yes
check game "engine|game" no
check content "engine|game|content" no

# The app reaches the game through its one entry.
while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    target="${entry##*:}"
    name="${target:1:${#target}-2}"
    [[ "$target" == \"game/* && "$name" != game/Game.h ]] &&
        bad+=("${entry%:*}: app/ includes \"$name\"; the app reaches the game through game/Game.h")
done < <(includes app)

if ((${#bad[@]})); then
    echo "[layers] includes across the layers (app -> content -> game -> engine) or up game/'s floors" \
        "(${FLOORS[*]}):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "[layers] engine, game and content keep to their layers, game/ to its floors"
