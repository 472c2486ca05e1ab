#pragma once
// The crown over the leader's head. Its sparkle goes out 2 s after the crown first shows.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class CrownHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> vfxParticles;

protected:
    void Start() override;

private:
    engine::Routine SparkleOut();
};
