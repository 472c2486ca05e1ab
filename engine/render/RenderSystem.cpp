/*
 * Turns the world's components into one culled, sorted frame, hands it to the current renderer and
 * keeps the statistics of the result. Each Render collects what the active camera sees, merges
 * opaque items when dynamic batching is on, fills the overlay, draws, and stores the counts and
 * times. Collection sorts components into kinds in one pass, then tests batches, meshes, sprites
 * and particle systems against the same frustum planes. EndOfFrame belongs after Render: it
 * presents the window and sets the time mark from which the next frame's CPU time is measured.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StatsText.h"

namespace engine::render {

namespace {

// Bit flags, so that one component type can be of several kinds at once; 0 means the collection
// ignores it.
enum Kind : uint8_t {
    kLight = 2,
    kBatch = 4,
    kMesh = 8,
    kSprite = 16,
    kParticles = 32,
    kHighlight = 64,
};

// The small tolerance keeps a colour whose alpha is 1 but for rounding, such as 0.9995, among the
// opaque surfaces; 0.99 already blends.
bool IsTransparent(const Material& m) {
    return m.transparent || m.color.a < 0.999f;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), renderer_(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    // A null renderer falls back to the counting one, so renderer_ can be used without a check.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::SetViewport(int width, int height) {
    // At least one pixel each way, because Collect divides width by height for the aspect ratio.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// The casts depend only on the dynamic type, so they run once per type and the answer is cached
// under its type_info, including 0 for types of no interest.
uint8_t RenderSystem::KindOf(const Component& c) const {
    const std::type_info* type = &typeid(c);
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    Component* p = const_cast<Component*>(&c);
    const uint8_t kind = static_cast<uint8_t>(
        (dynamic_cast<Light*>(p) ? kLight : 0) | (dynamic_cast<StaticBatch*>(p) ? kBatch : 0) |
        (dynamic_cast<MeshRenderer*>(p) ? kMesh : 0) | (dynamic_cast<SpriteRenderer*>(p) ? kSprite : 0) |
        (dynamic_cast<ParticleSystem*>(p) ? kParticles : 0) |
        (dynamic_cast<HighlightEffect*>(p) ? kHighlight : 0));
    kinds_.emplace(type, kind);
    return kind;
}

// One walk over the world fills all the lists. Each list keeps the walk's order, which decides
// which light wins in Collect.
void RenderSystem::Gather(Parts& parts) const {
    for (Component* c : world_.FindObjectsOfType<Component>()) {
        const uint8_t kind = KindOf(*c);
        if (!kind) continue;
        // The type is known to be of the kind: a plain conversion, no search.
        if (kind & kLight) parts.lights.push_back(static_cast<Light*>(c));
        if (kind & kBatch) parts.batches.push_back(static_cast<StaticBatch*>(c));
        if (kind & kMesh) parts.meshes.push_back(static_cast<MeshRenderer*>(c));
        if (kind & kSprite) parts.sprites.push_back(static_cast<SpriteRenderer*>(c));
        if (kind & kParticles) parts.particles.push_back(static_cast<ParticleSystem*>(c));
    }
}

// Searches the object and then its parents, so one effect on a root covers the renderers below it.
// The nearest effect ends the search even when it is switched off: a child's idle effect hides a
// highlighted one on its parent.
HighlightLook RenderSystem::LookOf(const GameObject& o) const {
    HighlightLook look;
    const HighlightEffect* h = nullptr;
    for (const Transform* t = &o.transform(); t && !h; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (!c->destroyPending() && (KindOf(*c) & kHighlight)) {
                h = static_cast<const HighlightEffect*>(c.get());
                break;
            }
    // The default look has `on` false, which is how a draw item says it has no highlight.
    if (!h || !h->highlighted || !h->isActiveAndEnabled()) return look;
    look.on = true;
    look.outline = std::clamp(h->outline, 0.0f, 1.0f);
    look.glow = std::clamp(h->glow, 0.0f, 1.0f);
    look.outlineDownsampling = std::clamp(h->outlineDownsampling, 1, 4);
    look.innerGlow = std::clamp(h->innerGlow, 0.0f, 1.0f);
    look.overlay = std::clamp(h->overlay, 0.0f, 1.0f);
    look.outlineColor = h->outlineColor;
    look.glowColor = h->glowColor;
    return look;
}

Camera* RenderSystem::ActiveCamera() const {
    return Camera::ActiveIn(world_);
}

RenderFrame RenderSystem::Collect(RenderStats* counts) const {
    RenderFrame f;
    f.settings = settings;
    f.time = world_.unscaledTime();
    f.view.width = width_;
    f.view.height = height_;
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);

    f.light.direction = math::Normalized(settings.defaultSunDirection);
    Parts parts;
    Gather(parts);
    // The first enabled light wins and the rest are ignored. With none, the default direction set
    // above stays, with FrameLight's own colour, intensity and shadows.
    for (Light* l : parts.lights)
        if (l->enabled()) {
            f.light.direction = l->transform().forward();
            f.light.color = l->color;
            f.light.intensity = l->intensity;
            f.light.shadows = l->shadows;
            break;
        }

    Camera* cam = Camera::ActiveIn(world_);
    // Without a camera the frame still carries settings, size and light, but no items, and
    // `counts` is left untouched.
    if (!cam) return f;
    const Transform& ct = cam->transform();
    f.view.hasCamera = true;
    f.view.view = cam->ViewMatrix();
    f.view.projection = cam->ProjectionMatrix(aspect);
    f.view.position = ct.position();
    f.view.forward = ct.forward();
    f.view.right = ct.right();
    f.view.up = ct.up();
    f.view.background = cam->backgroundColor;
    f.view.nearClip = cam->nearClipPlane;
    f.view.farClip = cam->farClipPlane;

    const Camera::Planes planes = cam->FrustumPlanes(aspect);
    int drawn = 0, culled = 0;
    // Every mesh item passes through here, so the drawn count and the opaque or transparent choice
    // stay in one place. The material is dereferenced, so it must not be null.
    auto add = [&](DrawItem&& d) {
        ++drawn;
        (IsTransparent(*d.material) ? f.transparent : f.opaque).push_back(std::move(d));
    };

    // Combined scenery first: runs of still-current segments draw as one call each.
    for (StaticBatch* batch : parts.batches) {
        if (!batch->enabled()) continue;
        for (const StaticBatch::Group& g : batch->groups) {
            if (!cam->IsVisible(g.bounds, g.layer, planes)) {
                ++culled;
                continue;
            }
            uint32_t runStart = 0, runCount = 0;
            // Emits the pending run, if there is one, and resets only the count; runStart is set
            // again when the next run begins. The item keeps the identity model and no highlight,
            // and measures its distance to the whole group's centre, so runs of one group sort
            // alike.
            auto flush = [&] {
                if (!runCount) return;
                DrawItem d;
                d.mesh = g.mesh;
                d.firstIndex = runStart;
                d.indexCount = runCount;
                d.material = g.material;
                d.castShadows = g.castShadows;
                d.distance = math::Distance(g.bounds.center(), f.view.position);
                add(std::move(d));
                runCount = 0;
            };
            for (const StaticBatch::Segment& s : g.segments) {
                if (StaticBatch::SegmentCurrent(s, g)) {
                    // A run grows only while the index ranges touch. Segments at 0 with 36 indices
                    // and at 36 with 24 make one run of 60; a next one at 90 flushes that run and
                    // starts another.
                    if (runCount && runStart + runCount != s.firstIndex) flush();
                    if (!runCount) runStart = s.firstIndex;
                    runCount += s.indexCount;
                    continue;
                }
                flush();
                // Changed since it was combined: drawn on its own below, if still shown.
                MeshRenderer* r = s.source.get();
                // A source that is gone, inactive or without mesh or material yields no item and
                // does not count as culled.
                if (!r || !r->isActiveAndEnabled() || !r->mesh || !r->material) continue;
                const Bounds b = r->worldBounds();
                if (!cam->IsVisible(b, r->gameObject().layer(), planes)) {
                    ++culled;
                    continue;
                }
                DrawItem d;
                d.mesh = r->mesh;
                d.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
                d.material = r->material;
                d.model = r->transform().localToWorldMatrix();
                d.castShadows = r->castShadows;
                d.highlight = LookOf(r->gameObject());
                d.distance = math::Distance(b.center(), f.view.position);
                add(std::move(d));
            }
            // The last run has no later segment to end it.
            flush();
        }
    }

    for (MeshRenderer* r : parts.meshes) {
        // Batched renderers are left out because the loop above already handles them, either
        // within a run or on their own; taking them here would draw them twice.
        if (!r->enabled() || r->isBatched() || !r->mesh || !r->material || r->mesh->indices.empty()) continue;
        const Matrix4 model = r->transform().localToWorldMatrix();
        // Culling relies on the mesh's stored bounds, so vertices edited without calling Changed
        // are tested against the old box.
        const Bounds b = r->mesh->bounds().Transformed(model);
        if (!cam->IsVisible(b, r->gameObject().layer(), planes)) {
            ++culled;
            continue;
        }
        DrawItem d;
        d.mesh = r->mesh;
        d.indexCount = static_cast<uint32_t>(r->mesh->indices.size());
        d.material = r->material;
        d.model = model;
        d.castShadows = r->castShadows;
        d.highlight = LookOf(r->gameObject());
        d.distance = math::Distance(b.center(), f.view.position);
        add(std::move(d));
    }
    // Near surfaces go first so that the depth test can reject hidden pixels behind them; blended
    // ones go far to near so that each mixes with what is already behind it.
    std::sort(f.opaque.begin(), f.opaque.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](auto& a, auto& b) { return a.distance > b.distance; });

    for (SpriteRenderer* s : parts.sprites) {
        if (!s->visible()) continue;
        const Vector3 p = s->transform().position();
        const float scale = s->transform().lossyScale().y;
        const float h = s->size * scale;
        // `size` sets the height and the picture's proportions give the width: size 2 at scale 1.5
        // with a 64 by 32 picture is 3 high and 6 wide.
        const float w = h * static_cast<float>(s->sprite->width()) / static_cast<float>(s->sprite->height());
        Bounds b;
        // The culling box is a cube with the larger side as its edge, 6 in that example, centred
        // on the sprite.
        b.Encapsulate(p - Vector3(std::max(w, h) * 0.5f));
        b.Encapsulate(p + Vector3(std::max(w, h) * 0.5f));
        if (!cam->IsVisible(b, s->gameObject().layer(), planes)) {
            ++culled;
            continue;
        }
        ++drawn;
        f.sprites.push_back({s->sprite, p, {w, h}, s->color, math::Distance(p, f.view.position)});
    }
    std::sort(f.sprites.begin(), f.sprites.end(), [](auto& a, auto& b) { return a.distance > b.distance; });

    for (ParticleSystem* ps : parts.particles) {
        if (!ps->enabled() || ps->particles().empty()) continue;
        ParticleBatch batch;
        Bounds b;
        // Bounds and items are built in the same pass, so the batch is filled before the
        // visibility test and dropped if that fails. The whole system counts as one object,
        // whatever its number of particles.
        for (const Particle& p : ps->particles()) {
            const float size = ps->SizeAt(p);
            b.Encapsulate(p.position - Vector3(size));
            b.Encapsulate(p.position + Vector3(size));
            batch.particles.push_back({p.position, size, ps->ColorAt(p), ps->shape});
        }
        if (!cam->IsVisible(b, ps->gameObject().layer(), planes)) {
            ++culled;
            continue;
        }
        ++drawn;
        batch.distance = math::Distance(b.center(), f.view.position);
        f.particles.push_back(std::move(batch));
    }
    std::sort(f.particles.begin(), f.particles.end(),
              [](auto& a, auto& b) { return a.distance > b.distance; });

    if (counts) {
        counts->objectsDrawn = drawn;
        counts->objectsCulled = culled;
    }
    return f;
}

void RenderSystem::AddStatsOverlay() {
    // These are the previous frame's figures, since Render replaces stats_ only after drawing.
    const std::string text = stats_.ToString();
    // The width allows 6 pixels a character at scale 2, plus 8 of margin on each side: 10
    // characters give 136.
    overlay_.AddRect({8, 8, static_cast<float>(text.size()) * 6 * 2 + 16, 34}, Color(0, 0, 0, 0.55f));
    StatsText::Add(overlay_, 16, 16, text, 2, Color(1, 1, 0.6f, 1));
    // The overlay also shows where the frame's time goes; it starts the profile when first shown.
    FrameProfile& profile = world_.profile();
    if (!profile.enabled()) {
        profile.SetEnabled(true);
        return;
    }
    const std::string lines = profile.OverlayText();
    // Below the top-left corner, where the match's health bar sits.
    float y = 86;
    size_t from = 0;
    // This panel has a fixed size, 20 characters by 11 lines, and does not follow the text.
    overlay_.AddRect({8, y - 8, 20 * 6 * 2 + 16, 11 * 16 + 12}, Color(0, 0, 0, 0.55f));
    while (from < lines.size()) {
        size_t to = lines.find('\n', from);
        if (to == std::string::npos) to = lines.size();
        StatsText::Add(overlay_, 16, y, lines.substr(from, to - from), 2, Color(0.8f, 1, 0.8f, 1));
        y += 16;
        // Steps over the newline. After the last line this lands past the end and stops the loop,
        // and a trailing newline adds no empty row.
        from = to + 1;
    }
}

// False when the world has no render system; otherwise a watcher, a window or a GL renderer is
// each enough.
bool RenderSystem::Shown(const World& world) {
    const RenderSystem* r = world.FindSystem<RenderSystem>();
    return r && (r->watched || r->window_ || r->renderer_->usesGl());
}

void RenderSystem::Render() {
    const auto start = std::chrono::steady_clock::now();
    if (!renderingEnabled) {
        // Quads queued for this frame are dropped, or they would pile up until rendering is
        // enabled again. The stats and the frame count stay as they were.
        overlay_.EndFrame();
        return;
    }
    if (window_) {
        if (window_->TakeStatsToggle()) ToggleStatsOverlay();
        // Read every frame, so a resized window takes effect at once and overrides an earlier
        // SetViewport.
        SetViewport(window_->drawableWidth(), window_->drawableHeight());
    }

    RenderStats next;
    RenderFrame frame = Collect(&next);
    // A renderer that only counts needs the merged counts, not the vertices.
    if (dynamicBatching) batcher_.Merge(frame.opaque, renderer_->usesGl());
    // Layers run before the stats are added, so the stats quads come last and are drawn on top.
    overlay_.Collect();
    if (statsOverlay) AddStatsOverlay();
    renderer_->Draw(frame, overlay_, next);
    overlay_.EndFrame();
    const auto end = std::chrono::steady_clock::now();
    next.renderCpuMs = std::chrono::duration<double, std::milli>(end - start).count();
    // From the end of the previous frame to the end of this one's drawing: the CPU's part
    // of the frame, without the wait for the display.
    next.frameCpuMs = haveLastFrame_ ? std::chrono::duration<double, std::milli>(end - lastFrameEnd_).count()
                                     : next.renderCpuMs;
    stats_ = next;
    ++framesRendered_;
}

void RenderSystem::EndOfFrame() {
    if (window_ && renderingEnabled) window_->Present();
    // Taken after Present so that any wait in it stays out of the next frame's CPU time, and taken
    // even when rendering is disabled so that the mark does not go stale.
    lastFrameEnd_ = std::chrono::steady_clock::now();
    haveLastFrame_ = true;
}

}  // namespace engine::render
