#include "game/interface/camera/DisableMeshRendererBetweenPlayerAndCamera.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/camera/LookatCamera.h"
#include "game/match/GameManager.h"

namespace math = engine::math;
namespace r = engine::render;

void DisableMeshRendererBetweenPlayerAndCamera::Start() {
    if (r::Camera* cam = LookatCamera::ViewCamera()) mainCamera = &cam->transform();
    meshRenderer = GetComponent<r::MeshRenderer>();
    if (meshRenderer) meshRenderer->SetEnabled(true);
    for (r::MeshRenderer* mr : gameObject().GetComponentsInChildren<r::MeshRenderer>(true))
        pieces_.push_back({mr, mr->material, nullptr});
}

namespace {

// Whether the segment from `from` to `to` passes through the box, slab by slab.
bool SegmentHitsBox(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& lo,
                    const engine::Vector3& hi) {
    const engine::Vector3 d = to - from;
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-6f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - from[i]) / d[i], t1 = (hi[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

bool DisableMeshRendererBetweenPlayerAndCamera::BlocksView(const engine::Vector3& camera,
                                                           const engine::Vector3& player) const {
    r::Bounds box;
    for (const Piece& p : pieces_)
        if (p.renderer && p.renderer->gameObject().activeInHierarchy())
            box.Encapsulate(p.renderer->worldBounds());
    if (box.empty()) return false;
    const engine::Vector3 lo = box.min - engine::Vector3(margin), hi = box.max + engine::Vector3(margin);
    // Right in front of the lens it fills the picture, wherever the fighter is.
    if (math::Distance(glm::clamp(camera, lo, hi), camera) < nearCamera) return true;
    // A fighter inside the box (under a tree's crown) counts as hidden: the crown is over it.
    // Any of feet, chest and head out of sight is a fighter out of sight (the fighter's place is
    // the middle of its body).
    for (const float h : {-0.4f, 0.1f, 0.7f})
        if (SegmentHitsBox(camera, player + math::Up() * h, lo, hi)) return true;
    return false;
}

void DisableMeshRendererBetweenPlayerAndCamera::LateUpdate() {
    if (!r::RenderSystem::Shown(world())) return;  // fades for the eye only
    if (!playerTransform && GameManager::instance && GameManager::instance->playerController)
        playerTransform = &GameManager::instance->playerController->transform();
    // The view may have passed to another camera (the trap camera); follow the one shown.
    if (r::Camera* cam = LookatCamera::ViewCamera()) mainCamera = &cam->transform();
    blocking_ =
        playerTransform && mainCamera && BlocksView(mainCamera->position(), playerTransform->position());
    const float goal = blocking_ ? (fade ? fadedAlpha : 0.0f) : 1.0f;
    const float dt = world().unscaledDeltaTime();
    // Hiding is at once (the view matters); coming back eases in so a piece at the edge of the
    // view does not flicker.
    if (blocking_ && !fade)
        alpha_ = 0;
    else
        alpha_ =
            alpha_ < goal ? std::min(goal, alpha_ + fadeSpeed * dt) : std::max(goal, alpha_ - fadeSpeed * dt);
    if (alpha_ != applied_) Apply();
}

void DisableMeshRendererBetweenPlayerAndCamera::Apply() {
    applied_ = alpha_;
    for (Piece& p : pieces_) {
        if (!p.renderer) continue;
        r::MeshRenderer& mr = *p.renderer;
        // Another part of the game swapped the material (a flash): that is the one to keep.
        if (mr.material != p.own && mr.material != p.faded) {
            p.own = mr.material;
            p.faded = nullptr;
        }
        if (!p.own) continue;
        if (alpha_ >= 1) {
            if (mr.material != p.own) mr.material = p.own;
            if (!mr.enabled()) mr.SetEnabled(true);
            continue;
        }
        if (alpha_ <= 0) {
            if (mr.enabled()) mr.SetEnabled(false);
            continue;
        }
        if (!mr.enabled()) mr.SetEnabled(true);
        if (!p.faded) {
            auto copy = std::make_shared<r::Material>(*p.own);
            copy->name = p.own->name + " (faded)";
            copy->transparent = true;
            copy->outlineWidth = 0;  // an ink line round a ghost reads as a solid shape
            p.faded = copy;
        }
        p.faded->color.a = p.own->color.a * alpha_;
        mr.material = p.faded;
    }
}

void DisableMeshRendererBetweenPlayerAndCamera::Restore() {
    alpha_ = 1;
    blocking_ = false;
    Apply();
}

void DisableMeshRendererBetweenPlayerAndCamera::OnDisable() {
    // Switched off (the arena put away), the piece is left as it was built.
    Restore();
}
