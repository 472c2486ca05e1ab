#pragma once
// The walking lesson's waypoint: reaching it moves the tutorial on to the camera lesson.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TutorialWayPoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
    std::vector<float> enableTime;
    std::vector<float> disableTime;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
