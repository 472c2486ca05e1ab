#pragma once
// A widget that pops in a second after it is shown: its scale (smaller on the template)
// grows to full size over one second.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class onEnableAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _rectransform;

    void enableAnimation();

protected:
    void OnEnable() override;
};
