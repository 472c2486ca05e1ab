#pragma once
// The tutorial level's lessons: the instruction messages in order, the attack lesson's
// follow-up and the final trigger.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::render {
class Camera;
}
class TutorialHud;

class TutorialComponent : public engine::Behaviour {
public:
    engine::Ref<engine::render::Camera> camera;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::GameObject> endingPoint;
    std::vector<std::string> instructionMessage;
    int instructioncounter = 0;

    void ShowInstructionMessage();
    // The player's fighter calls this each time it attacks in the tutorial.
    void AfterAttackScenerio();
    void PlayerPosition();

protected:
    void Start() override;

private:
    static TutorialHud* Hud();
};
