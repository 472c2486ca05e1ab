/*
 * Runs one chat round on a single fill value. Opening the panel sets the ring to 1, picking an
 * emoji raises chatMsgEnable so that Update drains it, and at zero Update puts everything back.
 * The panel has to come first, because showEmoji does not refill the ring: picked on an empty one,
 * the emoji is hidden at the next Update.
 */
#include "game/bots/PlayerMessages.h"

#include "engine/core/Callables.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/bots/BotEvents.h"
#include "game/fighters/PlayerController.h"

ENGINE_CALLABLE(PlayerMessages, showMessagePanel);
ENGINE_CALLABLE(PlayerMessages, showEmoji);
ENGINE_CALLABLE(PlayerMessages, ChatbtnEnable);
ENGINE_CALLABLE(PlayerMessages, ChatCanvasEnabler);

PlayerController* PlayerMessages::Player() {
    return AskBotMatch().player;
}

void PlayerMessages::SetChatbtnInteractable(bool interactable) {
    if (!chatbtn) return;
    if (auto* b = chatbtn->GetComponent<engine::ui::Button>()) b->interactable = interactable;
}

void PlayerMessages::showMessagePanel() {
    PlayerController* player = Player();
    // A dead player cannot open the panel; having no player at all does not block it.
    if (player && player->isDead) return;
    if (chatPanel) chatPanel->SetActive(true);
    if (chatbtn) chatbtn->SetActive(false);
    if (filledImage) filledImage->fillAmount = 1;
}

void PlayerMessages::showEmoji(int id) {
    if (PlayerController* player = Player(); player && player->emojis) {
        player->emojis->gameObject().SetActive(true);
        player->emojis->SetEnabled(true);
        // An id outside the list keeps the previous sprite, and the timer still runs.
        if (id >= 0 && id < static_cast<int>(emojis.size()))
            player->emojis->sprite = emojis[static_cast<size_t>(id)];
    }
    chatMsgEnable = true;
    if (chatPanel) chatPanel->SetActive(false);
    if (chatbtn) chatbtn->SetActive(true);
    SetChatbtnInteractable(false);
    if (filledImage) filledImage->gameObject().SetActive(true);
}

void PlayerMessages::Update() {
    if (!filledImage) return;
    if (chatMsgEnable) filledImage->fillAmount -= decreaseSpeed * engine::Time::deltaTime();
    // Once empty, the ring stays so until the panel refills it, so the reset below repeats each
    // frame.
    if (filledImage->fillAmount > 0) return;
    filledImage->gameObject().SetActive(false);
    SetChatbtnInteractable(true);
    if (PlayerController* player = Player(); player && player->emojis)
        player->emojis->gameObject().SetActive(false);
    chatMsgEnable = false;
}

void PlayerMessages::ChatbtnEnable(bool enabler) {
    if (chatbtn) chatbtn->SetActive(enabler);
}

void PlayerMessages::ChatCanvasEnabler(bool enabler) {
    if (chatCanvas) chatCanvas->SetActive(enabler);
}
