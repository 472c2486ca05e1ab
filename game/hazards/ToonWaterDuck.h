#pragma once
// A floating toy in the water that the arrow keys (or W, A, S, D) steer.
#include "engine/core/Component.h"

class ToonWaterDuck : public engine::Behaviour {
protected:
    void FixedUpdate() override;
};
