#include "game/interface/TutorialHud.h"

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/WidgetAnimator.h"
#include "game/fighters/PlayerController.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReport.h"
#include "game/match/PreferenceManager.h"

void TutorialHud::Start() {
    EnableControls(true);
    // A lesson has no field of fighters to count.
    if (playerCount) playerCount->gameObject().SetActive(false);
}

void TutorialHud::LateUpdate() {
    GameplayHud::LateUpdate();
    // The hand points at the joystick: never at a hidden one, and gone once the player walks
    // with it, or it would stay on screen through the lessons that follow.
    if (!joystickHandObj || !joystickHandObj->activeSelf()) return;
    const bool shown = joystick && joystick->gameObject().activeInHierarchy();
    const bool used = shown && (joystick->isHeld() || joystick->Direction() != engine::Vector2{0, 0});
    if (!shown || used) JoystickHandObjEnabler(false);
}

void TutorialHud::Update() {
    // The completed panel ends the tutorial as a match, whichever lesson showed it.
    if (completionReported_ || !tutorialCompletedObject || !tutorialCompletedObject->activeSelf()) return;
    // Set before reporting, so the panel staying visible in later frames cannot report again.
    completionReported_ = true;
    // The player is entered as survivor in place 1 before the report is finished.
    if (GameManager::instance && GameManager::instance->playerController)
        MatchReport::Survivor(*GameManager::instance->playerController, 1, world().time());
    MatchReport::Finish(world().time(), 0, false, PreferenceManager::GetTotalCoins());
}

void TutorialHud::EnableBGTransparent(bool e) {
    ObjectEnabler(bgTransparent.get(), e);
}
void TutorialHud::EnableTutorialCompletedObject(bool e) {
    ObjectEnabler(tutorialCompletedObject.get(), e);
}
void TutorialHud::JoystickHandObjEnabler(bool e) {
    ObjectEnabler(joystickHandObj.get(), e);
}
void TutorialHud::InstructionObjectEnabler(bool e) {
    ObjectEnabler(InstructionPanel.get(), e);
}

void TutorialHud::TextWriter(const std::string& textObjective) {
    if (!InstructionText) return;
    InstructionText->SetText(textObjective);
    // Restarting lets the animation play for every new message, even if the previous run has
    // ended.
    if (auto* anim = InstructionText->GetComponent<engine::ui::WidgetAnimator>()) anim->Restart();
}

void TutorialHud::NextBtn() {
    ObjectEnabler(tutorialCompletedObject.get(), false);
    GameplayHud::NextBtn();
}

// The label and string are taken by value because the routine outlives the call that starts it. An
// empty string skips the loop, and with it the division by n.
engine::Routine TutorialHud::TypeProceduralText(engine::Ref<engine::ui::Text> text, std::string dataText,
                                                float Time) {
    const size_t n = dataText.size();
    for (size_t i = 0; i < n; ++i) {
        // The label may be destroyed during a wait, so it is tested on each pass.
        if (!text) co_return;
        text->SetText(text->text() + dataText[i]);
        // Four characters with Time 2 wait 0.5 seconds three times; nothing waits after the last
        // one.
        if (i + 1 < n) co_await engine::WaitForSecondsRealtime(Time / static_cast<float>(n));
    }
    engine::Log::Info("Instruction " + dataText);
    // Typing appends to whatever the label held, so this final write leaves exactly the
    // instruction.
    if (text) text->SetText(dataText);
    co_await engine::NextFrame();
}

ENGINE_CALLABLE(TutorialHud, TextWriter);
