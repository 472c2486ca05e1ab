#pragma once
// Takes over the crossing of off-mesh links from the bot's navigation agent: a jump arc,
// a straight walk, or nothing, and completes the link at once so that the agent goes on.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"

enum class OffMeshLinkMoveMethod : int {
    Teleport = 0,
    NormalSpeed = 1,
    Parabola = 2,
};

class AgentLinkMover : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Navigation; }
    engine::Ref<engine::nav::NavMeshAgent> agent;
    OffMeshLinkMoveMethod m_Method = OffMeshLinkMoveMethod::Parabola;
    engine::Ref<engine::anim::Animator> animator;

    engine::Routine ManageOffMeshLinks();
    engine::Routine NormalSpeed(engine::Ref<engine::nav::NavMeshAgent> agent);
    engine::Routine Parabola(engine::Ref<engine::nav::NavMeshAgent> agent, float height, float duration);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
