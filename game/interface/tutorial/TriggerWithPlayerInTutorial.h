#pragma once
// The tutorial's named triggers: "TriggerAttack" starts the attack lesson, "EndingPoint"
// ends the walk after it.
#include "engine/core/Component.h"

class TutorialComponent;

class TriggerWithPlayerInTutorial : public engine::Behaviour {
public:
    engine::Ref<TutorialComponent> tutorialComponent;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Destruction waits for the end of the frame; a second contact in the same frame is no news.
    bool used_ = false;
};
