/*
 * Watches the agent once a frame and, when it stands on an off-mesh link, starts the crossing
 * chosen by m_Method and completes the link. The watch runs from OnEnable to OnDisable, and the
 * crossings run beside it as routines of their own. A crossing reads the link's end in its first
 * step, which must come before the link is completed.
 */
#include "game/bots/AgentLinkMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/fighters/Controller.h"

using engine::Vector3;

void AgentLinkMover::Start() {
    // The bot's animator (its fighter's myAnimator); an agent without a fighter, like the
    // link test agent, uses the animator on its own object.
    if (auto* fighter = GetComponent<Controller>(); fighter && fighter->myAnimator)
        animator = fighter->myAnimator;
    // The fighter's animator wins even over one set beforehand; the one on this object is used
    // only when there is none yet.
    if (!animator) animator = GetComponent<engine::anim::Animator>();
    if (!agent) agent = GetComponent<engine::nav::NavMeshAgent>();
    // The agent must stop on a link and wait for us instead of crossing by itself.
    if (agent) agent->autoTraverseOffMeshLink = false;
}

void AgentLinkMover::OnEnable() {
    StartRoutine(ManageOffMeshLinks());
}

void AgentLinkMover::OnDisable() {
    StopAllRoutines();
}

engine::Routine AgentLinkMover::ManageOffMeshLinks() {
    co_await engine::WaitForSeconds(0.5);
    while (enabled()) {
        if (agent && agent->isOnOffMeshLink()) {
            // Teleport matches neither branch: no routine moves the object and the link is just
            // completed.
            if (m_Method == OffMeshLinkMoveMethod::Parabola)
                StartRoutine(Parabola(agent, 1.5f, 0.5f));
            else if (m_Method == OffMeshLinkMoveMethod::NormalSpeed)
                StartRoutine(NormalSpeed(agent));
            // The crossing routine has taken its first step; the agent goes on from the end.
            agent->CompleteOffMeshLink();
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AgentLinkMover::NormalSpeed(engine::Ref<engine::nav::NavMeshAgent> agent) {
    if (!agent) co_return;
    const Vector3 endPos = agent->currentOffMeshLinkData().endPos + Vector3(0, 1, 0) * agent->baseOffset;
    engine::Transform& t = agent->transform();
    // The agent is tested first because t belongs to it and it may be gone after a wait.
    while (agent && t.position() != endPos) {
        t.SetPosition(
            engine::math::MoveTowards(t.position(), endPos, agent->speed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Routine AgentLinkMover::Parabola(engine::Ref<engine::nav::NavMeshAgent> agent, float height,
                                         float duration) {
    if (!agent) co_return;
    if (animator) {
        animator->SetBool("Jump", true);
        animator->SetBool("Grounded", false);
    }
    const Vector3 startPos = agent->transform().position();
    // baseOffset lifts the goal above the link's end: an end at height 2 with an offset of 0.5
    // gives 2.5.
    const Vector3 endPos = agent->currentOffMeshLinkData().endPos + Vector3(0, 1, 0) * agent->baseOffset;
    float normalizedTime = 0.0f;
    while (normalizedTime < 1.0f) {
        if (!agent) co_return;
        // Zero at both ends and equal to height in the middle: for height 1.5, a time of 0.25
        // gives 1.125 and 0.5 gives 1.5.
        const float yOffset = height * 4.0f * (normalizedTime - normalizedTime * normalizedTime);
        agent->transform().SetPosition(startPos +
                                       (endPos - startPos) * engine::math::Clamp01(normalizedTime) +
                                       yOffset * Vector3(0, 1, 0));
        normalizedTime += engine::Time::deltaTime() / duration;
        co_await engine::NextFrame();
    }
    if (animator) {
        animator->SetBool("Jump", false);
        animator->SetBool("Grounded", true);
    }
}
