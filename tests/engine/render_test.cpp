// The rendering layer without a GPU: meshes, cameras and culling, static batching,
// particles, sprites, highlight and the overlay, checked through what the render system
// hands to the null renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"

using namespace engine;
using namespace engine::render;

namespace {

// ---- Meshes ---------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    MeshPtr mesh;
    Vector3 extents;  // half size of the expected bounds
    // False for the torus because the triangles around its hole face the centre, so the outward
    // check would fail on them.
    bool convex;
};

// The parameter is an index into Shapes(), so the order and number of entries there decide which
// shape a test instance covers.
class MeshShapes : public ::testing::TestWithParam<int> {};

// Builds all the meshes anew on each call. The extents are worked out by hand from the sizes: a
// box of 2 x 1 x 4 has halves 1, 0.5 and 2. The capsule's height of 2 includes its caps, hence 1
// in y, and the torus reaches 2 + 0.5 = 2.5 outwards.
std::vector<ShapeCase> Shapes() {
    return {
        {"box", MeshBuilder::Box({2, 1, 4}), {1, 0.5f, 2}, true},
        {"rounded box", MeshBuilder::RoundedBox({2, 1, 4}, 0.3f), {1, 0.5f, 2}, true},
        {"sphere", MeshBuilder::Sphere(1.5f), {1.5f, 1.5f, 1.5f}, true},
        {"capsule", MeshBuilder::Capsule(0.5f, 2), {0.5f, 1, 0.5f}, true},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 3), {0.5f, 1.5f, 0.5f}, true},
        {"cone", MeshBuilder::Cone(1, 2), {1, 1, 1}, true},
        {"plane", MeshBuilder::Plane(4, 6), {2, 0, 3}, false},
        {"torus", MeshBuilder::Torus(2, 0.5f), {2.5f, 0.5f, 2.5f}, false},
    };
}

TEST_P(MeshShapes, HaveBoundsUnitNormalsAndOutwardWinding) {
    // Copied, not bound by reference: the vector returned by Shapes() is gone after this
    // statement, and the copy's MeshPtr keeps the mesh alive.
    const ShapeCase c = Shapes()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    // Checked first because the loops below index the vertices without a bounds check and step
    // through the indices in threes.
    ASSERT_NO_THROW(m.Validate());
    ASSERT_GT(m.triangleCount(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.bounds().extents()[i], c.extents[i], 0.02f) << "axis " << i;
    EXPECT_NEAR(glm::length(m.bounds().center()), 0, 0.02f);
    for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-3f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &d = m.vertices[m.indices[i + 2]];
        // The cross product's length is twice the triangle's area, so a triangle with no area
        // gives a zero vector and fails the strict comparison below too.
        const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
        // The face normal agrees with the vertex normals, and for convex shapes points away
        // from the centre: what the renderer's back-face culling relies on.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        // These shapes are centred on the origin, so the triangle's midpoint doubles as the
        // direction away from the centre. On the box's +x side the midpoint has x = 1 and the face
        // points along +x, giving a positive product. The small negative limit absorbs rounding.
        if (c.convex) {
            ASSERT_GT(glm::dot(face, (a.position + b.position + d.position) / 3.0f), -1e-6f)
                << "triangle " << i / 3;
        }
    }
}

// Range leaves out its end, so this runs indices 0 to 7, one per entry of Shapes(). A shape added
// there stays untested until the end is raised, and a larger end without a new entry would read
// past the vector.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, MeshShapes, ::testing::Range(0, 8));

TEST(MeshBuilderTest, ComposesPlacedShapesIntoOneMesh) {
    MeshBuilder b;
    b.AddBox({1, 1, 1}, glm::translate(Matrix4(1), Vector3(5, 0, 0)));
    b.AddSphere(0.5f, 8, 6, glm::translate(Matrix4(1), Vector3(-5, 0, 0)));
    const MeshPtr m = b.Build();
    // The sphere's centre at -5 less its radius 0.5 gives -5.5, and the box's centre at 5 plus
    // half its size gives 5.5. With a tolerance this tight, even the coarse sphere needs a vertex
    // right at its -x extreme.
    EXPECT_NEAR(m->bounds().min.x, -5.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().max.x, 5.5f, 1e-4f);
    // A mirrored placement keeps the winding outward.
    const MeshPtr mirrored =
        MeshBuilder().Append(*MeshBuilder::Box({1, 1, 1}), glm::scale(Matrix4(1), Vector3(-1, 1, 1))).Build();
    // Scaling by -1 on one axis turns the cross product of each triangle around relative to its
    // normal. Append therefore has to reverse the index order as well, or the products here would
    // come out negative.
    for (size_t i = 0; i < mirrored->indices.size(); i += 3) {
        const auto& v = mirrored->vertices;
        const auto& ix = mirrored->indices;
        const Vector3 face =
            glm::cross(v[ix[i + 1]].position - v[ix[i]].position, v[ix[i + 2]].position - v[ix[i]].position);
        EXPECT_GT(glm::dot(face, v[ix[i]].normal), 0);
    }
}

TEST(MeshBuilderTest, RejectsBadSizesAndBadMeshes) {
    EXPECT_THROW(MeshBuilder().AddBox({1, 0, 1}), std::invalid_argument);
    EXPECT_THROW(MeshBuilder().AddSphere(-1), std::invalid_argument);
    EXPECT_THROW(MeshBuilder().AddTorus(1, 0), std::invalid_argument);
    Mesh bad;
    bad.vertices.resize(2);
    // Index 2 is out of range, as there are only two vertices. The count of three is fine, so the
    // range check alone must reject this mesh.
    bad.indices = {0, 1, 2};
    EXPECT_THROW(bad.Validate(), std::invalid_argument);
    // Both indices are now in range, but two of them do not make a whole triangle.
    bad.indices = {0, 1};
    EXPECT_THROW(bad.Validate(), std::invalid_argument);
}

// ---- Scenes through the render system -------------------------------------------------

class RenderSystemTest : public ::testing::Test {
protected:
    // Declared first because the initialisers of render and sun below use it, and members are
    // initialised in order of declaration. GoogleTest makes a new fixture for each test, so no
    // scene carries over into the next.
    std::unique_ptr<World> world = std::make_unique<World>();
    RenderSystem& render = world->GetSystem<RenderSystem>();
    // Shared by the cubes that use them and compared by pointer in the tests, so two cubes count
    // as the same material only when they hold the same object.
    MaterialPtr red = Mat(Color(1, 0, 0)), green = Mat(Color(0, 1, 0)), blue = Mat(Color(0, 0, 1));
    MeshPtr cube = MeshBuilder::Box({1, 1, 1});
    // The counts below are of the main pass; the shadow pass is checked on its own.
    Light* sun = [this] {
        auto* l = world->CreateGameObject("Sun")->AddComponent<Light>();
        l->shadows = false;
        return l;
    }();

    static MaterialPtr Mat(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    // The position is set before LookAt because the direction to the target depends on where the
    // camera stands.
    Camera* MakeCamera(const char* name, Vector3 at, Vector3 lookAt, int priority = 0) {
        GameObject* o = world->CreateGameObject(name);
        o->transform().SetPosition(at);
        o->transform().LookAt(lookAt);
        auto* c = o->AddComponent<Camera>();
        c->priority = priority;
        return c;
    }
    // The cubes share one mesh, which lets a test recognise a piece drawn on its own by comparing
    // its mesh pointer with cube.
    MeshRenderer* MakeCube(Vector3 at, MaterialPtr mat, int layer = 0, bool isStatic = false,
                           Transform* parent = nullptr) {
        GameObject* o = world->CreateGameObject("Cube", parent);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = cube;
        r->material = std::move(mat);
        r->isStatic = isStatic;
        return r;
    }
    // The cast is unchecked and relies on the fixture's world drawing through a NullRenderer.
    const NullRenderer& null() { return static_cast<NullRenderer&>(render.renderer()); }
};

TEST_F(RenderSystemTest, HeadlessWorldsUseTheNullRenderer) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    MakeCube({0, 0, 0}, red);
    EXPECT_FALSE(render.renderer().usesGl());
    world->AdvanceFrames(3);
    EXPECT_EQ(null().framesDrawn(), 3);
    // The stats describe the latest frame, not a running total: one call after three frames. A
    // cube has six faces of two triangles, hence 12.
    EXPECT_EQ(render.stats().drawCalls, 1);
    EXPECT_EQ(render.stats().triangles, 12);
    // A sun with shadows draws every shadow caster once more.
    sun->shadows = true;
    world->AdvanceFrames(1);
    EXPECT_EQ(render.stats().drawCalls, 2);
    EXPECT_EQ(render.stats().triangles, 24);
}

TEST_F(RenderSystemTest, HighestPriorityCameraRendersAndASecondCameraTakesOver) {
    Camera* main = MakeCamera("Main", {0, 0, -10}, {0, 0, 0}, 0);
    Camera* prop = MakeCamera("PropHit", {10, 0, 0}, {0, 0, 0}, 5);
    // Switching off the object takes its camera out of the choice, although its priority of 5
    // beats 0.
    prop->gameObject().SetActive(false);
    EXPECT_EQ(render.ActiveCamera(), main);
    prop->gameObject().SetActive(true);
    EXPECT_EQ(render.ActiveCamera(), prop);
    world->AdvanceFrames(1);
    // The two cameras differ in x, 0 against 10, so this coordinate shows which one the frame was
    // really drawn from.
    EXPECT_NEAR(null().lastFrame().view.position.x, 10, 1e-4f);
    // Disabling just the component has the same effect as switching off its object.
    prop->SetEnabled(false);
    EXPECT_EQ(render.ActiveCamera(), main);
    // On equal priority the camera made last wins.
    Camera* later = MakeCamera("Later", {0, 5, 0}, {0, 0, 0}, 0);
    EXPECT_EQ(render.ActiveCamera(), later);
    // ... whichever was switched on last.
    main->SetEnabled(false);
    main->SetEnabled(true);
    EXPECT_EQ(render.ActiveCamera(), later);
    // A destroyed camera is gone from the choice.
    world->Destroy(&later->gameObject());
    // The choice is asked for only after a frame has run, so the test does not require Destroy to
    // take effect at once. PropHit is still disabled, which leaves Main as the one candidate.
    world->AdvanceFrames(1);
    EXPECT_EQ(render.ActiveCamera(), main);
}

// Five cubes meet three separate reasons for culling: outside the view, beyond the limit of their
// layer, and on a layer the camera's mask leaves out. The camera sits at the origin looking along
// +z, so a cube's z is roughly its distance.
TEST_F(RenderSystemTest, FrustumAndLayerDistancesCull) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 10});
    MeshRenderer* ahead = MakeCube({0, 0, 10}, red);
    MeshRenderer* behind = MakeCube({0, 0, -10}, red);
    MeshRenderer* farLayer0 = MakeCube({0, 0, 30}, green, 0);
    MeshRenderer* farLayer8 = MakeCube({1, 0, 30}, blue, 8);
    MeshRenderer* hiddenLayer = MakeCube({-1, 0, 12}, blue, 9);
    // The limit is held per layer. The blue cube at about 30 on layer 8 is past 20 and drops out,
    // while the green one at 30 on layer 0 stays.
    cam->layerCullDistances[8] = 20;
    // Clears just bit 9, so the other layers remain visible.
    cam->cullingMask &= ~(1u << 9);
    RenderStats counts;
    const RenderFrame f = render.Collect(&counts);
    std::vector<const Material*> drawn;
    for (const DrawItem& d : f.opaque) drawn.push_back(d.material.get());
    EXPECT_EQ(counts.objectsDrawn, 2);
    // One cube behind the camera, one past its layer's distance and one on the masked layer.
    // Objects hidden by the mask count as culled too.
    EXPECT_EQ(counts.objectsCulled, 3);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), ahead->material.get()), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), farLayer0->material.get()), drawn.end());
    // The cube on the masked layer is blue as well, so finding no blue rules out both.
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), farLayer8->material.get()), drawn.end());
    (void)behind;
    (void)hiddenLayer;
    // Front to back.
    ASSERT_EQ(f.opaque.size(), 2u);
    EXPECT_LT(f.opaque[0].distance, f.opaque[1].distance);
    // Farther than the far clip plane is culled too.
    cam->farClipPlane = 20;
    // Of the two cubes drawn before, the one at 30 is now past the clip plane and the one at 10
    // remains.
    EXPECT_EQ(render.Collect().opaque.size(), 1u);
}

TEST_F(RenderSystemTest, MaterialSwapsAndSharedOffsetsShowInTheNextFrame) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    MeshRenderer* a = MakeCube({-1, 0, 0}, red);
    MeshRenderer* b = MakeCube({1, 0, 0}, red);
    a->material = green;  // the colour flash swaps the material
    // Set on the shared material, so it reaches b without its renderer being touched. The other
    // cube has already moved to green and is not affected.
    red->SetTextureOffset("_MainTex", {0.5f, 0});
    const RenderFrame f = render.Collect();
    ASSERT_EQ(f.opaque.size(), 2u);
    int greens = 0;
    for (const DrawItem& d : f.opaque) {
        if (d.material == green)
            ++greens;
        else
            EXPECT_FLOAT_EQ(d.material->mainTextureOffset().x, 0.5f);
    }
    EXPECT_EQ(greens, 1);
    (void)b;
}

// The effect sits on a parent that has no mesh of its own, and the look has to show up on the draw
// of the cube below it.
TEST_F(RenderSystemTest, HighlightOfAFighterReachesItsChildMeshes) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    GameObject* fighter = world->CreateGameObject("Fighter");
    auto* h = fighter->AddComponent<HighlightEffect>();
    MakeCube({0, 0, 0}, red, 0, false, &fighter->transform());
    EXPECT_FALSE(render.Collect().opaque.at(0).highlight.on);
    h->highlighted = true;
    h->outline = 0.7f;
    h->glow = 0.6f;
    h->outlineDownsampling = 1;
    h->innerGlow = 0.5f;
    h->overlay = 0.842f;
    // Copied out of the frame, since the frame returned by Collect is a temporary that ends with
    // this statement.
    const HighlightLook look = render.Collect().opaque.at(0).highlight;
    EXPECT_TRUE(look.on);
    EXPECT_FLOAT_EQ(look.outline, 0.7f);
    EXPECT_FLOAT_EQ(look.glow, 0.6f);
    EXPECT_FLOAT_EQ(look.innerGlow, 0.5f);
    EXPECT_FLOAT_EQ(look.overlay, 0.842f);
    // Outline and glow add two shells to the surface's draw.
    world->AdvanceFrames(1);
    // One call for the surface, one for the outline and one for the glow. Inner glow and overlay
    // are set as well but add no call.
    EXPECT_EQ(render.stats().drawCalls, 3);
}

TEST_F(RenderSystemTest, StaticBatchingDrawsOneCallPerMaterial) {
    MakeCamera("Cam", {0, 40, -40}, {0, 0, 0});
    GameObject* arena = world->CreateGameObject("Arena");
    const MaterialPtr mats[3] = {red, green, blue};
    std::vector<MeshRenderer*> pieces;
    // Lays out 15 rows of 20: x runs from -10 to 9 and z from -7 to 7. With i % 3 choosing the
    // material, each one gets exactly 100 pieces.
    for (int i = 0; i < 300; ++i)
        pieces.push_back(MakeCube({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20) - 7},
                                  mats[i % 3], 0, true, &arena->transform()));
    MeshRenderer* mover =
        MakeCube({0, 3, 0}, red, 0, false, &arena->transform());  // not static: stays separate
    // Counted here without the per-frame merging of moving pieces, which would hide the difference.
    render.dynamicBatching = false;
    world->AdvanceFrames(1);
    // The 300 pieces and the mover, each with its own call. This is the baseline for the figures
    // after combining.
    EXPECT_EQ(render.stats().drawCalls, 301);

    EXPECT_EQ(StaticBatching::Combine(*arena), 300);
    EXPECT_EQ(StaticBatching::Combine(*arena), 0);  // already combined
    world->AdvanceFrames(1);
    // One call for each of the three material buffers and one for the mover. The triangle count
    // stays at 301 cubes, since combining saves calls and not geometry.
    EXPECT_EQ(render.stats().drawCalls, 4);
    EXPECT_EQ(render.stats().triangles, 301 * 12);
    EXPECT_FALSE(mover->isBatched());

    // A piece switched off leaves a gap: its material's buffer draws in two runs.
    pieces[30]->gameObject().SetActive(false);
    world->AdvanceFrames(1);
    EXPECT_EQ(render.stats().drawCalls, 5);
    EXPECT_EQ(render.stats().triangles, 300 * 12);
    // A piece given another material is drawn on its own with it.
    pieces[31]->material = red;
    const RenderFrame f = render.Collect();
    int alone = 0;
    // Combined pieces are drawn from a merged mesh, so a draw that still refers to cube is one
    // made separately.
    for (const DrawItem& d : f.opaque)
        if (d.mesh == cube && d.material == red) ++alone;
    EXPECT_EQ(alone, 2);  // the mover and the re-coloured piece
    world->AdvanceFrames(1);
    // The same total as before the change of material: the piece is left out of the green buffer
    // when drawn alone, or it would be counted twice.
    EXPECT_EQ(render.stats().triangles, 300 * 12);
}

TEST_F(RenderSystemTest, SpritesFaceTheCameraAndHideWhenDisabled) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    GameObject* o = world->CreateGameObject("Emoji");
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Emoji(EmojiFace::Happy);
    s->size = 2;
    RenderFrame f = render.Collect();
    ASSERT_EQ(f.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(f.sprites[0].size.y, 2);
    s->SetEnabled(false);
    // The frame in f is a snapshot taken before the change, so a new one has to be collected.
    EXPECT_TRUE(render.Collect().sprites.empty());
}

TEST_F(RenderSystemTest, OverlayLayersAreDrawnEveryFrameAndQuadsOnce) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    OverlayPass& overlay = render.overlay();
    int calls = 0;
    // The layer stays registered and holds a reference to the local calls, so no frame may be
    // drawn after this test body has returned.
    overlay.AddLayer([&](OverlayPass& o) {
        ++calls;
        o.AddRect({0, 0, 10, 10}, Color::Red());
    });
    overlay.AddRect({5, 5, 1, 1}, Color::White());
    world->AdvanceFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(overlay.quads().empty());  // cleared after drawing
    // Four bytes per pixel: 2 x 1 needs 8. The 2 x 2 texture below would need 16, so the same 8
    // bytes are refused.
    const uint32_t tex = overlay.CreateTexture(2, 1, std::vector<uint8_t>(8, 255));
    ASSERT_NE(overlay.FindTexture(tex), nullptr);
    EXPECT_THROW(overlay.CreateTexture(2, 2, std::vector<uint8_t>(8, 255)), std::invalid_argument);
    // The four bytes do fit a 1 x 1 texture, so it is the unknown id that is refused.
    EXPECT_THROW(overlay.UpdateTexture(tex + 100, 1, 1, std::vector<uint8_t>(4, 0)), std::invalid_argument);
    overlay.DestroyTexture(tex);
    EXPECT_EQ(overlay.FindTexture(tex), nullptr);
}

TEST_F(RenderSystemTest, StatsOverlayAddsTextQuads) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    world->AdvanceFrames(1);
    // Read after a frame because the stats are those of the last frame drawn. The whole text then
    // costs a single extra call, however many quads it takes.
    const int without = render.stats().drawCalls;
    render.ToggleStatsOverlay();
    world->AdvanceFrames(1);
    EXPECT_EQ(render.stats().drawCalls, without + 1);
    EXPECT_NE(render.stats().ToString().find("draw calls"), std::string::npos);
}

// ---- Particles ------------------------------------------------------------------------

class ParticleTest : public RenderSystemTest {
protected:
    // Emits nothing by itself, so each test switches on only what it measures. The tests that use
    // it step time through Simulate and not through frames, which gives them exact control of the
    // clock.
    ParticleSystem* Make() {
        GameObject* o = world->CreateGameObject("Effect");
        auto* p = o->AddComponent<ParticleSystem>();
        p->rateOverTime = 0;
        p->startLifetime = 1;
        p->looping = false;
        p->duration = 1;
        return p;
    }
};

TEST_F(ParticleTest, BurstsContinuousEmissionAndLifetime) {
    ParticleSystem* p = Make();
    // Each burst is a time and a count. The first step passes time 0 and emits 20. The second
    // reaches 0.6 s, passes 0.5 s and adds 10 while the first 20 are still alive.
    p->bursts = {{0, 20}, {0.5f, 10}};
    p->Play();
    p->Simulate(0.1f);
    EXPECT_EQ(p->particleCount(), 20);
    p->Simulate(0.5f);
    EXPECT_EQ(p->particleCount(), 30);
    p->Simulate(2.0f);  // every particle outlives at most 1.2 s
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());  // a one-shot effect ends after its duration

    ParticleSystem* steady = Make();
    // Needed because the test runs past the duration of 1 s, after which a one-shot effect would
    // stop emitting.
    steady->looping = true;
    steady->rateOverTime = 50;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    steady->startLifetime = 10;
    steady->Play();
    for (int i = 0; i < 10; ++i) steady->Simulate(0.1f);
    // 50 per second over ten steps of 0.1 s. The margin of one allows for rounding in the summed
    // steps.
    EXPECT_NEAR(steady->particleCount(), 50, 1);
    // Another second would bring the count to about 100, so reaching exactly 60 shows the limit at
    // work.
    steady->maxParticles = 60;
    for (int i = 0; i < 10; ++i) steady->Simulate(0.1f);
    EXPECT_EQ(steady->particleCount(), 60);
    steady->Stop();
    steady->Simulate(0.1f);
    EXPECT_EQ(steady->particleCount(), 60);  // stopping keeps what is alive
    steady->Stop(true);
    EXPECT_EQ(steady->particleCount(), 0);
}

TEST_F(ParticleTest, GravityColourAndSizeOverLife) {
    ParticleSystem* p = Make();
    p->startSpeed = 0;
    p->gravityModifier = 1;
    p->startColor = Color(1, 0, 0, 1);
    p->endColor = Color(0, 0, 1, 0);
    p->startSize = 1;
    p->endSizeFactor = 0;
    p->startLifetime = 100;
    p->Emit(1);
    // Half a second in all, so the speed reaches 9.81 x 0.5 = 4.905 downwards and the fall is
    // about 0.5 x 9.81 x 0.25 = 1.23, past the limit of 1 below.
    for (int i = 0; i < 50; ++i) p->Simulate(0.01f);
    const Particle& q = p->particles().at(0);
    EXPECT_NEAR(q.velocity.y, -9.81f * 0.5f, 0.01f);
    EXPECT_LT(q.position.y, -1.0f);
    // A copy, so its age can be set to half its life without disturbing the system. Halfway from
    // opaque red to clear blue is 0.5 in red, blue and alpha.
    Particle mid = q;
    mid.age = mid.lifetime / 2;
    const Color c = p->ColorAt(mid);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    // The size runs from 1 to 1 x 0, so it is 0.5 halfway, scaled by the particle's own factor.
    EXPECT_NEAR(p->SizeAt(mid), 0.5f * mid.sizeFactor, 1e-4f);
}

TEST_F(ParticleTest, ActivationPlaysDeactivationClearsAndTheGameRandomIsUntouched) {
    Random::InitState(7);
    // Seeds and takes the first number in one expression. Seeding again below puts the generator
    // back, so the same number must come out after the frames unless the particles drew from it.
    const uint64_t expected = (Random::InitState(7), Random::NextBits());
    Random::InitState(7);
    GameObject* o = world->CreateGameObject("Sparkle");
    // Switched off before the component is added, so that activation is what starts the effect.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->rateOverTime = 100;
    EXPECT_FALSE(p->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    world->AdvanceFrames(30);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_EQ(Random::NextBits(), expected);
    o->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

// ---- Sprites --------------------------------------------------------------------------

TEST(SpriteTest, ProceduralImagesAndBadPixels) {
    for (EmojiFace face : {EmojiFace::Happy, EmojiFace::Sad, EmojiFace::Love, EmojiFace::Dizzy}) {
        const SpritePtr s = Sprite::Emoji(face, 32);
        EXPECT_EQ(s->width(), 32);
        EXPECT_GT(s->PixelAt(16, 8).a, 0.9f);  // the face is solid
        EXPECT_LT(s->PixelAt(0, 0).a, 0.05f);  // the corners are clear
    }
    const SpritePtr star = Sprite::Star(Color(1, 1, 0, 1), 32);
    EXPECT_GT(star->PixelAt(16, 16).r, 0.9f);
    EXPECT_THROW(Sprite("bad", 2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
}

// Asked again, a sprite is painted the same, as a sprite of its own; any other face, colour or
// size is painted anew.
TEST(SpriteTest, ARepeatedSpriteIsTheSameImageAndOthersDiffer) {
    const SpritePtr happy = Sprite::Emoji(EmojiFace::Happy, 32);
    const SpritePtr again = Sprite::Emoji(EmojiFace::Happy, 32);
    EXPECT_NE(happy.get(), again.get());
    EXPECT_NE(happy->id(), again->id());
    EXPECT_EQ(happy->pixels(), again->pixels());
    EXPECT_NE(Sprite::Emoji(EmojiFace::Sad, 32)->pixels(), happy->pixels());
    // A different size has to give a new image, not the one painted at 32.
    EXPECT_EQ(Sprite::Emoji(EmojiFace::Happy, 48)->width(), 48);
    const SpritePtr yellow = Sprite::Star(Color(1, 1, 0, 1), 32);
    const SpritePtr red = Sprite::Star(Color(1, 0, 0, 1), 32);
    // Both stars are full in red, so the green channel is what tells yellow from red.
    EXPECT_GT(yellow->PixelAt(16, 16).g, 0.9f);
    EXPECT_LT(red->PixelAt(16, 16).g, 0.1f);
    EXPECT_EQ(Sprite::Star(Color(1, 1, 0, 1), 32)->pixels(), yellow->pixels());
    EXPECT_EQ(Sprite::SoftDot(16)->pixels(), Sprite::SoftDot(16)->pixels());
    // Refused by the call itself, before the pixels are asked for.
    EXPECT_THROW(Sprite::SoftDot(0), std::invalid_argument);
}

// A painted sprite is painted when its pixels are first asked for (a headless run never asks),
// once, and a painter that makes the wrong number of bytes is an error there.
TEST(SpriteTest, APaintedSpriteIsPaintedWhenFirstAskedForAndOnce) {
    int paints = 0;
    const Sprite lazy("Lazy", 2, 1, [&paints] {
        ++paints;
        return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
    });
    EXPECT_EQ(paints, 0);
    EXPECT_GT(lazy.PixelAt(0, 0).r, 0.99f);
    EXPECT_GT(lazy.PixelAt(1, 0).b, 0.99f);
    EXPECT_EQ(lazy.pixels().size(), 8u);
    // Three reads through two different methods shared a single painting.
    EXPECT_EQ(paints, 1);
    // The size 2 x 2 calls for 16 bytes and the painter makes 3. The constructor cannot notice, as
    // it does not run the painter, so the error comes from pixels().
    const Sprite wrong("Wrong", 2, 2, [] { return std::vector<uint8_t>(3); });
    EXPECT_THROW(wrong.pixels(), std::logic_error);
    // No bytes would be the right amount for 0 x 4, so it is the size that is refused, and already
    // in the constructor.
    EXPECT_THROW(Sprite("Empty", 0, 4, [] { return std::vector<uint8_t>{}; }), std::invalid_argument);
}

}  // namespace
