// Drawing alike moving pieces together: what the batcher makes of a frame's opaque items, and
// what that does to the draw calls of a world (through the null renderer's accounting).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicBatching.h"
#include "engine/render/HighlightEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using namespace engine::render;

namespace {

MaterialPtr Mat(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

DrawItem Item(MeshPtr mesh, MaterialPtr mat, Matrix4 model, float distance) {
    DrawItem d;
    d.mesh = std::move(mesh);
    d.indexCount = static_cast<uint32_t>(d.mesh->indices.size());
    d.material = std::move(mat);
    d.model = model;
    d.distance = distance;
    return d;
}

Matrix4 Placed(Vector3 at, Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1}) {
    return glm::translate(Matrix4(1), at) * glm::mat4_cast(math::Euler(euler.x, euler.y, euler.z)) *
           glm::scale(Matrix4(1), scale);
}

// Every triangle of `d`, in world space, with the normal its first corner would be drawn with.
struct Tri {
    Vector3 a, b, c, normal;
};
std::vector<Tri> WorldTriangles(const DrawItem& d) {
    std::vector<Tri> out;
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
    const auto& v = d.mesh->vertices;
    const auto& idx = d.mesh->indices;
    for (uint32_t i = d.firstIndex; i + 2 < d.firstIndex + d.indexCount; i += 3)
        out.push_back({Vector3(d.model * Vector4(v[idx[i]].position, 1)),
                       Vector3(d.model * Vector4(v[idx[i + 1]].position, 1)),
                       Vector3(d.model * Vector4(v[idx[i + 2]].position, 1)),
                       math::Normalized(nm * v[idx[i]].normal)});
    return out;
}

class DynamicBatcherTest : public ::testing::Test {
protected:
    DynamicBatcher batcher;
    MeshPtr cube = MeshBuilder::Box({1, 2, 0.5f});
    MeshPtr ball = MeshBuilder().AddSphere(0.5f, 8, 6).Build();
    MaterialPtr red = Mat(Color(1, 0, 0)), green = Mat(Color(0, 1, 0));
};

TEST_F(DynamicBatcherTest, AlikeItemsBecomeOneWorldSpaceMeshPerMaterial) {
    // A rotated part, a mirrored one (negative scale) and a plain one, of two meshes.
    const std::vector<DrawItem> source = {
        Item(cube, red, Placed({1, 0, 5}, {0, 30, 10}), 1),
        Item(ball, green, Placed({0, 1, 6}), 2),
        Item(ball, red, Placed({-2, 0, 7}, {0, 0, 0}, {-1, 1, 1}), 3),
        Item(cube, green, Placed({3, 2, 8}, {45, 0, 0}, {2, 1, 1}), 4),
    };
    std::vector<DrawItem> items = source;
    batcher.Merge(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(batcher.batches(), 2);
    EXPECT_EQ(batcher.mergedItems(), 4);
    EXPECT_EQ(items[0].material, red);  // where its nearest item was
    EXPECT_EQ(items[1].material, green);
    EXPECT_FLOAT_EQ(items[0].distance, 1);
    // A renderer that only counts gets the same groups and counts, without meshes.
    std::vector<DrawItem> counted = source;
    DynamicBatcher counter;
    counter.Merge(counted, false);
    ASSERT_EQ(counted.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(counted[i].indexCount, items[i].indexCount);
        EXPECT_EQ(counted[i].material, items[i].material);
        EXPECT_FALSE(counted[i].mesh);
    }

    // The combined mesh holds the same triangles in world space, wound the same way as seen
    // from their normals (the mirrored part's winding is turned so it faces out as drawn).
    const std::vector<DrawItem> reds = {source[0], source[2]};
    const std::vector<Tri> merged = WorldTriangles(items[0]);
    std::vector<Tri> expected;
    for (const DrawItem& d : reds)
        for (const Tri& t : WorldTriangles(d)) expected.push_back(t);
    ASSERT_EQ(merged.size(), expected.size());
    EXPECT_EQ(items[0].model, Matrix4(1));
    for (size_t i = 0; i < merged.size(); ++i) {
        const Tri &m = merged[i], &e = expected[i];
        ASSERT_NEAR(glm::distance(m.a, e.a), 0, 1e-4f) << "triangle " << i;
        ASSERT_NEAR(glm::distance(m.normal, e.normal), 0, 1e-4f) << "triangle " << i;
        const Vector3 face = glm::cross(m.b - m.a, m.c - m.a);
        ASSERT_GT(glm::dot(face, m.normal), 0) << "triangle " << i;  // outward, as back-face culling needs
    }
}

TEST_F(DynamicBatcherTest, ItemsThatLookDifferentOrStandAloneAreLeftAsTheyAre) {
    DrawItem highlighted = Item(cube, red, Placed({0, 0, 9}), 5);
    highlighted.highlight.on = true;
    highlighted.highlight.outline = 0.5f;
    DrawItem noShadow = Item(cube, red, Placed({0, 0, 10}), 6);
    noShadow.castShadows = false;
    MeshPtr big = MeshBuilder().AddSphere(1, 64, 48).Build();
    ASSERT_GT(big->vertices.size(), batcher.maxVertices);
    std::vector<DrawItem> items = {Item(cube, red, Placed({0, 0, 5}), 1),
                                   Item(cube, red, Placed({1, 0, 5}), 2),
                                   Item(cube, green, Placed({2, 0, 5}), 3),
                                   Item(big, red, Placed({3, 0, 5}), 4),
                                   Item(big, red, Placed({4, 0, 5}), 4.5f),
                                   highlighted,
                                   noShadow};
    batcher.Merge(items);
    // The two plain red cubes merge; the green cube (alone), the big spheres, the highlighted
    // cube and the one without a shadow keep their own mesh and placement, in order.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(batcher.batches(), 1);
    EXPECT_EQ(batcher.mergedItems(), 2);
    EXPECT_EQ(items[0].indexCount, cube->indices.size() * 2);
    const float distances[] = {1, 3, 4, 4.5f, 5, 6};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_FLOAT_EQ(items[i].distance, distances[i]) << i;
    EXPECT_EQ(items[1].mesh, cube);
    EXPECT_EQ(items[2].mesh, big);
    EXPECT_EQ(items[3].mesh, big);
    EXPECT_TRUE(items[4].highlight.on);
    EXPECT_FALSE(items[5].castShadows);
    EXPECT_EQ(items[1].model, Placed({2, 0, 5}));
}

TEST_F(DynamicBatcherTest, CopiesOfAMaterialDrawTogetherUntilOneOfThemChanges) {
    // Each fighter makes its own materials; alike ones share the draw, one that flashes or
    // differs in anything drawn does not.
    struct Change {
        const char* name;
        void (*apply)(Material&);
    };
    const Change changes[] = {
        {"nothing", [](Material&) {}},
        {"colour", [](Material& m) { m.color = Color(1, 1, 1); }},
        {"texture", [](Material& m) { m.texture = ProceduralTexture::Stripes; }},
        {"texture offset",
         [](Material& m) {
             m.SetTextureOffset("_MainTex", {0.25f, 0});
         }},
        {"outline", [](Material& m) { m.outlineWidth = 0.04f; }},
        {"rim", [](Material& m) { m.rimStrength = 0.9f; }},
        {"unlit", [](Material& m) { m.unlit = true; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        auto copy = std::make_shared<Material>(*red);
        copy->name = "another fighter's";
        c.apply(*copy);
        std::vector<DrawItem> items = {Item(cube, red, Placed({0, 0, 5}), 1),
                                       Item(cube, copy, Placed({1, 0, 5}), 2)};
        batcher.Merge(items);
        EXPECT_EQ(items.size(), std::string(c.name) == "nothing" ? 1u : 2u);
    }
}

TEST_F(DynamicBatcherTest, TheCombinedMeshIsReusedAndFollowsThePartsNextFrame) {
    std::vector<DrawItem> items = {Item(cube, red, Placed({0, 0, 5}), 1),
                                   Item(cube, red, Placed({1, 0, 5}), 2)};
    batcher.Merge(items);
    const MeshPtr first = items[0].mesh;
    const uint64_t version = first->version();
    const float x = first->bounds().max.x;
    items = {Item(cube, red, Placed({0, 0, 5}), 1), Item(cube, red, Placed({3, 0, 5}), 2)};
    batcher.Merge(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh, first);  // the same buffer, uploaded again
    EXPECT_GT(first->version(), version);
    EXPECT_NEAR(first->bounds().max.x - x, 2, 1e-4f);
    // A frame without a group empties the mesh rather than drawing stale parts.
    items = {Item(cube, red, Placed({0, 0, 5}), 1)};
    batcher.Merge(items);
    EXPECT_EQ(items[0].mesh, cube);
    EXPECT_TRUE(first->indices.empty());
}

class DynamicBatchingWorldTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    RenderSystem& render = world->GetSystem<RenderSystem>();
    void SetUp() override {
        GameObject* cam = world->CreateGameObject("Cam");
        cam->transform().SetPosition({0, 10, -20});
        cam->transform().LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
        world->CreateGameObject("Sun")->AddComponent<Light>();
    }
};

TEST_F(DynamicBatchingWorldTest, EightFightersDrawInACallPerMaterialAndPass) {
    // Eight "fighters" of twelve parts in three shared materials, the body one with an ink
    // outline, and a highlight on the leader.
    MaterialPtr body = Mat(Color(0.3f, 0.8f, 0.3f)), belly = Mat(Color(1, 0.9f, 0.6f)),
                eye = Mat(Color(0, 0, 0));
    body->outlineWidth = 0.03f;
    const MeshPtr part = MeshBuilder().AddCapsule(0.2f, 0.8f, 8).Build();
    HighlightEffect* leader = nullptr;
    for (int f = 0; f < 8; ++f) {
        GameObject* fighter = world->CreateGameObject("Fighter");
        fighter->transform().SetPosition({static_cast<float>(f) * 2 - 8, 0, 0});
        if (f == 0) leader = fighter->AddComponent<HighlightEffect>();
        for (int p = 0; p < 12; ++p) {
            GameObject* o = world->CreateGameObject("Part", &fighter->transform());
            o->transform().SetLocalPosition({0, static_cast<float>(p) * 0.2f, 0});
            o->transform().SetLocalRotation(math::Euler(static_cast<float>(p) * 15, 0, 0));
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = part;
            r->material = p < 8 ? body : p < 10 ? belly : eye;
        }
    }
    render.dynamicBatching = false;
    world->AdvanceFrames(1);
    const RenderStats apart = render.stats();
    // 96 surfaces, 96 shadows, 64 outlines.
    EXPECT_EQ(apart.drawCalls, 96 + 96 + 64);

    render.dynamicBatching = true;
    world->AdvanceFrames(1);
    EXPECT_EQ(render.stats().drawCalls, 3 * 2 + 1);
    EXPECT_EQ(render.stats().triangles, apart.triangles);

    // The leader's highlight sets its parts apart: three more groups, with its shells.
    leader->highlighted = true;
    leader->outline = 0.6f;
    world->AdvanceFrames(1);
    EXPECT_EQ(render.stats().drawCalls, 3 * 2 + 1 + 3 * 3);
}

TEST_F(DynamicBatchingWorldTest, SpritesOfOnePictureAndAllParticlesShareACall) {
    auto happy = Sprite::Emoji(EmojiFace::Happy), sad = Sprite::Emoji(EmojiFace::Sad);
    // Back to front: happy, happy, sad, happy (four sprites, three runs).
    const float depths[] = {8, 6, 4, 2};
    const SpritePtr pictures[] = {happy, happy, sad, happy};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = world->CreateGameObject("Emoji");
        o->transform().SetPosition({0, 2, depths[i]});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = pictures[i];
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* o = world->CreateGameObject("Puff");
        o->transform().SetPosition({static_cast<float>(i) * 3 - 3, 1, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Emit(5);
    }
    world->AdvanceFrames(1);
    ASSERT_EQ(render.Collect().particles.size(), 3u);
    EXPECT_EQ(render.stats().drawCalls, 3 + 1);
}

}  // namespace
