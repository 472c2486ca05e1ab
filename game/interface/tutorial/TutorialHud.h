#pragma once
// The tutorial's HUD: the gameplay HUD without the fade and the count-down, plus the
// lesson widgets (instruction panel, hand hints, completion panel).
#include <string>

#include "engine/core/Routine.h"
#include "game/interface/hud/GameplayHud.h"

class TutorialHud : public GameplayHud {
public:
    engine::Ref<engine::GameObject> bgTransparent;
    engine::Ref<engine::GameObject> tutorialCompletedObject;
    engine::Ref<engine::GameObject> joystickHandObj;
    engine::Ref<engine::GameObject> InstructionPanel;
    engine::Ref<engine::ui::Text> InstructionText;

    void EnableBGTransparent(bool enable);
    void EnableTutorialCompletedObject(bool enable);
    void JoystickHandObjEnabler(bool enable);
    void InstructionObjectEnabler(bool enable);
    // Shows an instruction and plays the label's animation.
    void TextWriter(const std::string& textObjective);
    void NextBtn() override;
    // Types `dataText` into `text` one character at a time over `Time` real seconds.
    engine::Routine TypeProceduralText(engine::Ref<engine::ui::Text> text, std::string dataText, float Time);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool completionReported_ = false;
};
