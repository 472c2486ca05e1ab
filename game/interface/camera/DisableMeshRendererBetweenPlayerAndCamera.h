#pragma once
// On a piece of scenery that could stand in the view of the player's fighter (a tree, a
// boulder, the bouncer's big mushroom): while it blocks the line from the camera to the
// fighter it fades to a ghost of itself (or, with `fade` off, is not drawn), and it comes back
// once the view is clear again.
//
// "Blocks" is measured, not guessed from directions: a line from the camera to the fighter's
// feet, chest or head, widened by `margin`, passes through the box round the piece's meshes,
// or the box comes within `nearCamera` of the camera (it would fill the picture). A piece off
// to the side on the camera's side of the fighter stays as it is.
//
// The piece's meshes are its own renderer and those of its children (a prop is built from
// several). Fading gives each renderer a see-through copy of its material while it is faded
// and its own material back after, so a piece combined by static batching is drawn on its own
// only while it is faded.
//
// `playerTransform` may be set on the object; when it is not, the player's fighter of the
// match is taken as soon as there is one. The camera is the one the view is drawn from.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

class DisableMeshRendererBetweenPlayerAndCamera : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Rendering; }

    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Transform> mainCamera;
    engine::Ref<engine::render::MeshRenderer> meshRenderer;

    bool fade = true;
    float fadedAlpha = 0.3f;
    float fadeSpeed = 5;      // alpha per second, both ways
    float margin = 0.35f;     // metres round the line of sight
    float nearCamera = 2.5f;  // metres

    // Whether the piece blocks the view now, and how opaque it is drawn (1: as built).
    bool blocking() const { return blocking_; }
    float alpha() const { return alpha_; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Piece {
        engine::Ref<engine::render::MeshRenderer> renderer;
        engine::render::MaterialPtr own;    // the material it was built with
        engine::render::MaterialPtr faded;  // its see-through copy, made when first needed
    };
    bool BlocksView(const engine::Vector3& camera, const engine::Vector3& player) const;
    void Apply();
    void Restore();

    std::vector<Piece> pieces_;
    bool blocking_ = false;
    float alpha_ = 1;
    float applied_ = 1;  // the alpha the renderers were last given
};
