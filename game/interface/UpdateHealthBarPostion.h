#pragma once
// A fighter's world-space health bar: faces the camera after the camera has moved.
#include "engine/core/Component.h"

class UpdateHealthBarPostion : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }

protected:
    void LateUpdate() override;
};
