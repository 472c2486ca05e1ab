/*
 * Checks that geometry placed in a world is baked into a navigation mesh and that agents move over
 * it as told. The agent tests share a fixture that bakes one arena with a wall, a gap and a link
 * across the gap, then steps frames of 1/60 s until a condition holds or time runs out. The bake
 * tests build worlds of their own and compare what the mesh answers, or the errors it reports,
 * with what was put in. Finished bakes are remembered for the whole process and can also be kept
 * in a directory, so the tests of those files clear the memory before each bake to make the file
 * count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "content/dev/NavTestTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::nav;
using namespace content::navtest;

namespace {

// Distance over the ground only. Height is left out because the mesh follows the floor only
// roughly and an agent may be raised above it by its baseOffset.
float Flat(const Vector3& a, const Vector3& b) {
    return math::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

// Gives each test a fresh world with the arena already baked, so a test can query the mesh or send
// an agent off before any frame has run.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Instantiate, which finds the arena by its registered path. It runs
        // again for each test in the process.
        content::RegisterNavTestTemplates();
        arena = world.Instantiate("NavTest/Arena");
        nav = &world.GetSystem<NavMeshSystem>();
        // A fatal failure here skips the test body, so no test goes on with a missing mesh.
        ASSERT_TRUE(nav->Bake()) << nav->lastBakeError();
    }

    // The object is put in place before the component is added, so the agent starts out at `at`
    // and not at the origin. The world owns the object; the reference lasts only as long as it
    // does.
    NavMeshAgent& Agent(const Vector3& at) {
        GameObject* o = world.CreateGameObject("Walker");
        o->transform().SetPosition(at);
        return *o->AddComponent<NavMeshAgent>();
    }

    // Runs frames until `done` or `seconds` pass; returns the seconds used.
    template <class F>
    float RunUntil(F done, float seconds) {
        // `done` is asked before each frame, so a condition that already holds costs no frame and
        // gives 0. Callers also use it to note things along the way. Running out of time is not
        // reported as a failure, so they check the outcome themselves afterwards.
        float t = 0;
        while (t < seconds && !done()) {
            world.Frame(1.0f / 60);
            t += 1.0f / 60;
        }
        return t;
    }

    World world;
    GameObject* arena = nullptr;
    // Belongs to `world` and is set in SetUp.
    NavMeshSystem* nav = nullptr;
};

TEST_F(NavTest, BakesTheArenaWithItsLink) {
    EXPECT_GT(nav->polygonCount(), 0);
    EXPECT_EQ(nav->offMeshLinkCount(), 1);
    NavMeshHit hit;
    // Asked half a metre above the floor with a reach of 1 m; the answer lies on the mesh, not at
    // the asked height.
    EXPECT_TRUE(nav->SamplePosition({-5, 0.5f, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, hit, 0.3f));  // the gap
}

TEST_F(NavTest, AgentWalksAroundTheWallToItsDestination) {
    NavMeshAgent& agent = Agent({3, 0, 0});
    const Vector3 goal(7, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // Straight through the wall would be 4 m; around its end it is much longer.
    EXPECT_GT(agent.remainingDistance(), 6.0f);
    bool hitWall = false;
    RunUntil(
        [&] {
            const Vector3 p = agent.transform().position();
            // Looked at before each frame: a place within 0.3 m of the wall's centre line and
            // short of its ends means the agent went through it.
            if (std::abs(p.x - kPlatformCentreX) < 0.3f && std::abs(p.z) < kWallHalfLength) hitWall = true;
            return Flat(p, goal) < 0.05f;
        },
        10);
    EXPECT_FALSE(hitWall);
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.05f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_LT(agent.remainingDistance(), 0.05f);
    // It faces the way it walked last (roughly towards -z..+x, never backwards along -x).
    EXPECT_GT(agent.transform().forward().x, -0.2f);
}

TEST_F(NavTest, SpeedStoppingDistanceAndBaseOffset) {
    NavMeshAgent& agent = Agent({-8, 0, -2});
    agent.speed = 2;
    agent.stoppingDistance = 1.5f;
    agent.baseOffset = 0.75f;
    // Full speed is reached after 2 / 100 = 0.02 s, so the first second covers very nearly 2 m:
    // from x = -8 to -6.
    agent.acceleration = 100;
    ASSERT_TRUE(agent.SetDestination({-2, 0, -2}));
    world.AdvanceFrames(60, 1.0f / 60);  // one second at 2 m/s
    EXPECT_NEAR(agent.transform().position().x, -6.0f, 0.15f);
    EXPECT_NEAR(agent.transform().position().y, 0.75f, 0.15f);
    // Five more seconds, though the 2.5 m left before the stopping distance take only about 1.25
    // s, so the agent has long come to rest.
    world.AdvanceFrames(300, 1.0f / 60);
    EXPECT_NEAR(agent.remainingDistance(), 1.5f, 0.1f);
    // It halts 1.5 m short of x = -2, at -3.5.
    EXPECT_NEAR(agent.transform().position().x, -3.5f, 0.1f);
    EXPECT_EQ(agent.velocity(), Vector3(0, 0, 0));
}

TEST_F(NavTest, UnreachableDestinationsLeaveTheAgentWithoutAPath) {
    // An island with no link to the arena.
    GameObject* island = world.CreateGameObject("Island");
    island->transform().SetPosition({0, -0.5f, 20});
    island->AddComponent<NavMeshSource>()->boxes.push_back({{0, 0, 0}, {4, 1, 4}});
    // The mesh baked in SetUp does not have the island yet.
    ASSERT_TRUE(nav->Bake());
    struct Case {
        const char* name;
        Vector3 target;
        NavMeshPathStatus status;
        Vector3 from;  // apart: agents on one spot would part
    };
    // A target with no mesh near it gives PathInvalid; one that is on the mesh but cannot be
    // reached gives PathPartial. In both cases SetDestination refuses and the agent does not set
    // out, not even part of the way.
    for (const Case c : {Case{"off the mesh", {60, 0, 60}, NavMeshPathStatus::PathInvalid, {-5, 0, 0}},
                         Case{"on the island", {0, 0, 20}, NavMeshPathStatus::PathPartial, {-5, 0, -3}}}) {
        NavMeshAgent& agent = Agent(c.from);
        // Lets the agent settle on the mesh first, since its position is later compared exactly.
        world.Frame(1.0f / 60);
        const Vector3 before = agent.transform().position();
        EXPECT_FALSE(agent.SetDestination(c.target)) << c.name;
        EXPECT_FALSE(agent.hasPath()) << c.name;
        EXPECT_EQ(agent.pathStatus(), c.status) << c.name;
        world.Frame(1.0f / 60);
        EXPECT_FALSE(agent.hasPath()) << c.name;
        EXPECT_EQ(agent.transform().position(), before) << c.name;
        EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
    }
}

TEST_F(NavTest, ADisabledAgentStopsWhereItIs) {
    NavMeshAgent& agent = Agent({-8, 0, 2});
    ASSERT_TRUE(agent.SetDestination({-2, 0, 2}));
    world.AdvanceFrames(30, 1.0f / 60);
    // Disabling drops the path as well as halting the walk, so enabling the agent again does not
    // resume the old destination.
    agent.SetEnabled(false);
    const Vector3 stopped = agent.transform().position();
    world.AdvanceFrames(60, 1.0f / 60);
    EXPECT_EQ(agent.transform().position(), stopped);
    EXPECT_FALSE(agent.hasPath());
    // Enabled again it stands on the mesh at the object's place, without a path, until told.
    agent.transform().SetPosition({-6, 0, -1});
    agent.SetEnabled(true);
    world.AdvanceFrames(30, 1.0f / 60);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(Flat(agent.transform().position(), {-6, 0, -1}), 0.05f);
    ASSERT_TRUE(agent.SetDestination({-6, 0, 2}));
    RunUntil([&] { return Flat(agent.transform().position(), {-6, 0, 2}) < 0.05f; }, 5);
    EXPECT_LT(Flat(agent.transform().position(), {-6, 0, 2}), 0.05f);
}

// Agents keep a body's width apart: three sent to one point stand round it, not in each other,
// and two put on one spot part at once; a disabled agent is left where it is.
TEST_F(NavTest, AgentsKeepApartAndDoNotCrowdIntoOneSpot) {
    // They start on different sides of the point, so they arrive from different directions and
    // have to share the space around it.
    std::vector<NavMeshAgent*> walkers = {&Agent({-8, 0, -2}), &Agent({-8, 0, 2}), &Agent({-5, 0, 3})};
    for (NavMeshAgent* a : walkers) {
        // Two bodies of radius 0.4 touch at 0.8 m between centres; the checks ask for 0.75 and so
        // allow 5 cm of overlap.
        a->radius = 0.4f;
        a->stoppingDistance = 0.1f;
    }
    world.Frame(1.0f / 60);
    for (NavMeshAgent* a : walkers) ASSERT_TRUE(a->SetDestination({-6, 0, 0}));
    world.AdvanceFrames(360, 1.0f / 60);
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_LT(Flat(walkers[i]->transform().position(), {-6, 0, 0}), 1.5f) << "came to the point " << i;
        // Starting at i + 1 compares each pair once and no walker with itself.
        for (size_t j = i + 1; j < walkers.size(); ++j)
            EXPECT_GT(Flat(walkers[i]->transform().position(), walkers[j]->transform().position()), 0.75f)
                << i << " and " << j;
    }

    // Both stand on exactly the same point, where the line between them gives no direction to part
    // along. The three earlier walkers are still in the world, but within 1.5 m of a point about
    // 3.2 m away, so they do not take part.
    NavMeshAgent& a = Agent({-7, 0, -3});
    NavMeshAgent& b = Agent({-7, 0, -3});
    // Only 0.2 m from the pair, well within the width at which enabled agents push each other.
    NavMeshAgent& idle = Agent({-7.2f, 0, -3});
    for (NavMeshAgent* x : {&a, &b, &idle}) x->radius = 0.4f;
    idle.SetEnabled(false);
    const Vector3 left = idle.transform().position();
    world.AdvanceFrames(30, 1.0f / 60);
    EXPECT_GT(Flat(a.transform().position(), b.transform().position()), 0.75f);
    EXPECT_EQ(idle.transform().position(), left);
}

TEST_F(NavTest, MoveShiftsTheAgentOnceAndKeepsItOnTheMesh) {
    NavMeshAgent& agent = Agent({-5, 0, 0});
    // Puts the agent on the mesh before it is moved by hand.
    world.Frame(1.0f / 60);
    agent.Move({0.5f, 0, 0.25f});
    // No frame runs between Move and this check, so the shift has to happen within the call: -5 +
    // 0.5 = -4.5.
    EXPECT_NEAR(agent.transform().position().x, -4.5f, 1e-3);
    EXPECT_NEAR(agent.transform().position().z, 0.25f, 1e-3);
    // Pushed towards the gap it stops at the mesh's edge (eroded by the agent radius).
    agent.Move({10, 0, 0});
    EXPECT_LT(agent.transform().position().x, -kGapHalfWidth - 0.3f);
    // The shift is made once; frames that follow must not carry the agent on over the edge.
    world.AdvanceFrames(10, 1.0f / 60);
    EXPECT_LT(agent.transform().position().x, -kGapHalfWidth - 0.3f);
}

TEST_F(NavTest, AgentsCrossTheLinkByThemselvesByDefault) {
    NavMeshAgent& agent = Agent({-6, 0, 0});
    const Vector3 goal(3, 0, 2.5f);
    ASSERT_TRUE(agent.SetDestination(goal));
    bool sawLink = false;
    RunUntil(
        [&] {
            // Kept once seen, because the agent has left the link again by the time it arrives.
            sawLink = sawLink || agent.isOnOffMeshLink();
            return Flat(agent.transform().position(), goal) < 0.05f;
        },
        10);
    EXPECT_TRUE(sawLink);
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.05f);
}

TEST_F(NavTest, WithoutAutomaticTraversalTheAgentWaitsOnTheLink) {
    NavMeshAgent& agent = Agent({-6, 0, 0});
    // Crossing is now up to the caller: the agent stops at the link and stays there until
    // CompleteOffMeshLink is called.
    agent.autoTraverseOffMeshLink = false;
    const Vector3 goal(3, 0, -2.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    RunUntil([&] { return agent.isOnOffMeshLink(); }, 5);
    ASSERT_TRUE(agent.isOnOffMeshLink());
    const OffMeshLinkData data = agent.currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_NEAR(data.endPos.x, kLinkEndX, 0.05f);
    EXPECT_NEAR(data.startPos.x, kLinkStartX, 0.05f);
    ASSERT_TRUE(data.offMeshLink);
    EXPECT_EQ(data.offMeshLink->gameObject().name, "GapLink");
    // Compared exactly after a second of frames, so even a slow drift on the link would show.
    const Vector3 waiting = agent.transform().position();
    world.AdvanceFrames(60, 1.0f / 60);
    EXPECT_TRUE(agent.isOnOffMeshLink());
    EXPECT_EQ(agent.transform().position(), waiting);
    agent.CompleteOffMeshLink();
    EXPECT_FALSE(agent.isOnOffMeshLink());
    // The position is read only after another frame, by which the agent stands at the link's far
    // end without having walked across; the rest of the way is walked as usual.
    world.Frame(1.0f / 60);
    EXPECT_GT(agent.transform().position().x, kLinkEndX - 0.05f);
    RunUntil([&] { return Flat(agent.transform().position(), goal) < 0.05f; }, 10);
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.05f);
}

TEST_F(NavTest, AOneWayLinkIsNotWalkedBackwards) {
    // Changed before baking again, so that the new mesh holds the link as a one-way one.
    for (auto* link : world.FindObjectsOfType<OffMeshLink>()) link->biDirectional = false;
    ASSERT_TRUE(nav->Bake());
    // Its goal is on the far side of the gap, and the link leads only the other way. The second
    // agent makes the opposite journey to show that the link itself still works.
    NavMeshAgent& east = Agent({6, 0, 3.5f});
    EXPECT_FALSE(east.SetDestination({-6, 0, 0}));
    NavMeshAgent& west = Agent({-6, 0, 0});
    EXPECT_TRUE(west.SetDestination({6, 0, 3.5f}));
}

TEST(NavBakeTest, NoWalkableGeometryIsReportedWithTheArenaName) {
    std::vector<std::string> errors;
    // The sink serves the whole process and refers to the local `errors`, so it has to be taken
    // off before this test returns. The message is copied because it comes as a view.
    Log::SetSink([&](Log::Level level, std::string_view msg) {
        if (level == Log::Level::Error) errors.emplace_back(msg);
    });
    {
        // The world lives in an inner block so that it is gone before the sink is, and errors from
        // its destruction are caught as well.
        World world;
        GameObject* arena = world.CreateGameObject("LavaArena");
        arena->AddComponent<NavMeshSurface>();
        GameObject* wall = world.CreateGameObject("Wall", &arena->transform());
        auto* src = wall->AddComponent<NavMeshSource>();
        // There is geometry, but none that may be walked on, which is a different case from an
        // empty world.
        src->walkable = false;
        src->boxes.push_back({{0, 0, 0}, {4, 1, 4}});
        GameObject* walker = world.CreateGameObject("Walker");
        auto* agent = walker->AddComponent<NavMeshAgent>();
        world.AdvanceFrames(3, 1.0f / 60);  // the bake runs on the first frame
        auto& nav = world.GetSystem<NavMeshSystem>();
        EXPECT_FALSE(nav.hasNavMesh());
        EXPECT_NE(nav.lastBakeError().find("LavaArena"), std::string::npos) << nav.lastBakeError();
        EXPECT_NE(nav.lastBakeError().find("no walkable geometry"), std::string::npos);
        // Without a mesh the agent must turn the request down and stay without a path.
        EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
        EXPECT_FALSE(agent->hasPath());
    }
    Log::SetSink(nullptr);
    // Fatal, because the next line reads errors[0].
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("LavaArena"), std::string::npos);
}

TEST(NavBakeTest, AWorldWithoutNavigationIsQuiet) {
    int errors = 0;
    Log::SetSink([&](Log::Level level, std::string_view) { errors += level == Log::Level::Error; });
    {
        World world;
        auto& nav = world.GetSystem<NavMeshSystem>();
        // A bake is asked for in a world with neither a surface nor a source. That is a normal
        // state and must leave no mesh and no error text.
        nav.RequestBake();
        world.AdvanceFrames(2, 1.0f / 60);
        EXPECT_FALSE(nav.hasNavMesh());
        EXPECT_TRUE(nav.lastBakeError().empty());
    }
    Log::SetSink(nullptr);
    EXPECT_EQ(errors, 0);
}

TEST(NavBakeTest, BoxCollidersMarkedWalkableAreBaked) {
    World world;
    GameObject* floor = world.CreateGameObject("Floor");
    // The box is 1 m thick, so with its centre at -0.5 its top lies at y = 0, the height the
    // sample is checked against.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    floor->AddComponent<NavMeshSource>()->useBoxColliders = true;
    auto& nav = world.GetSystem<NavMeshSystem>();
    ASSERT_TRUE(nav.Bake()) << nav.lastBakeError();
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({1, 0, 1}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
}

TEST(NavBakeTest, RenderedMeshesAndTriangleListsAreBaked) {
    World world;
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<render::MeshRenderer>()->mesh = render::MeshBuilder::Box({6, 1, 6});
    floor->AddComponent<NavMeshSource>()->useMeshRenderers = true;
    // Stands at x 10 to 14, clear of the floor that ends at x = 3, so the height of a hit tells
    // which of the two it came from.
    GameObject* deck = world.CreateGameObject("Deck");  // a raised square as two triangles
    auto* src = deck->AddComponent<NavMeshSource>();
    src->vertices = {{10, 1, 0}, {10, 1, 4}, {14, 1, 4}, {14, 1, 0}};
    // Both triangles are wound to face up: for 0, 1, 2 the edges (0, 0, 4) and (4, 0, 4) have the
    // cross product (0, 16, 0).
    src->indices = {0, 1, 2, 0, 2, 3};
    auto& nav = world.GetSystem<NavMeshSystem>();
    ASSERT_TRUE(nav.Bake()) << nav.lastBakeError();
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition({1, 0, 1}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    ASSERT_TRUE(nav.SamplePosition({12, 1, 2}, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.15f);
}

TEST(NavBakeTest, BadMeshIndicesAreReportedNotFollowed) {
    World world;
    GameObject* floor = world.CreateGameObject("Ramp");
    auto* src = floor->AddComponent<NavMeshSource>();
    src->vertices = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
    // Three vertices allow the indices 0 to 2, so the 7 is out of range. The message names its
    // place in the list, indices[2], and not its value.
    src->indices = {0, 1, 7};
    auto& nav = world.GetSystem<NavMeshSystem>();
    EXPECT_FALSE(nav.Bake());
    EXPECT_NE(nav.lastBakeError().find("\"Ramp\": indices[2]"), std::string::npos) << nav.lastBakeError();
}

}  // namespace

// Baking the same arena again (the next match, another world) gives the same mesh; any change
// to what is baked gives a mesh of its own, never the one remembered from before.
TEST(NavBakeTest, ARepeatedBakeIsTheSameAndAChangedArenaIsBakedAnew) {
    content::RegisterNavTestTemplates();
    struct Baked {
        int polygons = 0, links = 0;
        bool gapWalkable = false;
        Vector3 nearGap{0, 0, 0};
        // Compares all the members exactly, floats included, so a repeated bake may not differ
        // even slightly.
        bool operator==(const Baked&) const = default;
    };
    // `change` runs after the arena is made and before the bake. The world ends with the call, so
    // only plain values are returned.
    auto bakeOf = [](auto&& change) {
        World world;
        world.Instantiate("NavTest/Arena");
        change(world);
        auto& nav = world.GetSystem<NavMeshSystem>();
        EXPECT_TRUE(nav.Bake()) << nav.lastBakeError();
        Baked b{nav.polygonCount(), nav.offMeshLinkCount()};
        NavMeshHit hit;
        // With a reach of 0.3 m this succeeds only if there is mesh in the gap itself; the wider
        // search of 4 m then finds the nearest mesh at the gap's edge.
        b.gapWalkable = nav.SamplePosition({0, 0, 0}, hit, 0.3f);
        if (nav.SamplePosition({0, 0, 0}, hit, 4.0f)) b.nearGap = hit.position;
        return b;
    };
    const auto asIs = [](World&) {};
    // A link that is not activated stays in the scene but is left out of the bake.
    const auto noLink = [](World& w) {
        for (auto* link : w.FindObjectsOfType<OffMeshLink>()) link->activated = false;
    };
    // A 3 m square floor with its top at y = 0, laid over the middle of the gap.
    const auto bridged = [](World& w) {
        GameObject* floor = w.CreateGameObject("Bridge");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({3, 1, 3});
        floor->AddComponent<NavMeshSource>()->useBoxColliders = true;
    };
    const Baked first = bakeOf(asIs);
    EXPECT_EQ(first.links, 1);
    EXPECT_FALSE(first.gapWalkable);
    EXPECT_EQ(bakeOf(asIs), first);

    const Baked unlinked = bakeOf(noLink);
    EXPECT_EQ(unlinked.links, 0);
    const Baked overGap = bakeOf(bridged);
    EXPECT_TRUE(overGap.gapWalkable);
    EXPECT_NE(overGap.polygons, 0);
    // And the arena as it was is still the arena as it was.
    EXPECT_EQ(bakeOf(asIs), first);
    // Asked again after the plain arena was baked in between, so remembering one must not push out
    // or alter the other.
    EXPECT_EQ(bakeOf(bridged), overGap);
}

// A scene whose first frame switches to another arena (as the level set-up does) is baked
// once, with the arena switched on; a scene left as it loads is baked on its first frame.
TEST(NavBakeTest, AScenesMeshIsBakedOnItsFirstFrameWithTheArenaThenOn) {
    content::RegisterNavTestTemplates();
    SceneManager::Register("NavTestTwoArenas", 140, [](World& w) {
        w.Instantiate("NavTest/Arena")->name = "First";
        GameObject* second = w.Instantiate("NavTest/Arena");
        second->name = "Second";
        // Five metres above the first, so a search with a reach of 1 m can find only one of the
        // two floors.
        second->transform().SetPosition({0, 5, 0});
        second->SetActive(false);
    });
    for (const bool switchArena : {false, true}) {
        World world;
        world.LoadSceneNow("NavTestTwoArenas");
        auto& nav = world.GetSystem<NavMeshSystem>();
        if (switchArena) {
            // The argument true includes inactive objects; without it "Second", switched off when
            // the scene loads, would not be found. One pass turns the first arena off and the
            // second on.
            for (NavMeshSurface* arena : world.FindObjectsOfType<NavMeshSurface>(true))
                arena->gameObject().SetActive(arena->gameObject().name == "Second");
        }
        world.Frame(1.0f / 60);
        // A bake made at load, before the switch, would have been followed by another and left a
        // higher version.
        EXPECT_EQ(nav.version(), 1u) << "switched: " << switchArena;
        NavMeshHit hit;
        // Height 5.5 asks about the second arena's floor and 0.5 about the first's; exactly one of
        // them may answer.
        EXPECT_EQ(nav.SamplePosition({-5, 5.5f, 0}, hit, 1.0f), switchArena);
        EXPECT_EQ(nav.SamplePosition({-5, 0.5f, 0}, hit, 1.0f), !switchArena);
    }
}

// ---- bakes kept on disk between launches

namespace {

// The directory and the remembered bakes are static state of NavMeshSystem, so SetUp points them
// at a temporary place and TearDown puts them back for the tests that follow.
class NavBakeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        NavMeshSystem::ForgetBakesOfThisProcess();
        NavMeshSystem::KeepBakesIn(dir.path() / "navmesh");
    }
    void TearDown() override {
        // Turned off while `dir` still exists, so later tests do not write into a directory that
        // has been removed.
        NavMeshSystem::KeepBakesIn({});
        NavMeshSystem::ForgetBakesOfThisProcess();
    }

    // A floor of `size` metres square in a world of its own, baked as a new launch would.
    int Bake(float size) {
        // With the process's memory cleared, the directory is the only place an earlier result can
        // come from.
        NavMeshSystem::ForgetBakesOfThisProcess();
        World world;
        GameObject* floor = world.CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({size, 1, size});
        floor->AddComponent<NavMeshSource>()->useBoxColliders = true;
        auto& nav = world.GetSystem<NavMeshSystem>();
        EXPECT_TRUE(nav.Bake()) << nav.lastBakeError();
        NavMeshHit hit;
        // One metre in from the corner on both axes, (3, 0, 3) for size 8, which stays inside the
        // edge that the bake trims off for the agent's radius.
        EXPECT_TRUE(nav.SamplePosition({size / 2 - 1, 0, size / 2 - 1}, hit, 0.5f));
        return nav.polygonCount();
    }

    // Gives an empty list while the directory has not been made. The order is whatever the file
    // system returns, so callers pick a file only when there is just one.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        if (std::filesystem::exists(dir.path() / "navmesh"))
            for (const auto& e : std::filesystem::directory_iterator(dir.path() / "navmesh"))
                out.push_back(e.path());
        return out;
    }

    static std::string Read(const std::filesystem::path& p) {
        // Binary, so the bytes can be compared one for one; a file that cannot be opened reads as
        // empty.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next bake reads it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Tells a file left in place from one renamed over it, which the content cannot do, since a
    // new bake of the same geometry writes the same bytes. 0 stands for a file that could not be
    // looked at.
    static ino_t Inode(const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // Built before SetUp and destroyed after TearDown, so it outlasts the setting that points into
    // it.
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(NavBakeFileTest, ALaterLaunchUsesTheFileOfTheSameGeometry) {
    const int polygons = Bake(8);
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    const ino_t written = Inode(files[0]);
    EXPECT_EQ(Bake(8), polygons);
    // Taken as it is: a file that did not fit would have been baked anew and renamed over it.
    EXPECT_EQ(Inode(files[0]), written);
    EXPECT_EQ(Files().size(), 1u);
    Bake(10);  // other geometry, a file of its own
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(NavBakeFileTest, ADamagedFileIsBakedAgainAndReplaced) {
    const int polygons = Bake(8);
    const auto file = Files().at(0);
    const std::string good = Read(file);
    // Keeps the offsets used below within the file and apart: with 65 bytes or more, size - 24 is
    // at least 41, well past 24.
    ASSERT_GT(good.size(), 64u);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    const auto flip = [&](size_t at) {
        std::string bytes = good;
        // Flipping one bit always gives a different byte, whatever was there before.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    std::string otherMagic = good;
    otherMagic[0] = 'X';
    const std::vector<Damage> damages = {
        {"a byte of the geometry changed", flip(24)},
        {"a byte of the mesh changed", flip(good.size() - 24)},
        {"cut short", good.substr(0, good.size() - 9)},
        {"empty", ""},
        {"another kind of file", otherMagic},
        {"one byte too many", good + "!"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        Write(file, d.bytes);
        EXPECT_EQ(Bake(8), polygons);
        // The replacement must match the first file byte for byte, which also means each case
        // starts from the same good state.
        EXPECT_EQ(Read(file), good);
    }
}

TEST_F(NavBakeFileTest, WithoutADirectoryNothingIsWritten) {
    // Overrides the directory chosen in SetUp; Files still looks there, so a file written
    // regardless would be found.
    NavMeshSystem::KeepBakesIn({});
    Bake(8);
    EXPECT_TRUE(Files().empty());
}
