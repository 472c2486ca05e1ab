/*
 * Drives small worlds through the engine's core and checks what game code can rely on: hook order,
 * object lifetime, lookup by type, poses, templates, scenes, operations called by name and random
 * draws. The lifecycle tests share one journal: the fixture points it at its own log, components
 * append to it as their hooks run, and the test steps the world and compares the log. Activation
 * acts at once, but destruction and scene loads wait for the end of the frame, so several tests
 * look both before and after a call to Frame. The other tests build their own World and leave the
 * journal null, while templates, scenes and callable operations are registered outside a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Callables.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Set only while a LifecycleTest runs. Probe checks it for null before writing, but the smaller
// components below write through it directly, so their hooks may run only under that fixture.
std::vector<std::string>* journal = nullptr;

// Notes its hooks by name. The three frame hooks are noted on the first frame only, which keeps
// the log short however many frames a test runs; the counters tell how often Update and
// FixedUpdate really ran.
class Probe : public Behaviour {
public:
    // The prefix of each entry. A test can change it once the component exists, but Awake and
    // OnEnable may already have been noted under the old one.
    std::string id = "probe";
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        // The increment runs on every call, while the old value decides the note: the first call
        // sees 0 and writes, and later calls only count.
        if (fixedUpdates++ == 0) Note("FixedUpdate");
    }
    void Update() override {
        if (updates++ == 0) Note("Update");
    }
    void LateUpdate() override {
        // Borrows the update count instead of keeping its own. Update has already raised it to 1
        // in the first frame, so this writes then; in the second frame it is 2 and nothing is
        // written.
        if (updates == 1) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        // Hooks can still run after the fixture has cleared the journal, when its world is
        // destroyed, and must then write nothing.
        if (journal) journal->push_back(id + ":" + what);
    }
};

// Gives each test a fresh world and an empty log, and connects the log to the journal for the
// length of the test.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Runs before the fixture's members are destroyed, so hooks called by the dying world find no
    // journal.
    void TearDown() override { journal = nullptr; }
    // Declared before the world and therefore destroyed after it.
    std::vector<std::string> log;
    World world;
};

TEST_F(LifecycleTest, HooksRunInContractOrder) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<Probe>();
    world.Frame(0.03f);  // long enough for one physics step
    // Notes OnDisable at once. The full comparison below then also shows that destroying an
    // already inactive object does not note it a second time.
    go->SetActive(false);
    world.Destroy(go);
    // A second frame is needed because Destroy only marks the object; OnDestroy comes when this
    // frame ends.
    world.Frame(0.016f);
    const std::vector<std::string> expected{"probe:Awake",       "probe:OnEnable", "probe:Start",
                                            "probe:FixedUpdate", "probe:Update",   "probe:LateUpdate",
                                            "probe:OnDisable",   "probe:OnDestroy"};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateEvenWithoutPhysicsStep) {
    GameObject* go = world.CreateGameObject("A");
    auto* p = go->AddComponent<Probe>();
    world.Frame(0.001f);  // no fixed step is due yet
    EXPECT_EQ(p->fixedUpdates, 0);
    // Guards the indexing below. Awake and OnEnable take the first two places, so Start must be at
    // index 2 with Update right after it.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "probe:Start");
    EXPECT_EQ(log[3], "probe:Update");
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndGetsNoHooks) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->SetActive(false);
    // The child is switched on itself but sits under an inactive parent, and that alone holds back
    // even Awake on the component added next.
    GameObject* child = world.CreateGameObject("Child", &parent->transform());
    auto* p = child->AddComponent<Probe>();
    world.AdvanceFrames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Activating the parent runs the child's Awake and OnEnable inside the call, before a frame
    // passes. Start is not in the list yet; it waits for the frame below.
    EXPECT_EQ(log, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    world.Frame(1.0f / 60);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButObjectStaysActive) {
    GameObject* go = world.CreateGameObject("A");
    auto* p = go->AddComponent<Probe>();
    world.Frame(1.0f / 60);
    p->SetEnabled(false);
    world.AdvanceFrames(5);
    // Still the one update from the first frame: the five frames in between added none.
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(true);
    world.Frame(1.0f / 60);
    EXPECT_EQ(p->updates, 2);
    // Start runs once only, however often the component is re-enabled.
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe:Start"), 1);
}

// Components that each override one frame hook (or none), noting every call.
class OnlyFixed : public Behaviour {
public:
    // These components write the name of their object, not an id, so an entry reads
    // "B:FixedUpdate" for a component on the object B.
    void FixedUpdate() override { journal->push_back(name() + ":FixedUpdate"); }
};
class OnlyUpdate : public Behaviour {
public:
    void Start() override { journal->push_back(name() + ":Start"); }
    void Update() override { journal->push_back(name() + ":Update"); }
};
class OnlyLate : public Behaviour {
public:
    void LateUpdate() override { journal->push_back(name() + ":LateUpdate"); }
};
// Has nothing to do in a frame, yet its Start must still be called; the ordering test below counts
// on that.
class NoFrameHooks : public Behaviour {
public:
    void Start() override { journal->push_back(name() + ":Start"); }
};
// Declares nothing of its own, so its hooks can only be found by looking at what it inherits.
class InheritsUpdate : public OnlyUpdate {};
class TakesRootMotion : public Behaviour {
public:
    bool OnAnimatorMove() override { return true; }
};
// The override is private, so code outside the class cannot name it, although a call through the
// base still reaches it. It must count as overridden, or the component would silently lose its
// late update.
class PrivateLate : public Behaviour {
    void LateUpdate() override { journal->push_back(name() + ":LateUpdate"); }
};
// The second Update makes the bare member name ambiguous, another case where the override is hard
// to detect and must still be counted.
class OverloadedUpdate : public Behaviour {
public:
    void Update() override { journal->push_back(name() + ":Update"); }
    void Update(int) {}
};

// Checks the hook mask worked out from each type alone, with no object or world. A missed bit
// would mean a hook that is not called, so unclear types must report the bit.
TEST(FrameHooksTest, ATypeHasTheHooksItOrItsBasesOverrideAndAnyDoubtCountsAsOverridden) {
    struct Case {
        const char* type;
        // A set of bits, one for each hook, so Probe's expected value is three of them joined with
        // |.
        uint8_t hooks;
        uint8_t expected;
    };
    const Case cases[] = {
        {"Behaviour", FrameHooksOf<Behaviour>(), 0},
        {"Transform", FrameHooksOf<Transform>(), 0},
        {"NoFrameHooks", FrameHooksOf<NoFrameHooks>(), 0},
        {"OnlyFixed", FrameHooksOf<OnlyFixed>(), kFixedUpdateHook},
        {"OnlyUpdate", FrameHooksOf<OnlyUpdate>(), kUpdateHook},
        {"OnlyLate", FrameHooksOf<OnlyLate>(), kLateUpdateHook},
        {"InheritsUpdate", FrameHooksOf<InheritsUpdate>(), kUpdateHook},
        {"PrivateLate", FrameHooksOf<PrivateLate>(), kLateUpdateHook},
        {"OverloadedUpdate", FrameHooksOf<OverloadedUpdate>(), kUpdateHook},
        {"Probe", FrameHooksOf<Probe>(), kFixedUpdateHook | kUpdateHook | kLateUpdateHook},
        {"TakesRootMotion", FrameHooksOf<TakesRootMotion>(), kAnimatorMoveHook},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

TEST_F(LifecycleTest, EachComponentGetsTheHooksItOverridesInOrderOfEnabling) {
    GameObject* go = world.CreateGameObject("A");
    // Added first although its hook runs last, so the expected order shows that the phase comes
    // before the order of enabling.
    go->AddComponent<OnlyLate>();
    GameObject* b = world.CreateGameObject("B");
    b->AddComponent<OnlyUpdate>();
    b->AddComponent<OnlyFixed>();
    b->AddComponent<NoFrameHooks>();
    GameObject* c = world.CreateGameObject("C");
    c->AddComponent<InheritsUpdate>();
    c->AddComponent<PrivateLate>();
    GameObject* d = world.CreateGameObject("D");
    d->AddComponent<OverloadedUpdate>();
    world.Frame(0.03f);  // one physics step
    // Each phase covers all the objects before the next one begins: Starts, then the physics step,
    // then updates, then late updates. B starts twice because both OnlyUpdate and NoFrameHooks
    // note a Start there; OnlyFixed and OverloadedUpdate have no Start to note.
    const std::vector<std::string> expected{
        "B:Start",  "B:Start",  "C:Start",  "B:FixedUpdate",  // one without hooks starts too
        "B:Update", "C:Update", "D:Update", "A:LateUpdate",  "C:LateUpdate",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, ComponentsSwitchedOnAndOffInAPhaseFollowTheUsualRules) {
    // Switches its targets when it updates: the later one off and the earlier one back on.
    class Switcher : public Behaviour {
    public:
        // Both pointers must be set before the first frame, because Update uses them without a
        // check.
        Component* later = nullptr;
        Component* earlier = nullptr;
        void Update() override {
            journal->push_back("switch");
            later->SetEnabled(false);
            earlier->SetEnabled(true);
        }
    };
    GameObject* a = world.CreateGameObject("E");
    auto* earlier = a->AddComponent<OnlyUpdate>();
    auto* late = a->AddComponent<OnlyLate>();
    // Gets the Start of the first object out of the way, so that it cannot appear in the log
    // compared below.
    world.Frame(1.0f / 60);
    earlier->SetEnabled(false);
    log.clear();
    auto* switcher = world.CreateGameObject("S")->AddComponent<Switcher>();
    GameObject* l = world.CreateGameObject("L");
    auto* later = l->AddComponent<OnlyUpdate>();
    // Set after the components exist but before the frame that first calls Update, which is early
    // enough since Switcher uses them only there.
    switcher->later = later;
    switcher->earlier = earlier;
    world.Frame(1.0f / 60);
    // The later one is off before its turn; the earlier one, back on after its turn, waits for
    // the next frame's update but still takes this frame's late update like any enabled one.
    EXPECT_EQ(log, (std::vector<std::string>{"L:Start", "switch", "E:LateUpdate"}));
    log.clear();
    later->SetEnabled(true);
    // Off and on again between frames must not leave the component listed twice: the log below
    // shows a single late update for it.
    late->SetEnabled(false);
    late->SetEnabled(true);
    world.Frame(1.0f / 60);
    // Back on: now after the switcher, which switches the later one off again before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"switch", "E:Update", "E:LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringAnUpdateStartsBeforeItsFirstHookTheNextFrame) {
    class Spawner : public Behaviour {
    public:
        void Update() override {
            // Without this guard every frame would add two more objects, and the second log would
            // hold new entries beside those of the first pair.
            if (spawned) return;
            spawned = true;
            world().CreateGameObject("New")->AddComponent<OnlyUpdate>();
            world().CreateGameObject("NewLate")->AddComponent<OnlyLate>();
            journal->push_back("spawned");
        }
        bool spawned = false;
    };
    world.CreateGameObject("S")->AddComponent<Spawner>();
    world.Frame(1.0f / 60);
    // Neither new component has run, not even the one with only a late update, although that phase
    // comes after the update that created it.
    EXPECT_EQ(log, (std::vector<std::string>{"spawned"}));
    log.clear();
    world.Frame(1.0f / 60);
    // OnlyLate has no Start of its own to note, so only its late update shows here.
    EXPECT_EQ(log, (std::vector<std::string>{"New:Start", "New:Update", "NewLate:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadAbsent) {
    GameObject* go = world.CreateGameObject("Doomed");
    // The raw pointer is wrapped in a Ref, which can be asked later whether its target still
    // exists; a plain pointer would be left dangling after the frame below.
    Ref<Probe> probe = go->AddComponent<Probe>();
    Ref<GameObject> ref = go;
    world.Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(probe);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(world.Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject* go = world.CreateGameObject("Later");
    Ref<GameObject> ref = go;
    world.Destroy(go, 1.0f);
    // 0.9 s is short of the 1 s delay and the next 0.2 s makes 1.1 s. The gap on both sides leaves
    // room for time passing in whole frames.
    world.Advance(0.9);
    EXPECT_TRUE(ref);
    world.Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildren) {
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C", &parent->transform());
    Ref<Probe> childProbe = child->AddComponent<Probe>();
    // Renamed after AddComponent, so the earlier hooks are noted as "probe" and the OnDestroy
    // searched for below as "child".
    childProbe->id = "child";
    world.Destroy(parent);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(childProbe);
    EXPECT_NE(std::find(log.begin(), log.end(), "child:OnDestroy"), log.end());
    // Only the parent was passed to Destroy, so a count of zero means the child went with it.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ReachingThroughAnAbsentRefFailsNamingTheType) {
    GameObject* go = world.CreateGameObject("Doomed");
    Ref<Probe> probe = go->AddComponent<Probe>();
    EXPECT_EQ((*probe).id, "probe");
    world.Destroy(go);
    world.Frame(1.0f / 60);
    ASSERT_FALSE(probe);
    EXPECT_EQ(probe.get(), nullptr);  // asking is still allowed
    // Covers both ways to be absent: a target that has been destroyed, and a Ref that was never
    // given one.
    for (const Ref<Probe>& absent : {probe, Ref<Probe>()}) {
        try {
            (void)absent->id;
            // Records the failure without leaving the test, so the other Ref and the check of the
            // * operator still run.
            ADD_FAILURE() << "no failure through an absent Ref";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("Probe"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("absent"), std::string::npos) << e.what();
        }
        EXPECT_THROW((void)*absent, std::logic_error);
    }
}

// A small family of component types for lookups by type, and an interface beside them.
class Hittable {
public:
    // Being virtual, it makes the interface polymorphic, which a dynamic_cast from it requires. It
    // also allows deletion through a pointer to the interface.
    virtual ~Hittable() = default;
};
class Part : public Behaviour {};
class Limb : public Part {};
// Is both a Limb and a Hittable, and the two bases lie at different places in the object, so a
// lookup by interface has to return an adjusted pointer.
class Hand : public Limb, public Hittable {};
class Foot : public Limb {};
// Shares the interface with Hand but not the Part family, so a lookup that mixed the two up would
// show.
class Badge : public Behaviour, public Hittable {};

TEST(ComponentLookupTest, AnObjectFindsItsComponentsByAnyTypeTheyAreAndOnlyThose) {
    World world;
    GameObject* hand = world.CreateGameObject("hand");
    GameObject* foot = world.CreateGameObject("foot");
    GameObject* badge = world.CreateGameObject("badge");
    GameObject* bare = world.CreateGameObject("bare");
    Hand* h = hand->AddComponent<Hand>();
    Foot* f = foot->AddComponent<Foot>();
    Badge* b = badge->AddComponent<Badge>();
    // Asked twice over, in mixed order: a remembered answer for one type must not leak into
    // another's.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(hand->GetComponent<Part>(), h);
        EXPECT_EQ(hand->GetComponent<Limb>(), h);
        EXPECT_EQ(hand->GetComponent<Hand>(), h);
        EXPECT_EQ(hand->GetComponent<Foot>(), nullptr);
        // The cast gives the address of the Hittable part of the object. A lookup that returned
        // the component's own address under this type would fail.
        EXPECT_EQ(hand->GetComponent<Hittable>(), static_cast<Hittable*>(h));
        EXPECT_EQ(foot->GetComponent<Limb>(), f);
        EXPECT_EQ(foot->GetComponent<Hand>(), nullptr);
        EXPECT_EQ(foot->GetComponent<Hittable>(), nullptr);
        EXPECT_EQ(badge->GetComponent<Part>(), nullptr);
        EXPECT_EQ(badge->GetComponent<Hittable>(), static_cast<Hittable*>(b));
        EXPECT_EQ(badge->GetComponent<Badge>(), b);
        EXPECT_EQ(bare->GetComponent<Part>(), nullptr);
        EXPECT_EQ(bare->GetComponent<Transform>(), &bare->transform());
        // The transform is itself a component and is found first, so asking for the plain base
        // type gives it and not the Hand.
        EXPECT_EQ(hand->GetComponent<Component>(), &hand->transform());
        // The whole-world search gives results in the order the objects were created, and leaves
        // out those of other types: foot is a Limb but not a Hittable.
        EXPECT_EQ(world.FindObjectsOfType<Limb>(), (std::vector<Limb*>{h, f}));
        EXPECT_EQ(world.FindObjectsOfType<Hittable>(), (std::vector<Hittable*>{h, b}));
    }
}

TEST(WorldTest, WorldsEndingOutOfCreationOrderLeaveTheNewestLiveOneCurrent) {
    // Each new World becomes the current one, so after these three lines it is the third.
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    auto third = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    second.reset();  // not current: nothing changes
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    third.reset();  // the world it was created after is gone: the first one takes over
    EXPECT_EQ(World::CurrentOrNull(), first.get());
    EXPECT_EQ(&World::Current(), first.get());
    first->CreateGameObject("StillUsable");
    EXPECT_NE(World::Current().Find("StillUsable"), nullptr);
    // Ending the oldest first, then the newest, leaves none.
    auto fourth = std::make_unique<World>();
    // Ends the older world while a newer one is current; this must not disturb the current one.
    first.reset();
    EXPECT_EQ(World::CurrentOrNull(), fourth.get());
    fourth.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
    // With no world left, Current throws, while CurrentOrNull above reports the same state as a
    // null pointer.
    EXPECT_THROW(World::Current(), std::logic_error);
}

TEST(TransformTest, ReparentKeepsOrResetsWorldPlacement) {
    World world;
    GameObject* parent = world.CreateGameObject("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    GameObject* a = world.CreateGameObject("A");
    a->transform().SetPosition({1, 2, 3});
    // With true the object stays where it is and its local position is worked out anew. The parent
    // is at (10,0,0) and turned 90°, so world (1,2,3) becomes local (-3,2,-9).
    a->transform().SetParent(&parent->transform(), true);
    const Vector3 kept = a->transform().position();
    EXPECT_NEAR(kept.x, 1, 1e-4);
    EXPECT_NEAR(kept.y, 2, 1e-4);
    EXPECT_NEAR(kept.z, 3, 1e-4);

    GameObject* b = world.CreateGameObject("B");
    b->transform().SetPosition({0, 0, 1});
    // With false the local values are kept as they are and the object moves in the world with its
    // new parent.
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_NEAR(b->transform().localPosition().z, 1, 1e-5);
    // Local (0,0,1) under a parent turned 90° about up lands at +x of the parent.
    EXPECT_NEAR(b->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(b->transform().position().z, 0, 1e-4);
}

// World poses are kept between questions: every change up the chain must still show at once.
TEST(TransformTest, WorldPoseFollowsEveryChangeUpTheChainAfterItWasAsked) {
    World world;
    Transform& top = world.CreateGameObject("Top")->transform();
    Transform& mid = world.CreateGameObject("Mid")->transform();
    Transform& leaf = world.CreateGameObject("Leaf")->transform();
    mid.SetParent(&top, false);
    leaf.SetParent(&mid, false);
    mid.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});
    leaf.SetLocalRotation(math::Euler(0, 30, 0));
    Transform& other = world.CreateGameObject("Other")->transform();
    other.SetPosition({5, 0, 0});
    other.SetRotation(math::Euler(90, 0, 0));
    // Scales here are uniform on purpose: uneven scaling above a turned child would skew the
    // matrix, and its columns would no longer match a plain direction and scale.
    other.SetLocalScale({2, 2, 2});

    // Compares the leaf's position, forward direction and scale with those read from its matrix.
    // Asking for them also makes the leaf work out its pose, so the next change has a kept answer
    // to make stale; each change must therefore be followed by a call.
    const auto expectMatchesMatrix = [&](const char* step) {
        const Matrix4 m = leaf.localToWorldMatrix();  // worked out afresh up the chain
        const Vector3 p = leaf.position();
        // Column 3 of the matrix holds the translation, column 2 the forward axis and column 0 the
        // right axis.
        EXPECT_NEAR(p.x, m[3][0], 1e-4f) << step;
        EXPECT_NEAR(p.y, m[3][1], 1e-4f) << step;
        EXPECT_NEAR(p.z, m[3][2], 1e-4f) << step;
        const Vector3 fwd = leaf.forward();
        // The column carries the scale too, so it is brought to length 1 before being compared
        // with a direction.
        const Vector3 col = glm::normalize(Vector3(m[2]));
        EXPECT_NEAR(glm::dot(fwd, col), 1, 1e-4f) << step;
        EXPECT_NEAR(leaf.lossyScale().x, glm::length(Vector3(m[0])), 1e-4f) << step;
    };
    expectMatchesMatrix("built");
    top.SetPosition({3, 0, 0});
    expectMatchesMatrix("top moved");
    top.SetRotation(math::Euler(0, 90, 0));
    expectMatchesMatrix("top turned");
    top.SetLocalScale({3, 3, 3});
    expectMatchesMatrix("top scaled");
    // Sets the middle of the chain in world terms, where the next step does it in local terms;
    // both must reach the leaf below.
    mid.SetPositionAndRotation({1, 1, 1}, math::Euler(0, 0, 45));
    expectMatchesMatrix("mid placed");
    mid.SetLocalPositionAndRotation({0, 2, -1}, math::Euler(20, 0, 0));
    expectMatchesMatrix("mid placed locally");
    // From here the leaf must follow the turned and doubled other, and nothing may remain of the
    // pose under top.
    mid.SetParent(&other, false);
    expectMatchesMatrix("mid moved to another parent");
    leaf.SetParent(nullptr, true);
    expectMatchesMatrix("leaf on its own");
    // Without a parent, local and world position are the same.
    EXPECT_NEAR(leaf.position().x, leaf.localPosition().x, 1e-6f);
}

// Angles are in degrees. All three are well away from 90°, near which one rotation can be written
// as several sets of angles and the round trip would not be comparable.
TEST(TransformTest, EulerRoundTrip) {
    const Vector3 e(30, 45, 10);
    const Vector3 back = math::EulerAngles(math::Euler(e));
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 10, 1e-3);
}

// ------------------------------------------------------------ templates and queries

class Spawned : public Behaviour {
public:
    int power = 0;
    // Starts at -1 so that an Awake that never ran can be told from one that ran too early and saw
    // the default power of 0.
    int powerSeenInAwake = -1;
    void Awake() override { powerSeenInAwake = power; }
};

TEST(TemplateTest, InstantiateBuildsTemplateAndAwakeSeesBuilderFields) {
    Prefabs::Register("Test/Spawned", [](GameObject& root) {
        root.SetTag("Player");
        auto* s = root.AddComponent<Spawned>();
        // Set after AddComponent, yet Awake must see 7. That works only if Awake is held back
        // until the builder has finished, unlike a component added to a live object.
        s->power = 7;
        GameObject* child = root.world().CreateGameObject("Hand", &root.transform());
        child->AddComponent<Spawned>()->power = 3;
        root.transform().SetPosition({1, 0, 0});
    });
    World world;
    GameObject* a = world.Instantiate("Test/Spawned");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Spawned>()->powerSeenInAwake, 7);
    EXPECT_EQ(a->transform().position().x, 1);
    // The search includes the object it starts from, so the root's component and the hand's make
    // two.
    EXPECT_EQ(a->GetComponentsInChildren<Spawned>().size(), 2u);
    // The upward search also begins at the object itself: the hand finds its own component before
    // the root's.
    EXPECT_EQ(a->transform().Find("Hand")->gameObject().GetComponentInParent<Spawned>(),
              a->transform().Find("Hand")->gameObject().GetComponent<Spawned>());
    GameObject* b = world.Instantiate("Test/Spawned", {5, 0, 0}, math::Identity());
    // The position given to Instantiate wins over the (1,0,0) set by the builder.
    EXPECT_EQ(b->transform().position().x, 5);
    // Instantiates from a live object instead of a registered name; the power and the tag must
    // come along, as the next two checks show.
    GameObject* c = world.Instantiate(*a, {2, 0, 0}, math::Identity());
    EXPECT_EQ(c->GetComponent<Spawned>()->power, 7);
    EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 3u);
    EXPECT_THROW(world.Instantiate("Test/Missing"), std::runtime_error);
}

TEST(SceneTest, LoadAtEndOfFrameKeepsSurvivors) {
    // The number is a second way to ask for a scene: the first is loaded below by name, the second
    // as 91.
    SceneManager::Register("TestSceneA", 90, [](World& w) { w.CreateGameObject("FromA"); });
    SceneManager::Register("TestSceneB", 91, [](World& w) { w.CreateGameObject("FromB"); });
    World world;
    world.LoadSceneNow("TestSceneA");
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(*keeper);
    // Held through a Ref so that it can be asked about after the scene that owns the object is
    // gone.
    Ref<GameObject> fromA = world.Find("FromA");
    world.LoadScene(91);
    EXPECT_TRUE(fromA);  // nothing happens before the frame ends
    world.Frame(1.0f / 60);
    EXPECT_FALSE(fromA);
    EXPECT_NE(world.Find("FromB"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.activeScene()->name, "TestSceneB");
    // An unknown name fails in the call itself and does not wait for the end of the frame.
    EXPECT_THROW(world.LoadScene("NoSuchScene"), std::runtime_error);
}

// ------------------------------------------------------------ operations by name

class Operator : public Behaviour {
public:
    std::vector<std::string> calls;
    void Plain() { calls.push_back("Plain"); }
    void WithInt(int v) { calls.push_back("Int " + std::to_string(v)); }
    void WithFloat(float v) { calls.push_back("Float " + std::to_string(v)); }
    void WithString(std::string s) { calls.push_back("String " + s); }
};
ENGINE_CALLABLE(Operator, Plain);
ENGINE_CALLABLE(Operator, WithInt);
ENGINE_CALLABLE(Operator, WithFloat);
ENGINE_CALLABLE(Operator, WithString);

TEST(CallablesTest, CallsByNameWithEachArgumentKind) {
    World world;
    auto* op = world.CreateGameObject("Op")->AddComponent<Operator>();
    struct Case {
        const char* name;
        const char* text;
        // False for text that does not fit the operation's argument; such a row ends after the
        // parse.
        bool parses;
        std::string expected;
    };
    const Case cases[] = {
        {"Plain", "", true, "Plain"},
        {"WithInt", "42", true, "Int 42"},
        {"WithFloat", "2.5", true, "Float 2.500000"},
        {"WithString", "hi", true, "String hi"},
        {"WithInt", "4x", false, ""},
        {"WithFloat", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + c.text + ")");
        op->calls.clear();
        // Takes the object as well as the name, since the operations on offer depend on its class.
        const CallableEntry* entry = Callables::Find(*op, c.name);
        ASSERT_NE(entry, nullptr);
        // The entry's kind decides how the text is read. The whole text must fit: "4x" is refused
        // for an int, not read as 4.
        auto arg = Callables::Parse(entry->kind, c.text);
        ASSERT_EQ(arg.has_value(), c.parses);
        if (!arg) continue;
        EXPECT_TRUE(Callables::Call(*op, c.name, *arg));
        ASSERT_EQ(op->calls.size(), 1u);
        EXPECT_EQ(op->calls[0], c.expected);
    }
    EXPECT_EQ(Callables::Find(*op, "NoSuchOperation"), nullptr);
    // An unknown operation gives false here and null from Find, without throwing.
    EXPECT_FALSE(Callables::Call(*op, "NoSuchOperation", CallArg{}));
    // Another class does not answer to Operator's names.
    auto* other = world.CreateGameObject("Other")->AddComponent<Spawned>();
    EXPECT_FALSE(Callables::Call(*other, "Plain", CallArg{}));
}

TEST(RandomTest, RangesFollowTheRules) {
    // A fixed seed makes the draws, and so the result of this test, the same on every run.
    engine::Random::InitState(99);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 3000; ++i) {
        // The upper end is left out for integers: 0 to 3 gives 0, 1 or 2, and the counts below
        // check that each of them turns up.
        const int v = engine::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<size_t>(v)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // An empty range gives its lower end.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        // For floats the upper end is allowed, unlike the integer form.
        const float f = engine::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // The small margin allows for rounding in the length of a point close to the surface.
        ASSERT_LE(glm::length(engine::Random::insideUnitSphere()), 1.0f + 1e-6f);
        // 0 must never succeed and 100 must never fail, so both edges are tried on every pass.
        ASSERT_FALSE(engine::Random::Chance(0));
        ASSERT_TRUE(engine::Random::Chance(100));
    }
    // Seeding again with the same number must repeat the draw; a range of a million makes a match
    // by chance unlikely.
    engine::Random::InitState(7);
    const int a = engine::Random::Range(0, 1000000);
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), a);
}

}  // namespace
