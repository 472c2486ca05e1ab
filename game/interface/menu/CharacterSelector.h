#pragma once
// A selectable character model of the selection view. Tapping it stores its id under
// "Character" and plays its selection animation.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class CharacterSelector : public engine::Behaviour {
public:
    int Id = 0;
    engine::Ref<engine::anim::Animator> _anim;
    // Empty on a model whose animator has no selection pose.
    std::string animationBool = "Selected";
    int radCount = 0;

    // The player tapped the model.
    void OnTapped();
    void playAnimation();

protected:
    void Awake() override;
};
