/*
 * Keeps one process-wide list of scene builders, searched by name or build index, and passes load
 * requests on to the current world.
 */
#include "engine/core/SceneManager.h"

#include <deque>

#include "engine/core/World.h"

namespace engine {

namespace {
// A deque does not move its elements on push_back, so pointers returned by Find stay valid as more
// scenes are registered.
std::deque<SceneInfo>& Scenes() {
    static std::deque<SceneInfo> s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, int buildIndex, std::function<void(World&)> build) {
    for (auto& s : Scenes())
        if (s.name == name) {
            // A known name is updated in place, so pointers to it see the new builder.
            s.buildIndex = buildIndex;
            s.build = std::move(build);
            return;
        }
    Scenes().push_back(SceneInfo{name, buildIndex, std::move(build)});
}

const SceneInfo* SceneManager::Find(const std::string& name) {
    for (auto& s : Scenes())
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::Find(int buildIndex) {
    for (auto& s : Scenes())
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}
void SceneManager::LoadScene(int buildIndex) {
    World::Current().LoadScene(buildIndex);
}
const SceneInfo* SceneManager::GetActiveScene() {
    return World::Current().activeScene();
}

}  // namespace engine
