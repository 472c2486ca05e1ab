#pragma once
// Emoji pictures over the fighters' heads: a random happy or sad one from the bots now and
// then, a happy one when a bot attacks. Each shows for two seconds.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class MessageManager : public engine::Behaviour {
public:
    static inline engine::Ref<MessageManager> _instance;

    float decreaseSpeed = 0.1f;
    std::vector<engine::render::SpritePtr> happyEmojis;
    std::vector<engine::render::SpritePtr> sadEmoji;
    bool canBeRandered = true;
    bool chatMsgEnable = false;

    void RandomHappyemoji(engine::render::SpriteRenderer* render);
    void RandomSadEmoji(engine::render::SpriteRenderer* render);
    engine::Routine waitAndOffEmoji(engine::Ref<engine::render::SpriteRenderer> rendere);

protected:
    void Awake() override;

private:
    void Show(engine::render::SpriteRenderer* render, const std::vector<engine::render::SpritePtr>& set);
};
