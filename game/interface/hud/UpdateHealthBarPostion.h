#pragma once
// A fighter's world-space health bar and name: faces the camera after the camera has moved,
// and stays readable.
//
// Readable: the name's letters keep between `minScreenHeight` and `maxScreenHeight` of the
// screen's height (a fighter right in front of the camera no longer shows a name half the
// screen wide, nor one far off a smudge), and in a crowd the labels do not pile into one
// clump: a label that overlaps one nearer the camera, or the player's own, fades to
// `overlapAlpha`, and labels far off fade towards `farAlpha`. The player's own label is never
// faded.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::render {
class Camera;
}  // namespace engine::render

class UpdateHealthBarPostion : public engine::Behaviour {
public:
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Interface; }

    float minScreenHeight = 0.016f;  // of the screen's height, for the name's letters
    float maxScreenHeight = 0.032f;
    float overlapAlpha = 0.3f;
    float fadeStartDistance = 16;  // metres from the camera
    float fadeEndDistance = 32;
    float farAlpha = 0.45f;
    float fadeSpeed = 4;  // alpha per second

    // What the label looks like this frame: the scale it was given and how opaque it is drawn.
    float sizeScale() const { return scale_; }
    float alpha() const { return alpha_; }
    bool isPlayersLabel() const { return isPlayer_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Where the label sits on the screen (normalised device coordinates), half its size there,
    // and its depth before the camera; false when it is behind the camera.
    struct Footprint {
        engine::Vector2 centre{0, 0}, half{0, 0};
        float depth = 0;
    };
    bool Measure(const engine::render::Camera& cam, float aspect, Footprint& out) const;
    static bool MeasureSprite(const engine::render::Camera& cam, float aspect,
                              const engine::render::SpriteRenderer& sprite, Footprint& out);
    void FadeEmojiOverThePlayersLabel(const engine::render::Camera& cam, float aspect);
    // The size scale that keeps the letters within the limits at this depth.
    float ScaleAt(const engine::render::Camera& cam, float depth) const;
    float GoalAlpha(const engine::render::Camera& cam, float aspect, const Footprint& mine) const;
    void ApplyAlpha();

    struct Tinted {
        engine::Ref<engine::ui::Image> image;  // one of the two
        engine::Ref<engine::ui::Text> text;
        float base = 1;      // its own alpha
        float written = -1;  // the alpha given last
    };
    std::vector<Tinted> tinted_;
    engine::Ref<engine::ui::Text> name_;
    float unitsPerCanvasUnit_ = 0.01f;
    engine::Vector3 baseScale_{1, 1, 1};
    float scale_ = 1;
    float alpha_ = 1;
    bool isPlayer_ = false;
    engine::Ref<engine::render::SpriteRenderer> emoji_;  // a bot's bubble, faded over "YOU"
    bool started_ = false;

    // The labels switched on, so that each can look for the others it overlaps; weak, so a
    // label gone with its world is skipped.
    static std::vector<engine::Ref<UpdateHealthBarPostion>>& Live();
};
