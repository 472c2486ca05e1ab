#pragma once
// The end point of a tutorial level: reaching it completes the tutorial.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TutorialEndPoint : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
    std::vector<float> enableTime;
    std::vector<float> disableTime;
    engine::Ref<engine::GameObject> secondHandTutorial;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
