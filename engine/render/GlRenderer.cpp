/*
 * Draws a RenderFrame and the 2D overlay with OpenGL in a fixed sequence: meshes are uploaded,
 * then come the shadow map, the opaque surfaces with their outlines and glow, the see-through
 * surfaces, sprites and particles, and last the overlay. Meshes and textures are cached on the GPU
 * by id and freed once their source is gone. Sprites, particles and overlay quads are built on the
 * CPU in scratch_ and share one dynamic vertex array and buffer. Passes lean on GL state left by
 * earlier ones, so their order matters, and the GL context must be current throughout.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/GlResources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/OverlayPass.h"

namespace engine::render {

namespace {

// There is no #version line because the one in kShaderPrelude differs between desktop and web. The
// push along the normal is added after uModel, so uExtrude is a distance in world units whatever
// the item's scale: 0.02 stays 0.02 on a part scaled by 10.
const char* SurfaceVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uExtrude;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec3 n = normalize(uNormalMat * aNormal);
    vec4 w = uModel * vec4(aPos, 1.0);
    w.xyz += n * uExtrude;
    vWorld = w.xyz;
    vNormal = n;
    vUv = aUv;
    vLightPos = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// In toon mode light falls into steps: 0.3 gives a band of 0.6 and 0.6 gives 1, with a narrow
// blend between. A point outside the shadow map counts as lit; inside it nine comparisons are
// averaged. Fog is linear in distance: with a range of 50 to 150, a point 100 away is mixed half
// and half, and the max with 0.001 avoids a division by zero when both ends are equal. The glow
// shell writes alpha 0, so additive blending leaves the target's alpha alone.
const char* SurfaceFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform int uMode;  // 0 lit surface, 1 flat outline, 2 additive glow shell
uniform vec4 uColor;
uniform vec4 uTexColor;
uniform int uTexture;
uniform float uTexScale;
uniform vec2 uTexOffset;
uniform int uToon;
uniform int uUnlit;
uniform float uRim;
uniform vec3 uRimColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform float uInnerGlow;
uniform float uOverlay;
uniform vec3 uGlowColor;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; i++) { s += a * noise(p); p *= 2.03; a *= 0.5; }
    return s;
}
float pattern(vec2 uv) {
    if (uTexture == 1) return mod(floor(uv.x) + floor(uv.y), 2.0);
    if (uTexture == 2) return step(0.5, fract(uv.x));
    if (uTexture == 3) return fbm(uv * 4.0);
    if (uTexture == 4) {
        float n = fbm(uv * 2.0);
        float ripple = smoothstep(0.55, 0.6, sin((uv.x + uv.y * 0.35 + n * 1.5) * 12.566) * 0.5 + 0.5);
        float foam = smoothstep(0.66, 0.7, fbm(uv * 4.0 + n * 2.0));
        return clamp(ripple * 0.45 + foam, 0.0, 1.0);
    }
    return 0.0;
}
float shadowAt() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float s = 0.0;
    for (int x = -1; x <= 1; x++)
        for (int y = -1; y <= 1; y++) s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.002));
    return s / 9.0;
}
vec3 applyFog(vec3 c) {
    if (uFogOn == 0) return c;
    float d = distance(vWorld, uCamPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f);
}
void main() {
    vec3 N = normalize(vNormal);
    vec3 V = normalize(uCamPos - vWorld);
    if (uMode == 1) { fragColor = vec4(applyFog(uColor.rgb), 1.0); return; }
    if (uMode == 2) {
        float edge = pow(abs(dot(N, V)), 1.5);
        fragColor = vec4(uColor.rgb * uColor.a * edge, 0.0);
        return;
    }
    if (!gl_FrontFacing) N = -N;
    vec3 albedo = uColor.rgb;
    if (uTexture > 0) albedo = mix(albedo, uTexColor.rgb, pattern(vUv * uTexScale + uTexOffset) * uTexColor.a);
    vec3 c = albedo;
    if (uUnlit == 0) {
        float ndl = dot(N, uToLight);
        float light = max(ndl, 0.0) * shadowAt();
        float band = uToon == 1 ? smoothstep(0.02, 0.08, light) * 0.6 + smoothstep(0.5, 0.56, light) * 0.4 : light;
        c = albedo * (uAmbient + uLightColor * band);
        float rim = pow(1.0 - max(dot(N, V), 0.0), 4.0);
        if (uToon == 1) rim = smoothstep(0.3, 0.36, rim);
        c += uRimColor * rim * uRim * (0.35 + 0.65 * band);
    }
    float fresnel = pow(1.0 - max(dot(N, V), 0.0), 2.0);
    c += uGlowColor * fresnel * uInnerGlow;
    c = mix(c, uGlowColor, uOverlay * 0.25);
    fragColor = vec4(applyFog(c), uColor.a);
}
)";

// Must place vertices as SurfaceVs does without extrusion, since the surface shader compares its
// own light-space depth with what is stored here.
const char* DepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* DepthFs = R"(
void main() {}
)";

// The shape arrives as a float because the whole vertex is one run of floats. Adding 0.5 before
// the cut to int rounds it, so 2.9999 still becomes 3. It is passed flat, as GLSL does not
// interpolate integers.
const char* BillboardVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* BillboardFs = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float a;
    if (vShape == 0) { vec4 t = texture(uTex, vUv); fragColor = t * vColor; if (fragColor.a < 0.01) discard; return; }
    if (vShape == 1) a = clamp(1.0 - r, 0.0, 1.0), a *= a;                      // soft puff
    else if (vShape == 2) a = clamp(1.0 - (abs(p.x) * 3.0 + abs(p.y)), 0.0, 1.0);  // spark
    else if (vShape == 3) {                                                      // star
        float ang = atan(p.x, p.y);
        float k = abs(mod(ang + 6.2831853 + 0.6283185, 1.2566371) - 0.6283185) / 0.6283185;
        a = clamp((0.45 + 0.5 * (1.0 - k) - r) * 12.0, 0.0, 1.0);
    } else a = clamp((0.2 - abs(r - 0.75)) * 10.0, 0.0, 1.0);                   // ring
    fragColor = vec4(vColor.rgb, vColor.a * a);
    if (fragColor.a < 0.01) discard;
}
)";

// Takes pixels counted from the top left with y running down, and flips y for GL: on a 1280x720
// screen (0, 0) goes to (-1, 1), (640, 360) to (0, 0) and (1280, 720) to (1, -1).
const char* OverlayVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* OverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Points attributes 0, 1, ... at consecutive runs of floats in the bound buffer (each entry
// is one attribute's component count) and switches the dynamic buffer's other attributes off.
void InterleavedFloats(std::initializer_list<int> sizes) {
    // For {3, 2, 4, 1} the stride is 10 floats or 40 bytes, and the offsets are 0, 12, 20 and 36.
    // The vertex array and the buffer must both be bound before the call, since
    // glVertexAttribPointer records the buffer bound at that moment.
    GLsizei stride = 0;
    for (int n : sizes) stride += n * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    size_t offset = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(n) * sizeof(float);
        ++index;
    }
    // Sprites and overlay share dynVao_, so without this the overlay's three attributes would
    // leave the sprites' fourth one on, still reading with the old stride.
    for (; index < 4; ++index) glDisableVertexAttribArray(index);
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

// Uniform locations, looked up once instead of at each draw. The constructor fills them by
// position and all are GLint, so a field added or moved here must be moved in that list too: a
// mismatch still compiles and sends values to the wrong uniforms. The last two belong to
// depthProgram_, the rest to surfaceProgram_, and each set is usable only while its program is
// active.
struct GlRenderer::SurfaceUniforms {
    GLint model, normalMat, viewProj, lightViewProj, extrude, mode, color, texColor, texture, texScale,
        texOffset, toon, unlit, rim, rimColor, toLight, lightColor, ambient, camPos, innerGlow, overlay,
        glowColor, fogOn, fogColor, fogRange, shadowOn, shadowMap, shadowTexel;
    GLint depthModel, depthLightViewProj;
};

GlRenderer::GlRenderer() {
    surfaceProgram_ = LinkShaderProgram(SurfaceVs, SurfaceFs, "surface");
    depthProgram_ = LinkShaderProgram(DepthVs, DepthFs, "shadow");
    billboardProgram_ = LinkShaderProgram(BillboardVs, BillboardFs, "sprite");
    overlayProgram_ = LinkShaderProgram(OverlayVs, OverlayFs, "overlay");
    su_ = std::make_unique<SurfaceUniforms>();
    // A name the compiler dropped as unused gives -1, which the glUniform calls ignore.
    auto u = [&](const char* n) { return glGetUniformLocation(surfaceProgram_, n); };
    *su_ = {u("uModel"),
            u("uNormalMat"),
            u("uViewProj"),
            u("uLightViewProj"),
            u("uExtrude"),
            u("uMode"),
            u("uColor"),
            u("uTexColor"),
            u("uTexture"),
            u("uTexScale"),
            u("uTexOffset"),
            u("uToon"),
            u("uUnlit"),
            u("uRim"),
            u("uRimColor"),
            u("uToLight"),
            u("uLightColor"),
            u("uAmbient"),
            u("uCamPos"),
            u("uInnerGlow"),
            u("uOverlay"),
            u("uGlowColor"),
            u("uFogOn"),
            u("uFogColor"),
            u("uFogRange"),
            u("uShadowOn"),
            u("uShadowMap"),
            u("uShadowTexel"),
            glGetUniformLocation(depthProgram_, "uModel"),
            glGetUniformLocation(depthProgram_, "uLightViewProj")};
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    // Multiplying by one white texel leaves the vertex colour unchanged, so untextured quads need
    // no program of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTex_ = CreateTexture(1, 1, white, TexelFormat::Rgba8, false);
}

// The context must still be current here. GL ignores the name 0 in these delete calls, so objects
// that were never made, such as the shadow map of a run without shadows, need no test.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : spriteTextures_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : overlayTextures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTex_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    SetOffscreenTarget(0, 0);
    glDeleteBuffers(1, &dynVbo_);
    glDeleteVertexArrays(1, &dynVao_);
    for (unsigned p : {surfaceProgram_, depthProgram_, billboardProgram_, overlayProgram_})
        glDeleteProgram(p);
}

// The old target is deleted first, so a second call works as a resize. fbo_ is the switch the rest
// of the class looks at: while it is non-zero, Draw goes to the off-screen target at that target's
// size. A zero or negative size returns drawing to the window.
void GlRenderer::SetOffscreenTarget(int width, int height) {
    if (fbo_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colorRb_);
        glDeleteRenderbuffers(1, &depthRb_);
        fbo_ = colorRb_ = depthRb_ = 0;
        fboW_ = fboH_ = 0;
    }
    if (width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    // The nested call deletes the half-made objects and binds the window's framebuffer again
    // before the throw, so no unusable fbo_ stays behind for Draw.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        SetOffscreenTarget(0, 0);
        throw std::runtime_error("the off-screen framebuffer of " + std::to_string(width) + "x" +
                                 std::to_string(height) + " is not supported by the GL driver");
    }
    fboW_ = width;
    fboH_ = height;
}

// Gives tightly packed RGBA, four bytes a pixel, top row first. Without an off-screen target the
// size is 0x0 and the result is empty.
std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = fboW_;
    height = fboH_;
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    if (!fbo_) return px;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom up; pictures run top down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps mirrored pairs of rows in place: for a height of 5, rows 0 and 4, then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &px[static_cast<size_t>(y) * row];
        uint8_t* b = &px[static_cast<size_t>(height - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return px;
}

// Finds the mesh's buffers by id and fills them again only when its version differs, so a mesh
// edited without a new version keeps being drawn in its old shape. The early return binds nothing,
// which is why callers bind the vertex array themselves.
const GlRenderer::GpuMesh& GlRenderer::Upload(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh->id()];
    if (g.vao && g.version == mesh->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array records the attribute layout and the index buffer, so this set-up is
        // needed once per mesh.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }
    // This brings the mesh's index buffer back along with the vertex array. GL_ARRAY_BUFFER is not
    // part of that state and has to be bound separately before the upload.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    g.version = mesh->version();
    // The cache does not keep the mesh alive through this reference; ReleaseUnused asks whether it
    // has expired.
    g.owner = mesh;
    return g;
}

// The pixels are uploaded on the sprite's first use only, so a later change to them under the same
// id would not show.
unsigned GlRenderer::SpriteTexture(const SpritePtr& sprite) {
    Texture& t = spriteTextures_[sprite->id()];
    if (!t.id) {
        t.id = CreateTexture(sprite->width(), sprite->height(), sprite->pixels().data(), TexelFormat::Rgba8,
                             true);
        t.owner = sprite;
    }
    return t.id;
}

void GlRenderer::ReleaseUnused() {
    // Every few seconds, free what no mesh or sprite refers to any more.
    if (++frames_ % 300 != 0) return;
    // At 60 calls a second the sweep runs every five seconds. The loop goes on from the iterator
    // erase returns, because the erased one is no longer valid.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = spriteTextures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the depth texture with the opaque casters as the light sees them. It leaves its own
// framebuffer and a square viewport set, which Draw replaces afterwards.
void GlRenderer::ShadowPass(const RenderFrame& frame, const Matrix4& lightViewProj, RenderStats& stats) {
    // Sizes are clamped, so 0 gives 256 and 8192 gives 4096. Texture and framebuffer are rebuilt
    // only when the clamped size changes.
    const int size = std::clamp(frame.settings.shadowMapSize, 256, 4096);
    if (!shadowFbo_ || shadowSize_ != size) {
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // sampler2DShadow needs the compare mode: a lookup then returns the outcome of the depth
        // test instead of the depth, and linear filtering blends the outcomes of neighbouring
        // texels into a softer edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        const GLenum none = GL_NONE;
        // With no colour attachment, GL 3.3 counts the framebuffer as complete only when colour
        // drawing and reading are turned off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask, so depth writing has to be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides are drawn, so a thin or open shape casts a shadow whichever way it faces the
    // light.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth a little away from the light, more so on slanted faces, to keep a
    // lit surface from shading itself in stripes. SurfaceFs allows another 0.002 when it compares.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(su_->depthLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    for (const DrawItem& d : frame.opaque) {
        if (!d.castShadows || (d.material && d.material->unlit)) continue;
        const GpuMesh& g = Upload(d.mesh);
        glBindVertexArray(g.vao);
        glUniformMatrix4fv(su_->depthModel, 1, GL_FALSE, &d.model[0][0]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += d.indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one item with the surface program, which SurfacePass must have made active with its
// frame-wide uniforms set; blending, culling and depth writes are also the caller's. Each call
// adds to the stats, so an item with an outline and a glow counts three times, and once more if it
// casts a shadow.
void GlRenderer::DrawItemGl(const DrawItem& d, RenderStats& stats, int mode, float extrude,
                            const Color& color) {
    const Material& m = *d.material;
    const GpuMesh& g = Upload(d.mesh);
    glBindVertexArray(g.vao);
    // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly: a
    // scale of (2, 1, 1) becomes (0.5, 1, 1) for them.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(su_->model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(su_->normalMat, 1, GL_FALSE, &nm[0][0]);
    glUniform1f(su_->extrude, extrude);
    glUniform1i(su_->mode, mode);
    glUniform4f(su_->color, color.r, color.g, color.b, color.a);
    // Outline and glow shells return from the shader before it reads these uniforms, so they are
    // sent for lit surfaces only.
    if (mode == 0) {
        const Vector2 off = m.mainTextureOffset();
        glUniform4f(su_->texColor, m.textureColor.r, m.textureColor.g, m.textureColor.b, m.textureColor.a);
        glUniform1i(su_->texture, static_cast<int>(m.texture));
        glUniform1f(su_->texScale, m.textureScale);
        glUniform2f(su_->texOffset, off.x, off.y);
        glUniform1i(su_->toon, m.toon ? 1 : 0);
        glUniform1i(su_->unlit, m.unlit ? 1 : 0);
        glUniform1f(su_->rim, m.rimStrength);
        glUniform3f(su_->rimColor, m.rimColor.r, m.rimColor.g, m.rimColor.b);
        const bool hl = d.highlight.on;
        // A uniform keeps its value from the previous draw, so an item without a highlight must
        // send 0 or it would inherit the glow of the one before.
        glUniform1f(su_->innerGlow, hl ? d.highlight.innerGlow : 0.0f);
        glUniform1f(su_->overlay, hl ? d.highlight.overlay : 0.0f);
        const Color& gc = d.highlight.glowColor;
        glUniform3f(su_->glowColor, gc.r, gc.g, gc.b);
    }
    // firstIndex counts indices while GL wants bytes: 6 becomes an offset of 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += d.indexCount / 3;
}

// Opaque surfaces come first so that their depth can hide the inner part of the shells drawn after
// them; whatever blends follows once all solid depth is written.
void GlRenderer::SurfacePass(const RenderFrame& frame, const Matrix4& lightViewProj, bool shadows,
                             RenderStats& stats) {
    const FrameView& v = frame.view;
    const Matrix4 viewProj = v.projection * v.view;
    glUseProgram(surfaceProgram_);
    glUniformMatrix4fv(su_->viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(su_->lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    // The light's direction is the way its rays travel, while the shader wants the vector from the
    // surface towards the light.
    const Vector3 toLight = -math::Normalized(frame.light.direction);
    glUniform3f(su_->toLight, toLight.x, toLight.y, toLight.z);
    const Vector3 lc = Rgb(frame.light.color) * frame.light.intensity;
    glUniform3f(su_->lightColor, lc.x, lc.y, lc.z);
    const Vector3 amb = Rgb(frame.settings.ambientColor);
    glUniform3f(su_->ambient, amb.x, amb.y, amb.z);
    glUniform3f(su_->camPos, v.position.x, v.position.y, v.position.z);
    glUniform1i(su_->fogOn, frame.settings.fog ? 1 : 0);
    glUniform3f(su_->fogColor, frame.settings.fogColor.r, frame.settings.fogColor.g,
                frame.settings.fogColor.b);
    glUniform2f(su_->fogRange, frame.settings.fogStart, frame.settings.fogEnd);
    glUniform1i(su_->shadowOn, shadows ? 1 : 0);
    glUniform1i(su_->shadowMap, 1);
    // The 0 avoids a division by zero before any shadow map exists. The shader does not use it
    // then, as uShadowOn is 0.
    glUniform1f(su_->shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    // The shadow map sits on unit 1. Going back to unit 0 keeps later texture binds from replacing
    // it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The world is left-handed, so after the view's mirror the front faces wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const DrawItem& d : frame.opaque) DrawItemGl(d, stats, 0, 0, d.material->color);

    // Outline shells: the surface pushed out along its normals, drawn inside out.
    glCullFace(GL_FRONT);
    // With front faces culled only the far side of a shell is left, and the surface's depth hides
    // that except around the silhouette. A highlight's outline takes the place of the material's
    // own; at strength 0.5 it is 0.012 + 0.05 * 0.5 = 0.037 wide.
    for (const DrawItem& d : frame.opaque) {
        if (d.highlight.on && d.highlight.outline > 0)
            DrawItemGl(d, stats, 1, 0.012f + 0.05f * d.highlight.outline, d.highlight.outlineColor);
        else if (d.material->outlineWidth > 0)
            DrawItemGl(d, stats, 1, d.material->outlineWidth, d.material->outlineColor);
    }
    // Glow shells, added on top: wider with more downsampling (the blur of the original
    // effect spreads further), brighter with more glow.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // From here on depth is tested but not written, so shells and see-through surfaces do not hide
    // what is blended after them.
    glDepthMask(GL_FALSE);
    for (const DrawItem& d : frame.opaque) {
        if (!d.highlight.on || d.highlight.glow <= 0) continue;
        // With a downsampling of 2 and a glow of 0.5 the width is 0.04 + 0.05 * 2 * (0.5 + 0.5) =
        // 0.14, and the alpha below is 0.4. That alpha is a brightness: the shader multiplies it
        // into the colour, because the blend factors GL_ONE, GL_ONE take no notice of it.
        const float width =
            0.04f + 0.05f * static_cast<float>(d.highlight.outlineDownsampling) * (0.5f + d.highlight.glow);
        Color c = d.highlight.glowColor;
        c.a = d.highlight.glow * 0.8f;
        DrawItemGl(d, stats, 2, width, c);
    }
    // See-through surfaces, back to front.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The shells left front-face culling on. The list is drawn in the order it comes, so it must
    // arrive sorted.
    glCullFace(GL_BACK);
    for (const DrawItem& d : frame.transparent) DrawItemGl(d, stats, 0, 0, d.material->color);
    glDepthMask(GL_TRUE);
}

// Draws quads that face the camera, sprites first and particles over them. It does not switch the
// depth test on itself but relies on SurfacePass having run just before; without that, solid
// objects would not hide the sprites behind them.
void GlRenderer::BillboardPass(const RenderFrame& frame, RenderStats& stats) {
    if (frame.sprites.empty() && frame.particles.empty()) return;
    const FrameView& v = frame.view;
    const Matrix4 viewProj = v.projection * v.view;
    glUseProgram(billboardProgram_);
    glUniformMatrix4fv(glGetUniformLocation(billboardProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(glGetUniformLocation(billboardProgram_, "uTex"), 0);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    InterleavedFloats({3, 2, 4, 1});  // position, uv, colour, shape
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The separate alpha factors keep an opaque target opaque: alpha 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where GL_SRC_ALPHA for the alpha as well would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    // Appends two triangles, 6 vertices of 10 floats, spanned by the camera's right and up
    // vectors, so no model matrix is needed. hw and hh are half the width and height; v is 0 along
    // the top edge.
    auto quad = [&](const Vector3& c, float hw, float hh, const Color& col, float shape) {
        const Vector3 r = v.right * hw, u = v.up * hh;
        const Vector3 p[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i : {0, 1, 2, 0, 2, 3})
            scratch_.insert(scratch_.end(),
                            {p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], col.r, col.g, col.b, col.a, shape});
    };
    // Sends the gathered quads with one texture and empties scratch_. An empty batch does nothing,
    // which is why the first sprite may flush while pending is still 0.
    auto flush = [&](unsigned texture) {
        if (scratch_.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                     scratch_.data(), GL_STREAM_DRAW);
        // The divisor is the number of floats per vertex and must follow the layout given to
        // InterleavedFloats.
        const GLsizei n = static_cast<GLsizei>(scratch_.size() / 10);
        glDrawArrays(GL_TRIANGLES, 0, n);
        ++stats.drawCalls;
        stats.triangles += n / 3;
        scratch_.clear();
    };
    // Quads blend in the order they are in one buffer, so back-to-front runs that share a
    // texture go out in one call: sprites of the same picture, and every particle effect.
    scratch_.clear();
    // (A sprite's texture made on first use is bound while it is made: flush binds its own.)
    unsigned pending = 0;
    for (const SpriteItem& s : frame.sprites) {
        const unsigned tex = SpriteTexture(s.sprite);
        // Only neighbours are joined: pictures A, A, B, A take three draws, since pulling the last
        // A forward would break the back-to-front order.
        if (tex != pending) flush(pending);
        pending = tex;
        quad(s.position, s.size.x * 0.5f, s.size.y * 0.5f, s.color, 0);
    }
    flush(pending);
    // Shapes are shifted by one because 0 means a textured sprite in the shader. None of the
    // others samples the texture, so batches of different shapes can share a draw.
    for (const ParticleBatch& b : frame.particles)
        for (const ParticleItem& p : b.particles)
            quad(p.position, p.size * 0.5f, p.size * 0.5f, p.color,
                 static_cast<float>(static_cast<int>(p.shape) + 1));
    flush(whiteTex_);
    glDepthMask(GL_TRUE);
}

// Draws the quads in their given order without a depth test, so a later one covers an earlier one.
// width and height are the target's size, in the same units as the quads' rectangles.
void GlRenderer::OverlayDraw(const OverlayPass& overlay, int width, int height, RenderStats& stats) {
    const auto& quads = overlay.quads();
    if (quads.empty()) return;
    glUseProgram(overlayProgram_);
    glUniform2f(glGetUniformLocation(overlayProgram_, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(overlayProgram_, "uTex"), 0);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    InterleavedFloats({2, 2, 4});  // position, uv, colour
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    // Finds the GL texture for an overlay id, making it on first use and again when the entry's
    // version changes. Id 0 and an id the overlay does not know give white, so such a quad shows
    // its plain colour.
    auto textureFor = [&](uint32_t id) -> unsigned {
        if (id == 0) return whiteTex_;
        const OverlayTexture* src = overlay.FindTexture(id);
        if (!src) return whiteTex_;
        Texture& t = overlayTextures_[id];
        if (!t.id || t.version != src->version) {
            if (t.id) glDeleteTextures(1, &t.id);
            t.id = CreateTexture(src->width, src->height, src->rgba.data(), TexelFormat::Rgba8, true);
            t.version = src->version;
        }
        return t.id;
    };
    // Consecutive quads with the same texture and clip go out in one call.
    size_t i = 0;
    while (i < quads.size()) {
        const OverlayQuad& first = quads[i];
        size_t j = i;
        scratch_.clear();
        // Clip rectangles matter only when the run is clipped; unclipped quads join whatever their
        // clip fields hold.
        while (j < quads.size() && quads[j].texture == first.texture && quads[j].clipped == first.clipped &&
               (!first.clipped || (quads[j].clip.x == first.clip.x && quads[j].clip.y == first.clip.y &&
                                   quads[j].clip.w == first.clip.w && quads[j].clip.h == first.clip.h))) {
            const OverlayQuad& q = quads[j];
            const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.w, y1 = q.rect.y + q.rect.h;
            const float c[6][4] = {{x0, y0, q.uv0.x, q.uv0.y}, {x1, y0, q.uv1.x, q.uv0.y},
                                   {x1, y1, q.uv1.x, q.uv1.y}, {x0, y0, q.uv0.x, q.uv0.y},
                                   {x1, y1, q.uv1.x, q.uv1.y}, {x0, y1, q.uv0.x, q.uv1.y}};
            for (const auto& p : c)
                scratch_.insert(scratch_.end(),
                                {p[0], p[1], p[2], p[3], q.color.r, q.color.g, q.color.b, q.color.a});
            ++j;
        }
        if (first.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor box is counted from the bottom left and the clip from the top: in a
            // target 720 high, a clip at y = 100 with height 50 starts at 720 - 100 - 50 = 570.
            // Negative sizes become 0, since glScissor rejects them with an error.
            glScissor(static_cast<GLint>(first.clip.x),
                      static_cast<GLint>(height - first.clip.y - first.clip.h),
                      static_cast<GLsizei>(std::max(0.0f, first.clip.w)),
                      static_cast<GLsizei>(std::max(0.0f, first.clip.h)));
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(first.texture));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                     scratch_.data(), GL_STREAM_DRAW);
        const GLsizei n = static_cast<GLsizei>(scratch_.size() / 8);
        glDrawArrays(GL_TRIANGLES, 0, n);
        ++stats.drawCalls;
        stats.triangles += n / 3;
        // Left on, the scissor test would also cut the next unclipped run and the next frame's
        // clear.
        if (first.clipped) glDisable(GL_SCISSOR_TEST);
        i = j;
    }
    // Textures whose overlay entry was destroyed.
    for (auto it = overlayTextures_.begin(); it != overlayTextures_.end();) {
        if (!overlay.FindTexture(it->first)) {
            glDeleteTextures(1, &it->second.id);
            it = overlayTextures_.erase(it);
        } else {
            ++it;
        }
    }
    glEnable(GL_DEPTH_TEST);
}

// Runs Draw on a made-up frame so that shader work a driver puts off until first use happens now,
// not when an effect first appears. The flag is set before drawing because Draw calls Prepare
// itself and could otherwise come back here.
void GlRenderer::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // A camera looking at one lit box, highlighted and outlined, with a see-through box, a
    // sprite and a particle in front of it: each pass draws once with the states it uses.
    RenderFrame f;
    f.view.hasCamera = true;
    f.view.position = Vector3(0, 0, -4);
    f.view.forward = Vector3(0, 0, 1);
    f.view.view = glm::lookAt(f.view.position, Vector3(0), f.view.up);
    f.view.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 50.0f);
    f.view.width = fbo_ ? fboW_ : 64;
    f.view.height = fbo_ ? fboH_ : 64;
    f.light.direction = f.settings.defaultSunDirection;
    auto lit = std::make_shared<Material>();
    lit->outlineWidth = 0.02f;
    lit->texture = ProceduralTexture::Noise;
    auto clear = std::make_shared<Material>();
    clear->transparent = true;
    clear->color.a = 0.5f;
    const MeshPtr box = MeshBuilder::Box(Vector3(1));
    DrawItem item;
    item.mesh = box;
    item.indexCount = static_cast<uint32_t>(box->indices.size());
    item.material = lit;
    item.highlight.on = true;
    item.highlight.outline = 0.5f;
    item.highlight.glow = 0.5f;
    f.opaque.push_back(item);
    item.material = clear;
    item.highlight = {};
    f.transparent.push_back(item);
    f.sprites.push_back({Sprite::SoftDot(8), Vector3(0, 0, -1), Vector2(0.5f), Color::White(), 3});
    f.particles.push_back({{{Vector3(0.3f, 0, -1), 0.3f, Color::White(), ParticleShape::Soft}}, 3});
    // A corner of the target and a small shadow map: what costs is the compiling, not the
    // pixels. The shadow map gets its own size back at the next frame.
    f.settings.shadowMapSize = 256;
    // The scissor test limits clears as well as draws, so the trial frames touch 8x8 pixels of
    // each target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    const OverlayPass none;
    RenderStats ignored;
    Draw(f, none, ignored);
    // Without shadows the surface shader takes its other branch and unit 1 has no texture, which a
    // driver may prepare separately.
    f.light.shadows = false;
    Draw(f, none, ignored);
    // Wipes what the trial frames painted. The scissor test stays on until afterwards, so the rest
    // of the target keeps its picture.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Draws one whole frame into the off-screen target or, when there is none, the window. It only
// adds to stats and does not reset them.
void GlRenderer::Draw(const RenderFrame& frame, const OverlayPass& overlay, RenderStats& stats) {
    // The first frame goes on screen as soon as it can; the second prepares every pass.
    if (!prepared_ && draws_++ == 1) Prepare();
    ReleaseUnused();
    const int w = fbo_ ? fboW_ : frame.view.width, h = fbo_ ? fboH_ : frame.view.height;
    // Every item needs a mesh here: those DynamicBatcher::Merge makes with buildMeshes off have
    // none, and Upload would follow a null pointer. After this loop the passes find each version
    // current and upload nothing.
    for (const auto* list : {&frame.opaque, &frame.transparent})
        for (const DrawItem& d : *list) Upload(d.mesh);

    Matrix4 lightViewProj(1);
    // When this is false, lightViewProj stays the identity and uShadowOn = 0 keeps the shader from
    // using it.
    const bool shadows = frame.view.hasCamera && frame.light.shadows && !frame.opaque.empty();
    if (shadows) {
        // A square around what the camera looks at, seen from the sun.
        const float r = frame.settings.shadowDistance;
        // The focus lies half the shadow distance ahead and the square reaches the full distance
        // to each side of it: for 40, the focus is 20 ahead and the map spans 80x80.
        const Vector3 focus = frame.view.position + frame.view.forward * (r * 0.5f);
        const Vector3 dir = math::Normalized(frame.light.direction);
        // lookAt needs an up vector that is not parallel to the line of sight, so a sun almost
        // overhead switches from the y axis to z.
        const Vector3 up = std::abs(dir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // The eye stands 2r from the focus and the far plane at 4r, so the focus is about midway
        // in depth and casters up to nearly 2r towards the sun are still caught.
        const Matrix4 lightView = glm::lookAt(focus - dir * (r * 2), focus, up);
        lightViewProj = glm::ortho(-r, r, -r, r, 0.1f, r * 4) * lightView;
        ShadowPass(frame, lightViewProj, stats);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w, h);
    // Without a camera the frame is this dark colour with the overlay on top.
    const Color bg = frame.view.hasCamera ? frame.view.background : Color(0.1f, 0.1f, 0.12f, 1);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.view.hasCamera) {
        SurfacePass(frame, lightViewProj, shadows, stats);
        BillboardPass(frame, stats);
    }
    OverlayDraw(overlay, w, h, stats);
    // Puts back GL's usual state for whatever uses the context next; the clockwise front face from
    // SurfacePass in particular would turn other code's culling inside out.
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace engine::render
