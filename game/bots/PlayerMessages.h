#pragma once
// The player's chat panel: the chat button opens a panel of emoji buttons; the emoji picked
// shows over the player's fighter while the timer ring empties (ten seconds by default), and
// the chat button stays greyed out until then.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/bots/MessageManager.h"

class PlayerController;

class PlayerMessages : public MessageManager {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }
    std::vector<engine::render::SpritePtr> emojis;
    engine::Ref<engine::ui::Image> filledImage;
    engine::Ref<engine::GameObject> chatPanel;
    engine::Ref<engine::GameObject> chatbtn;
    engine::Ref<engine::GameObject> chatCanvas;

    void showMessagePanel();
    void showEmoji(int id);
    void ChatbtnEnable(bool enabler);
    void ChatCanvasEnabler(bool enabler);

protected:
    void Update() override;

private:
    static PlayerController* Player();
    void SetChatbtnInteractable(bool interactable);
};
