/*
 * Draws the interface with one shader and one vertex buffer that is refilled at each draw. Draw
 * gets the quads from BuildUiDrawList, Append turns them into vertices and groups neighbours with
 * the same texture into batches, and then the buffer is uploaded and each batch drawn. Canvases in
 * the scene are projected to pixels on the CPU, so they share the buffer and the shader with the
 * screen's widgets. InitGl has to run before anything is drawn, and program_ being nonzero marks
 * that it has; both InitGl and ReleaseGl need the GL context to be current.
 */
#include "engine/ui/UiRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlResources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Positions arrive in pixels with y downwards and leave in clip space with y upwards: pixel (0, 0)
// becomes (-1, 1), the top-left corner. The shape values are flat because they are the same at all
// corners of a quad.
const char* VertexSource = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // shape, radial fill, width, height (pixels)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// The shape numbers are the values of QuadShape and must change together with it. Shapes 1 to 3
// are computed from the distance to their edge, with a ramp one unit wide to smooth it; a ring of
// radius 50 is open inside radius 39 (0.78 * 50). The corner radius of shape 3 is capped by the
// screen height: at 1080 pixels the cap is 48.6, so a panel 600 high gets 48.6 instead of 180. The
// radial angle starts at the top and runs clockwise, so a fill of 0.25 keeps the upper right
// quarter.
const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
uniform sampler2D uAtlas;
uniform vec2 uScreen;
out vec4 fragColor;
void main() {
    int shape = int(vShape.x + 0.5);
    vec2 size = vShape.zw;
    float a = 1.0;
    vec2 p = (vLocal - 0.5) * size;  // pixels from the centre
    float r = 0.5 * min(size.x, size.y);
    if (shape == 1) {
        a = clamp(r - length(p) + 0.5, 0.0, 1.0);
    } else if (shape == 2) {
        float d = length(p);
        a = clamp(r - d + 0.5, 0.0, 1.0) * clamp(d - r * 0.78 + 0.5, 0.0, 1.0);
    } else if (shape == 3) {
        // Big panels keep the corners of a button rather than turning into pills.
        float cr = min(r * 0.6, 0.045 * uScreen.y);
        vec2 q = abs(p) - (0.5 * size - vec2(cr));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - cr;
        a = clamp(0.5 - d, 0.0, 1.0);
    } else if (shape == 4) {
        a = texture(uAtlas, vUv).r;
    } else if (shape == 5) {
        vec4 t = texture(uAtlas, vUv);
        fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
        if (fragColor.a <= 0.002) discard;
        return;
    }
    if (vShape.y < 0.999 && shape != 4) {
        float ang = atan(p.x, -p.y);
        if (ang < 0.0) ang += 6.2831853;
        if (ang > vShape.y * 6.2831853) discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a <= 0.002) discard;
}
)";

// Position, uv, colour, local position and shape: 14 floats. The vertex shader's inputs, the sizes
// in InitGl and the insert in Append must keep this same order.
constexpr int FloatsPerVertex = 2 + 2 + 4 + 2 + 4;

}  // namespace

UiRenderer::UiRenderer(World& world) : world_(world) {}

UiRenderer::~UiRenderer() = default;  // GL objects die with their context; ReleaseGl frees them earlier

void UiRenderer::InitGl() {
    // Calling it again does nothing until ReleaseGl has set program_ back to zero.
    if (program_) return;
    program_ = render::LinkShaderProgram(VertexSource, FragmentSource, "interface");
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uAtlas_ = glGetUniformLocation(program_, "uAtlas");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, since each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 4, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        // The offsets come out as 0, 2, 4, 8 and 10 floats, in a stride of 56 bytes.
        offset += static_cast<size_t>(sizes[i]);
    }
    glBindVertexArray(0);

    const Font& font = Font::Default();
    // One byte per pixel goes into the red channel, which the shader reads as the glyph's
    // coverage.
    atlas_ = render::CreateTexture(font.atlasWidth(), font.atlasHeight(), font.atlas().data(),
                                   render::TexelFormat::R8, true);
}

void UiRenderer::ReleaseGl() {
    if (!program_) return;
    glDeleteTextures(1, &atlas_);
    for (auto& [id, tex] : pictures_) glDeleteTextures(1, &tex);
    // The cache must be emptied with its textures, or TextureFor would hand out deleted names
    // after a new InitGl.
    pictures_.clear();
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    program_ = vao_ = vbo_ = atlas_ = 0;
}

void UiRenderer::Render() {
    if (ready()) Draw();
}

// A picture is uploaded at its first use and kept by sprite id until ReleaseGl; pixels changed
// later under the same id are not uploaded again.
unsigned UiRenderer::TextureFor(const render::Sprite& sprite) {
    auto it = pictures_.find(sprite.id());
    if (it != pictures_.end()) return it->second;
    const unsigned tex = render::CreateTexture(sprite.width(), sprite.height(), sprite.pixels().data(),
                                               render::TexelFormat::Rgba8, true);
    pictures_[sprite.id()] = tex;
    return tex;
}

// The corners run top-left, top-right, bottom-right, bottom-left, matching cu and cv below. They
// are passed apart from the quad because a projected quad is no longer a rectangle.
void UiRenderer::Append(const UiQuad& q, const Vector2 corners[4]) {
    const unsigned tex = q.picture ? TextureFor(*q.picture) : atlas_;
    const size_t first = vertices_.size() / FloatsPerVertex;
    // Only neighbours share a batch, since sorting by texture would change what covers what. Plain
    // shapes use the atlas too, so they do not break up a run of text: glyph, rectangle, picture,
    // glyph makes three batches.
    if (batches_.empty() || batches_.back().texture != tex) batches_.push_back(Batch{tex, first, 0});
    batches_.back().vertexCount += 6;
    // A horizontally filled image keeps its shape's proportions over the full width.
    const float localW = q.uv1.x > 0 && q.shape != QuadShape::Glyph ? q.uv1.x : 1.0f;
    // For a 200 pixel image filled to 0.25, the width is 50, localW 0.25 and fullW 200, so the
    // shader cuts the shape as if it were whole. A glyph's uv1 is a place in the atlas, not a
    // fraction, and is left out of this.
    const float fullW = q.rect.w / localW;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const float cu[4] = {0, 1, 1, 0}, cv[4] = {0, 0, 1, 1};
    for (int k : order) {
        const float u = q.uv0.x + (q.uv1.x - q.uv0.x) * cu[k];
        const float v = q.uv0.y + (q.uv1.y - q.uv0.y) * cv[k];
        const float lx = q.shape == QuadShape::Glyph ? cu[k] : cu[k] * localW;
        vertices_.insert(vertices_.end(), {corners[k].x, corners[k].y, u, v, q.color.r, q.color.g, q.color.b,
                                           q.color.a, lx, cv[k], static_cast<float>(q.shape), q.radialFill,
                                           q.shape == QuadShape::Glyph ? q.rect.w : fullW, q.rect.h});
    }
}

void UiRenderer::AppendWorldCanvases() {
    if (!fixedCamera_) {
        auto* rs = world_.FindSystem<render::RenderSystem>();
        render::Camera* cam = rs ? rs->ActiveCamera() : nullptr;
        // Without an active camera only the canvases in the scene are left out; the screen's
        // widgets are still drawn.
        if (!cam) return;
        viewProjection_ =
            cam->ProjectionMatrix(pixels_.y > 0 ? pixels_.x / pixels_.y : 1.0f) * cam->ViewMatrix();
    }
    auto& ui = world_.GetSystem<UiSystem>();
    for (Canvas* canvas : ui.WorldCanvases()) {
        const auto layout = ui.LayoutWorldCanvas(*canvas);
        if (layout.empty()) continue;
        const Rect root = layout.front().rect;
        Vector2 pivot{0.5f, 0.5f};
        if (auto* rt = canvas->GetComponent<RectTransform>()) pivot = rt->pivot;
        const Matrix4 model = canvas->transform().localToWorldMatrix();
        const float k = canvas->worldUnitsPerUnit;
        // The canvas's face is its +Z side (it looks at the camera), so x runs mirrored.
        auto project = [&](Vector2 p, bool& visible) {
            // The pivot lands on the object's origin and y is turned upwards. With a 200 by 50
            // root, a centred pivot and k 0.01, the corner (0, 0) becomes (1, 0.25).
            const Vector4 local{-(p.x - root.w * pivot.x) * k, -(p.y - root.h * pivot.y) * k, 0, 1};
            const Vector4 clip = viewProjection_ * (model * local);
            // A point at or behind the camera has no usable place on the screen, as dividing by
            // its w would flip it or blow it up. One such corner drops the whole quad.
            if (clip.w <= 1e-4f) {
                visible = false;
                return Vector2{0, 0};
            }
            const float nx = clip.x / clip.w, ny = clip.y / clip.w;
            return Vector2{(nx + 1) * 0.5f * pixels_.x, (1 - ny) * 0.5f * pixels_.y};
        };
        for (const UiQuad& q : BuildUiDrawList(layout, &Font::Default(), 1.0f)) {
            bool visible = true;
            const Vector2 c[4] = {project({q.rect.x, q.rect.y}, visible),
                                  project({q.rect.x + q.rect.w, q.rect.y}, visible),
                                  project({q.rect.x + q.rect.w, q.rect.y + q.rect.h}, visible),
                                  project({q.rect.x, q.rect.y + q.rect.h}, visible)};
            if (visible) Append(q, c);
        }
    }
}

void UiRenderer::Draw() {
    if (!program_) return;
    auto& ui = world_.GetSystem<UiSystem>();
    // Widgets are laid out in window points and drawn in pixels: 2560 pixels over 1280 points give
    // a scale of 2.
    const float scale = points_.x > 0 ? pixels_.x / points_.x : 1.0f;
    const auto quads = BuildUiDrawList(ui.Layout(points_), &Font::Default(), scale);
    // This counts the screen's quads only, while the draw calls and triangles below include the
    // canvases in the scene.
    lastQuads_ = quads.size();
    lastDrawCalls_ = 0;
    lastTriangles_ = 0;

    vertices_.clear();
    batches_.clear();
    vertices_.reserve(quads.size() * 6 * FloatsPerVertex);
    // World-space canvases first: they belong to the scene, the screen's interface covers them.
    AppendWorldCanvases();
    for (const UiQuad& q : quads) {
        const Vector2 c[4] = {{q.rect.x, q.rect.y},
                              {q.rect.x + q.rect.w, q.rect.y},
                              {q.rect.x + q.rect.w, q.rect.y + q.rect.h},
                              {q.rect.x, q.rect.y + q.rect.h}};
        Append(q, c);
    }
    if (vertices_.empty()) return;

    glViewport(0, 0, static_cast<GLsizei>(pixels_.x), static_cast<GLsizei>(pixels_.y));
    // Without the depth test, list order alone decides what covers what, and the scene does not
    // hide its canvases.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, pixels_.x, pixels_.y);
    glUniform1i(uAtlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
        ++lastDrawCalls_;
        lastTriangles_ += static_cast<long long>(b.vertexCount / 3);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Only the depth test is switched back on; blending stays enabled and face culling disabled
    // for whatever draws next.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::ui
