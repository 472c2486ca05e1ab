#include "game/interface/menu/CharacterSelector.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "game/shared/Constant.h"

void CharacterSelector::Awake() {
    const auto& children = transform().children();
    if (children.size() > 1) _anim = children[1]->gameObject().GetComponent<engine::anim::Animator>();
}

void CharacterSelector::OnTapped() {
    engine::Prefs::Instance().SetInt("Character", Id);
    Logger::Log("Character select");
    playAnimation();
}

void CharacterSelector::playAnimation() {
    Logger::Log("Animation Played" + std::to_string(Id));
    if (_anim && !animationBool.empty()) _anim->SetBool(animationBool, true);
    // The model answers the tap with a hop and a full turn, whatever its rig can play.
    engine::Transform& t = transform();
    engine::tween::DOScale(t, 1.18f, 0.15f).OnComplete([ref = engine::Ref<CharacterSelector>(this)] {
        if (ref) engine::tween::DOScale(ref->transform(), 1.0f, 0.25f);
    });
    const engine::Vector3 e = engine::math::EulerAngles(t.localRotation());
    engine::tween::DOLocalRotate(t, {e.x, e.y + 360, e.z}, 0.6f, false);
}

ENGINE_CALLABLE(CharacterSelector, OnTapped);
ENGINE_CALLABLE(CharacterSelector, playAnimation);
