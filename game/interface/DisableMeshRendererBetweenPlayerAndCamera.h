#pragma once
// On a piece of scenery that could stand between the camera and the player's fighter
// (a wall, a tree at the arena's front): its mesh is hidden while it lies on the camera's
// side of the fighter, and shown again once the camera has moved round. The test is by
// direction only (the angle at the fighter between the camera and the piece is under 90
// degrees), so it suits pieces round the arena's edge.
// Hidden on the camera's side, not the far one: only a piece there can block the view of the fighter.
//
// `playerTransform` may be set on the object; when it is not, the player's fighter of the
// match is taken as soon as there is one.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"  // MeshRenderer.h needs it complete

class DisableMeshRendererBetweenPlayerAndCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Transform> mainCamera;
    engine::Ref<engine::render::MeshRenderer> meshRenderer;

protected:
    void Start() override;
    void Update() override;
};
