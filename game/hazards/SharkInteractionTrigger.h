#pragma once
// The shark's mouth: bites a thrown-out fighter that comes into it and carries it away.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/fighters/InteractableTags.h"

class Controller;

class SharkInteractionTrigger : public engine::Behaviour {
public:
    std::shared_ptr<const InteractableTags> interactableTags;
    engine::Ref<Controller> controller;
    engine::Ref<engine::Transform> playerInMouth;
    engine::Ref<engine::anim::Animator> sharkAnimator;
    engine::Ref<engine::GameObject> parentObj;
    engine::Ref<engine::audio::AudioSource> audioSource;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
