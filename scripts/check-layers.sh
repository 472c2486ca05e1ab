#!/usr/bin/env bash
# Fails when a source file reaches across the layers: app -> content -> game -> engine.
#   engine/  never includes game/, content/ or app/;
#   game/    includes only engine/ and game/ headers and the C++ standard library;
#   content/ includes only engine/, game/ and content/ headers and the C++ standard library.
# Third-party libraries (Bullet, Detour, SDL, GL, SQLite, the JSON library, ...) are the engine's
# business: the build keeps most of their include paths away from game and content code, and this
# check catches the headers that live where every compile finds them (sqlite3.h, SDL2/SDL.h, ...).
# Usage: scripts/check-layers.sh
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
        elif [ "$thirdParty" = no ] && [[ " ${STD//$'\n'/ } " != *" $name "* ]]; then
            bad+=("$where: $layer/ includes <$name>, which is not the C++ standard library")
        fi
    done < <(includes "$layer")
}

check engine "engine" yes
check game "engine|game" no
check content "engine|game|content" no

if ((${#bad[@]})); then
    echo "[layers] includes across the layers (app -> content -> game -> engine):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "[layers] engine, game and content keep to their layers"
