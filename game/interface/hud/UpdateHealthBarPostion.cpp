#include "game/interface/hud/UpdateHealthBarPostion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/camera/LookatCamera.h"

namespace math = engine::math;

std::vector<engine::Ref<UpdateHealthBarPostion>>& UpdateHealthBarPostion::Live() {
    static std::vector<engine::Ref<UpdateHealthBarPostion>> live;
    return live;
}

void UpdateHealthBarPostion::OnEnable() {
    std::erase_if(Live(), [](const engine::Ref<UpdateHealthBarPostion>& r) { return !r; });
    Live().emplace_back(this);
}

void UpdateHealthBarPostion::OnDisable() {
    std::erase_if(Live(),
                  [this](const engine::Ref<UpdateHealthBarPostion>& r) { return !r || r.get() == this; });
}

void UpdateHealthBarPostion::Start() {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) unitsPerCanvasUnit_ = canvas->worldUnitsPerUnit;
    baseScale_ = transform().localScale();
    isPlayer_ = GetComponentInParent<PlayerController>() != nullptr;
    if (auto* fighter = GetComponentInParent<Controller>(); fighter && !isPlayer_)
        emoji_ = fighter->emojiRenderer;
    for (auto* img : gameObject().GetComponentsInChildren<engine::ui::Image>(true))
        tinted_.push_back({img, {}});
    for (auto* text : gameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
        tinted_.push_back({{}, text});
        if (!name_) name_ = text;
    }
    started_ = true;
}

float UpdateHealthBarPostion::ScaleAt(const engine::render::Camera& cam, float depth) const {
    const float letters = (name_ ? name_->fontSize : 24.0f) * unitsPerCanvasUnit_;
    const float view = 2 * depth * std::tan(cam.fieldOfView * 0.5f * math::Deg2Rad);
    if (letters <= 0 || view <= 0) return 1;
    const float share = letters / view;
    return math::Clamp(share, minScreenHeight, maxScreenHeight) / share;
}

bool UpdateHealthBarPostion::Measure(const engine::render::Camera& cam, float aspect, Footprint& out) const {
    const engine::Transform& view = cam.transform();
    const engine::Vector3 at = transform().position();
    out.depth = glm::dot(at - view.position(), view.forward());
    if (out.depth <= cam.nearClipPlane) return false;
    const engine::Vector4 clip = cam.ProjectionMatrix(aspect) * cam.ViewMatrix() * engine::Vector4(at, 1);
    if (clip.w <= 1e-4f) return false;
    out.centre = {clip.x / clip.w, clip.y / clip.w};
    // The bar and the name over it, as wide as the longer of the two.
    engine::Vector2 size{90, 12};
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) size = rt->sizeDelta;
    if (name_) {
        const float nameWidth = 0.55f * name_->fontSize * static_cast<float>(name_->text().size());
        size = {std::max(size.x, nameWidth), size.y + 16 + name_->fontSize};
    }
    const float k = unitsPerCanvasUnit_ * ScaleAt(cam, out.depth) * baseScale_.y;
    const float halfView = out.depth * std::tan(cam.fieldOfView * 0.5f * math::Deg2Rad);
    out.half = {size.x * 0.5f * k / (halfView * aspect), size.y * 0.5f * k / halfView};
    return true;
}

float UpdateHealthBarPostion::GoalAlpha(const engine::render::Camera& cam, float aspect,
                                        const Footprint& mine) const {
    if (isPlayer_) return 1;
    float goal = 1;
    if (mine.depth > fadeStartDistance) {
        const float t = math::Clamp01((mine.depth - fadeStartDistance) /
                                      std::max(0.01f, fadeEndDistance - fadeStartDistance));
        goal = 1 + (farAlpha - 1) * t;
    }
    for (const engine::Ref<UpdateHealthBarPostion>& ref : Live()) {
        const UpdateHealthBarPostion* other = ref.get();
        if (!other || other == this || !other->started_ || &other->world() != &world()) continue;
        Footprint f;
        if (!other->Measure(cam, aspect, f)) continue;
        const bool overlaps = std::fabs(f.centre.x - mine.centre.x) < f.half.x + mine.half.x &&
                              std::fabs(f.centre.y - mine.centre.y) < f.half.y + mine.half.y;
        // Of two labels on top of each other the nearer stays readable; the player's always does.
        if (overlaps && (other->isPlayer_ || f.depth < mine.depth)) goal = std::min(goal, overlapAlpha);
    }
    return goal;
}

void UpdateHealthBarPostion::LateUpdate() {
    if (!engine::render::RenderSystem::Shown(world())) return;  // placed for the eye only
    LookatCamera::FaceCamera(transform());
    const engine::render::Camera* cam = LookatCamera::ViewCamera();
    if (!cam) return;
    engine::Vector2 screen{1920, 1080};
    if (auto* in = world().FindSystem<engine::input::InputSystem>()) screen = in->screenSize;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    Footprint mine;
    if (!Measure(*cam, aspect, mine)) return;
    scale_ = ScaleAt(*cam, mine.depth);
    transform().SetLocalScale(baseScale_ * scale_);
    const float goal = GoalAlpha(*cam, aspect, mine);
    const float step = fadeSpeed * world().unscaledDeltaTime();
    alpha_ = alpha_ < goal ? std::min(goal, alpha_ + step) : std::max(goal, alpha_ - step);
    ApplyAlpha();
    FadeEmojiOverThePlayersLabel(*cam, aspect);
}

// A bot's emoji bubble sits over its name; in a brawl round the player it covered "YOU".
void UpdateHealthBarPostion::FadeEmojiOverThePlayersLabel(const engine::render::Camera& cam, float aspect) {
    if (!emoji_) return;
    engine::render::SpriteRenderer& emoji = *emoji_;
    float goal = 1;
    Footprint bubble;
    if (MeasureSprite(cam, aspect, emoji, bubble)) {
        for (const engine::Ref<UpdateHealthBarPostion>& ref : Live()) {
            const UpdateHealthBarPostion* other = ref.get();
            if (!other || !other->isPlayer_ || !other->started_ || &other->world() != &world()) continue;
            Footprint you;
            if (!other->Measure(cam, aspect, you)) continue;
            if (std::fabs(you.centre.x - bubble.centre.x) < you.half.x + bubble.half.x &&
                std::fabs(you.centre.y - bubble.centre.y) < you.half.y + bubble.half.y)
                goal = overlapAlpha;
        }
    }
    const float step = fadeSpeed * world().unscaledDeltaTime();
    float& a = emoji.color.a;
    a = a < goal ? std::min(goal, a + step) : std::max(goal, a - step);
}

bool UpdateHealthBarPostion::MeasureSprite(const engine::render::Camera& cam, float aspect,
                                           const engine::render::SpriteRenderer& sprite, Footprint& out) {
    const engine::Transform& view = cam.transform();
    const engine::Vector3 at = sprite.transform().position();
    out.depth = glm::dot(at - view.position(), view.forward());
    if (out.depth <= cam.nearClipPlane) return false;
    const engine::Vector4 clip = cam.ProjectionMatrix(aspect) * cam.ViewMatrix() * engine::Vector4(at, 1);
    if (clip.w <= 1e-4f) return false;
    out.centre = {clip.x / clip.w, clip.y / clip.w};
    const float halfView = out.depth * std::tan(cam.fieldOfView * 0.5f * math::Deg2Rad);
    const float half = 0.5f * sprite.size * sprite.transform().lossyScale().y;
    out.half = {half / (halfView * aspect), half / halfView};
    return true;
}

void UpdateHealthBarPostion::ApplyAlpha() {
    for (Tinted& t : tinted_) {
        engine::Color* colour = t.image ? &t.image->color : t.text ? &t.text->color : nullptr;
        if (!colour) continue;
        // A colour set from elsewhere since (the health bar's fill follows the health) brings
        // its own alpha along.
        if (colour->a != t.written) t.base = colour->a;
        colour->a = t.base * alpha_;
        t.written = colour->a;
    }
}
