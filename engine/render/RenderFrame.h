#pragma once
// One frame as the renderers see it: what the active camera shows after culling, in
// drawing order, with no engine objects left in it. Built by RenderSystem.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace engine::render {

struct HighlightLook {
    bool on = false;
    float outline = 0, glow = 0, innerGlow = 0, overlay = 0;
    int outlineDownsampling = 1;
    Color outlineColor, glowColor;
};

struct DrawItem {
    MeshPtr mesh;
    uint32_t firstIndex = 0, indexCount = 0;
    MaterialPtr material;
    Matrix4 model{1};
    bool castShadows = true;
    HighlightLook highlight;
    float distance = 0;  // from the camera, for sorting
};

struct SpriteItem {
    SpritePtr sprite;
    Vector3 position;
    Vector2 size;  // world units
    Color color;
    float distance = 0;
};

struct ParticleItem {
    Vector3 position;
    float size = 0;
    Color color;
    ParticleShape shape = ParticleShape::Soft;
};

struct ParticleBatch {
    std::vector<ParticleItem> particles;
    float distance = 0;
};

struct RenderSettings {
    Color ambientColor = Color(0.42f, 0.45f, 0.55f, 1);
    bool fog = true;
    Color fogColor = Color(0.62f, 0.82f, 0.96f, 1);
    float fogStart = 40, fogEnd = 160;
    Vector3 defaultSunDirection = Vector3(-0.35f, -0.8f, 0.45f);
    int shadowMapSize = 2048;
    float shadowDistance = 45;  // around the camera's focus
};

struct FrameView {
    bool hasCamera = false;
    Matrix4 view{1}, projection{1};
    Vector3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Color background;
    float nearClip = 0.3f, farClip = 500;
    int width = 1, height = 1;
};

struct FrameLight {
    Vector3 direction{0, -1, 0};  // the way the light travels
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
};

struct RenderFrame {
    FrameView view;
    FrameLight light;
    RenderSettings settings;
    std::vector<DrawItem> opaque;       // front to back
    std::vector<DrawItem> transparent;  // back to front
    std::vector<SpriteItem> sprites;    // back to front
    std::vector<ParticleBatch> particles;
    double time = 0;
};

}  // namespace engine::render
