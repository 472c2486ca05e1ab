#pragma once
// Turns its object to face the main camera every frame (billboards: names, emojis).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LookatCamera : public engine::Behaviour {
public:
    // The main camera: the first active object tagged "MainCamera".
    static engine::GameObject* MainCamera();

protected:
    void Update() override;
};
