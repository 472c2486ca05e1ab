#pragma once
// The tutorial level's start and its camera lesson: places the player at the start and
// watches for the camera to be turned far enough.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TutorialHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> touchHandUI;
    engine::Ref<engine::GameObject> SwipeHandUI;
    engine::Ref<engine::GameObject> secondTutorial;
    engine::Ref<engine::Transform> playerSpawnPoint;
    std::vector<engine::Ref<engine::GameObject>> checkPoints;
    bool logshow = false;
    // How far the camera must be turned (the y of its rotation as a quaternion).
    static constexpr float cameraTurnY = 0.72f;

protected:
    void Start() override;
    void Update() override;
};
