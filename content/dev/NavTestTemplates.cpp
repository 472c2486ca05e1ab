/*
 * Registers two prefab builders for navigation tests: an arena and an agent to walk it. The arena
 * is described by navigation boxes and a link across the gap, placed from the constants in the
 * header so that tests can use the same numbers.
 */
#include "content/dev/NavTestTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"
#include "game/bots/AgentLinkMover.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vector3;
using namespace navtest;

// Adds a navigation box and no renderer or collider. The transform carries the centre, so the box
// itself is given around the object's own origin.
GameObject* Box(GameObject& root, const char* name, const Vector3& centre, const Vector3& size,
                bool walkable) {
    GameObject* o = root.world().CreateGameObject(name, &root.transform());
    o->transform().SetLocalPosition(centre);
    auto* src = o->AddComponent<engine::nav::NavMeshSource>();
    src->walkable = walkable;
    src->boxes.push_back({{0, 0, 0}, size});
    return o;
}

GameObject* Point(GameObject& parent, const char* name, const Vector3& at) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    o->transform().SetLocalPosition(at);
    return o;
}

void BuildArena(GameObject& root) {
    root.AddComponent<engine::nav::NavMeshSurface>();
    // Each platform is 8 wide around x = -5 or 5, so they span -9 to -1 and 1 to 9, leaving the 2
    // m gap. Their tops lie at y = 0.
    Box(root, "WestPlatform", {-kPlatformCentreX, -0.5f, 0}, {8, 1, 8}, true);
    Box(root, "EastPlatform", {kPlatformCentreX, -0.5f, 0}, {8, 1, 8}, true);
    // The platform runs from z = -4 to 4 and the wall from -2.5 to 2.5, which leaves 1.5 m at each
    // end, enough for an agent 1 m across. Widening the wall or the agent eats into that.
    Box(root, "Wall", {kPlatformCentreX, 1.0f, 0}, {0.6f, 2.0f, 2 * kWallHalfLength}, false);
    GameObject* linkObj = root.world().CreateGameObject("GapLink", &root.transform());
    auto* link = linkObj->AddComponent<engine::nav::OffMeshLink>();
    // The ends lie 1 m inside the platform edges, further than the agent's 0.5 radius, so they
    // stay on ground it can reach.
    link->startTransform = &Point(*linkObj, "Start", {kLinkStartX, 0, 0})->transform();
    link->endTransform = &Point(*linkObj, "End", {kLinkEndX, 0, 0})->transform();
    link->biDirectional = true;
}

void BuildAgent(GameObject& root) {
    Point(root, "Body", {0, 0.5f, 0});
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->runtimeAnimatorController =
        engine::anim::AnimatorController::Load("anim/nav_test/agent.controller.json");
    auto* agent = root.AddComponent<engine::nav::NavMeshAgent>();
    agent->speed = 3.5f;
    agent->acceleration = 8;
    agent->radius = 0.5f;
    auto* mover = root.AddComponent<AgentLinkMover>();
    mover->agent = agent;
    mover->m_Method = OffMeshLinkMoveMethod::Parabola;
}
}  // namespace

void RegisterNavTestTemplates() {
    engine::Prefabs::Register("NavTest/Arena", BuildArena);
    engine::Prefabs::Register("NavTest/Agent", BuildAgent);
}

}  // namespace content
