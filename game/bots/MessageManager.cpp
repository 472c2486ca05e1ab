/*
 * Puts a random sprite from the chosen set on the caller's renderer, enables it, and leaves a
 * routine to disable it again.
 */
#include "game/bots/MessageManager.h"

#include "engine/core/Random.h"

void MessageManager::Awake() {
    // The first manager to awake takes the slot; a later one does not replace it while it is set.
    if (!_instance) _instance = this;
}

void MessageManager::RandomHappyemoji(engine::render::SpriteRenderer* render) {
    Show(render, happyEmojis);
}

void MessageManager::RandomSadEmoji(engine::render::SpriteRenderer* render) {
    Show(render, sadEmoji);
}

void MessageManager::Show(engine::render::SpriteRenderer* render,
                          const std::vector<engine::render::SpritePtr>& set) {
    if (!canBeRandered || !render || set.empty()) return;
    render->sprite = set[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
    render->SetEnabled(true);
    // Runs on the manager, so a bot that goes meanwhile does not keep its emoji up.
    StartRoutine(waitAndOffEmoji(render));
}

engine::Routine MessageManager::waitAndOffEmoji(engine::Ref<engine::render::SpriteRenderer> rendere) {
    co_await engine::WaitForSeconds(2);
    // The renderer may have been destroyed during the wait.
    if (rendere) rendere->SetEnabled(false);
}
