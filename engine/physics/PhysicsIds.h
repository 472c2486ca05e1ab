#pragma once
// Creation-order ids of physics components (physics layer internal).
#include <cstdint>

namespace engine::physics_detail {
uint64_t NextPhysicsId();
}
