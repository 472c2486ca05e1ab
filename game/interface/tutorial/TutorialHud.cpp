#include "game/interface/tutorial/TutorialHud.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Callables.h"
#include "engine/core/World.h"
#include "engine/ui/WidgetAnimator.h"
#include "game/fighters/PlayerController.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReport.h"
#include "game/shared/Constant.h"
#include "game/shared/PreferenceManager.h"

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
    completionReported_ = true;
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
    if (auto* anim = InstructionText->GetComponent<engine::ui::WidgetAnimator>()) anim->Restart();
}

void TutorialHud::NextBtn() {
    ObjectEnabler(tutorialCompletedObject.get(), false);
    GameplayHud::NextBtn();
}

namespace {
// The text's characters, each a whole UTF-8 sequence: typing never shows half of an "é".
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80           ? 1
                   : (lead >> 5) == 0x6  ? 2
                   : (lead >> 4) == 0xE  ? 3
                   : (lead >> 3) == 0x1E ? 4
                                         : 1;
        // A sequence cut short by the end of the text is taken as it is.
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

engine::Routine TutorialHud::TypeProceduralText(engine::Ref<engine::ui::Text> text, std::string dataText,
                                                float Time) {
    const std::vector<std::string> characters = Characters(dataText);
    const size_t n = characters.size();
    for (size_t i = 0; i < n; ++i) {
        if (!text) co_return;
        try {
            text->SetText(text->text() + characters[i]);
        } catch (const std::exception&) {
            // A character the label cannot take is left out; the whole text is set at the end.
        }
        // Real time: the instruction types on while the game is paused.
        if (i + 1 < n) co_await engine::WaitForSecondsRealtime(Time / static_cast<float>(n));
    }
    Logger::Log("Instruction " + dataText);
    if (text) text->SetText(dataText);
    co_await engine::NextFrame();
}

ENGINE_CALLABLE(TutorialHud, TextWriter);
