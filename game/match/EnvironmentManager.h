#pragma once
// The arena's environments, spawn and throw points and small props.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class EnvironmentManager : public engine::Behaviour {
public:
    // Small loose props of the arena, switched on when the count-down is over.
    engine::Ref<engine::GameObject> smallProps;
};
