#pragma once
// On a glove's animated object: passes the glove animation's events to its puncher.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PunchingFromGround;

class TrapsAnimationEvent : public engine::Behaviour {
public:
    engine::Ref<::PunchingFromGround> PunchingFromGround;

    void EnablerHitCollider(int i);

protected:
    void Awake() override;
};
