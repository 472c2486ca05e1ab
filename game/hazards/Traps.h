#pragma once
// Base of the trap handlers: the trap objects a handler manages.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Traps : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> traps;
};
