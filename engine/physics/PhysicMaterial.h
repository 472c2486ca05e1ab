#pragma once
// Surface response of a collider. Shared: changing a material changes every collider that
// uses it, from the next contact on.
#include <memory>
#include <string>

namespace engine {

class PhysicMaterial {
public:
    std::string name;
    float friction = 0.6f;    // 0 = ice; combined with the other surface by averaging
    float bounciness = 0.0f;  // 0 = no bounce, 1 = no energy lost; averaged likewise
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

}  // namespace engine
