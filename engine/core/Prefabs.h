#pragma once
// Object templates, registered by resource path ("Hud/GameplayHUD") by the content code
// and instantiated by path. A template is a builder that fills in a fresh root object.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

using PrefabBuilder = std::function<void(GameObject& root)>;

// A reference to a template, as a field of a component.
struct Prefab {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const Prefab&) const = default;
};

class Prefabs {
public:
    static void Register(const std::string& path, PrefabBuilder builder);
    static bool Exists(const std::string& path);
    static const PrefabBuilder* Find(const std::string& path);
    static std::vector<std::string> Paths();
};

}  // namespace engine
