#pragma once
// Destroys its object a while after each activation.
#include "engine/core/Component.h"

class autoDestroy : public engine::Behaviour {
public:
    float destroyTime = 1;

protected:
    void OnEnable() override;
};
