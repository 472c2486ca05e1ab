#pragma once
// A picture in the world that always faces the camera (emoji over a fighter's head, the
// dizzy stars). Shown while the component is enabled on an active object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::render {

class SpriteRenderer : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Rendering; }
    SpritePtr sprite;
    Color color = Color::White();
    float size = 1;  // world height; the width follows the sprite's proportions

    bool visible() const { return sprite && isActiveAndEnabled(); }
};

}  // namespace engine::render
