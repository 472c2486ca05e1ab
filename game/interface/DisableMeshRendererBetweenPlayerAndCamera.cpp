/*
 * Hides a piece of scenery by comparing two directions taken from the player's fighter, one to the
 * camera and one to the piece. Update fetches whatever is missing and does nothing until fighter,
 * camera and renderer are all known.
 */
#include "game/interface/DisableMeshRendererBetweenPlayerAndCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/fighters/PlayerController.h"
#include "game/match/GameManager.h"

namespace math = engine::math;

void DisableMeshRendererBetweenPlayerAndCamera::Start() {
    if (engine::render::Camera* cam = engine::render::Camera::main()) mainCamera = &cam->transform();
    meshRenderer = GetComponent<engine::render::MeshRenderer>();
    if (meshRenderer) meshRenderer->SetEnabled(true);
}

void DisableMeshRendererBetweenPlayerAndCamera::Update() {
    if (!playerTransform && GameManager::instance && GameManager::instance->playerController)
        playerTransform = &GameManager::instance->playerController->transform();
    // The view may have passed to another camera (the trap camera); follow the one shown.
    if (engine::render::Camera* cam = engine::render::Camera::main()) mainCamera = &cam->transform();
    if (!playerTransform || !mainCamera || !meshRenderer) return;
    const engine::Vector3 player = playerTransform->position();
    const engine::Vector3 a = math::Normalized(mainCamera->position() - player);
    const engine::Vector3 b = math::Normalized(transform().position() - player);
    // Only the sign counts: with the camera at (0, 5, -10) and a wall at (0, 0, -4) from the
    // fighter the product is positive, so the wall is hidden. A right angle leaves it shown.
    const bool between = glm::dot(a, b) > 0;
    if (meshRenderer->enabled() == between) meshRenderer->SetEnabled(!between);
}
