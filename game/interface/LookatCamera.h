#pragma once
// Turns its object to face the main camera every frame (billboards: names, emojis).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LookatCamera : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    // The main camera's object (the active camera tagged "MainCamera", else the one that
    // renders), or null.
    static engine::GameObject* MainCamera();

protected:
    void Update() override;
};
