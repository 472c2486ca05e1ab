#pragma once
// Scenes are builders registered under a name and a build index. Loading takes effect at
// the end of the frame: every object not marked to survive is destroyed, then the scene
// is built.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    std::function<void(World&)> build;
};

class SceneManager {
public:
    static void Register(const std::string& name, int buildIndex, std::function<void(World&)> build);
    static const SceneInfo* Find(const std::string& name);
    static const SceneInfo* Find(int buildIndex);

    // Queued to the end of the current frame of the current world. Unknown scenes throw.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static const SceneInfo* GetActiveScene();
};

}  // namespace engine
