/*
 * Keeps prefab builders in one process-wide map keyed by path.
 */
#include "engine/core/Prefabs.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, PrefabBuilder>& Table() {
    static std::map<std::string, PrefabBuilder> t;
    return t;
}
}  // namespace

void Prefabs::Register(const std::string& path, PrefabBuilder builder) {
    // Registering a path again replaces its builder.
    Table()[path] = std::move(builder);
}
bool Prefabs::Exists(const std::string& path) {
    return Table().count(path) != 0;
}
const PrefabBuilder* Prefabs::Find(const std::string& path) {
    auto it = Table().find(path);
    // The pointer survives later registrations of other paths, because map nodes do not move.
    return it == Table().end() ? nullptr : &it->second;
}
std::vector<std::string> Prefabs::Paths() {
    std::vector<std::string> out;
    // Map order makes the list sorted by path.
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace engine
