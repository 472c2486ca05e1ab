#pragma once
// A perspective camera looking along its object's forward (+Z) axis. Of the cameras that
// are switched on, the one with the highest priority renders; on a tie the one made last.
// So switching on a second camera with a higher priority takes over the view.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class Camera : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Rendering; }
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500;
    int priority = 0;
    Color backgroundColor = Color(0.55f, 0.8f, 0.98f, 1);
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
    // Per layer: objects farther than this are not drawn; 0 uses the far clip plane.
    std::array<float, 32> layerCullDistances{};

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    using Planes = std::array<Vector4, 6>;
    // The view's six planes in world space (inside: dot(n, p) + w >= 0).
    Planes FrustumPlanes(float aspect) const;
    // True when the world-space box is inside the view and within its layer's distance.
    bool IsVisible(const Bounds& worldBox, int layer, float aspect) const;
    bool IsVisible(const Bounds& worldBox, int layer, const Planes& planes) const;
    float CullDistance(int layer) const;

    // The camera that renders now, or null.
    static Camera* Active();
    static Camera* ActiveIn(const World& world);
    // The active camera tagged "MainCamera", else the one that renders.
    static Camera* main();

protected:
    // A switched-on camera is on its world's list of cameras, which Active() looks through
    // instead of searching the whole scene (asked every frame by every billboard).
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t made_ = NextSerial();  // the order cameras were made in, for ties
    static uint64_t NextSerial();
};

}  // namespace engine::render
