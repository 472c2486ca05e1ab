#pragma once
// Keeps its object alive across scene loads.
#include "engine/core/Component.h"

class DontDestroyable : public engine::Behaviour {
protected:
    void Awake() override;
};
