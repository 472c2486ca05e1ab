// The arena hazards on real physics: each trap's launch is measured from the fighter's body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "content/arenas/TrapTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "game/fighters/InteractableTags.h"
#include "game/hazards/DeathZone.h"
#include "game/hazards/PunchingFromGround.h"
#include "game/hazards/PunchingFromGroundHandler.h"
#include "game/hazards/SharkInteractionTrigger.h"
#include "game/hazards/SharkSpawner.h"
#include "game/hazards/Spinner.h"
#include "game/hazards/WaterMaterialMover.h"
#include "game/hazards/ZoneDamageController.h"
#include "support/GameFixture.h"
#include "support/TrapTestFighter.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::MakeFloor;
using testing_support::MakeTrapTestFighter;
using testing_support::TrapTestFighter;

// Keeps the set-up that the trap, zone, shark and water tests share. A test places a trap and a
// fighter, then either jumps the world forward to a moment or samples it frame by frame through
// Run when a short peak matters.
class HazardTest : public testing_support::GameFixture {
protected:
    // Made on first use, so a test without traps gets no such object. The pointer belongs to the
    // current world and must not be used once a test has put another world in its place.
    GameObject* Traps() {
        if (!trapsRoot) trapsRoot = world->CreateGameObject("Traps");
        return trapsRoot;
    }
    // Runs `seconds` frame by frame, calling `each` after every frame.
    template <class F>
    void Run(double seconds, F each) {
        // Frames are counted at 60 to the second, so 1.5 s gives 90. Rounding keeps a product that
        // lands a hair under a whole number from losing its last frame.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            world->AdvanceFrames(1);
            // The callback sees the state after the step, so the state before the first frame is
            // never sampled. Whatever `each` captures has to outlive the whole run.
            each();
        }
    }
    GameObject* trapsRoot = nullptr;
};

Vector3 Velocity(TrapTestFighter* f) {
    return f->rigidBody->velocity();
}

// ------------------------------------------------------------------ ground punchers

TEST_F(HazardTest, GroundPuncherLaunchesTheFighterStandingOnIt) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::GroundPunchers;
    setup.points = {{0, 0, 0}};
    setup.springForce = 40;
    content::BuildTrap(*Traps(), setup);
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 0});
    world->Advance(3.0);  // 0.2 s to gather the punchers, then the 3 s activation delay
    // Half a metre a second rather than zero leaves room for the small motion of a body settling
    // on the floor.
    EXPECT_LT(glm::length(Velocity(bot)), 0.5f) << "standing still before the glove fires";
    EXPECT_EQ(bot->punches, 0);
    // The peak is kept because gravity eats the launch speed frame by frame; a single reading at
    // the end of the second could even find the fighter falling.
    float maxUp = 0;
    Run(1.0, [&] { maxUp = std::max(maxUp, Velocity(bot).y); });
    EXPECT_GE(bot->punches, 1);
    // 40 of impulse on a body of 4: about 10 m/s up.
    EXPECT_GT(maxUp, 7.0f);
    EXPECT_TRUE(bot->collideWithProp);
}

// Follows the handler's springTraps list, which gains an entry for each puncher fired and starts
// over with the next sweep. No fighter is needed, as only the order and spacing of the firings
// matter.
TEST_F(HazardTest, PunchersFireOneAtATimeEachOncePerSweepOneClipApart) {
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::GroundPunchers;
    setup.points = {{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}};
    setup.activationDelay = 1;
    GameObject* set = content::BuildTrap(*Traps(), setup);
    auto* handler = set->GetComponent<PunchingFromGroundHandler>();
    ASSERT_NE(handler, nullptr);
    std::vector<PunchingFromGround*> fired;
    std::vector<double> times;
    // Cursor into springTraps: the entries below it are already recorded. With three punchers it
    // climbs to 3, and when the list is next seen with one entry it drops to 0, so that entry is
    // read as a new firing.
    size_t seen = 0;
    Run(9.0, [&] {
        if (handler->springTraps.size() < seen) seen = 0;  // a new sweep began
        // Takes every entry added since the last frame, so two firings within one frame would both
        // be recorded, with the same time, and then fail the spacing check.
        while (handler->springTraps.size() > seen) {
            fired.push_back(handler->springTraps[seen++].get());
            times.push_back(world->time());
        }
    });
    // Six firings are two sweeps of three. This has to be an ASSERT, since the lines below index
    // the first six entries.
    ASSERT_GE(fired.size(), 6u);
    const float clip = fired[0]->animLength;
    EXPECT_GT(clip, 0.5f);
    // Three different pointers among three firings mean that no puncher repeats and none is left
    // out. The order within a sweep is left open, so the two sweeps may differ.
    EXPECT_EQ(std::set<PunchingFromGround*>(fired.begin(), fired.begin() + 3).size(), 3u);
    EXPECT_EQ(std::set<PunchingFromGround*>(fired.begin() + 3, fired.begin() + 6).size(), 3u);
    // The pair at i = 3 spans the two sweeps, so the gap between sweeps must be one clip as well.
    // The 0.05 s of tolerance is three frames.
    for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(times[i] - times[i - 1], clip, 0.05) << "firing " << i;
}

// ------------------------------------------------------------------ spring trap

TEST_F(HazardTest, SpringTrapLaunchesAFighterThatTouchesIt) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::SpringTrap;
    setup.springForce = 40;
    content::BuildTrap(*Traps(), setup);
    // Starts 2 above the ground and falls, so the touch comes from landing and not from
    // overlapping the trap when it is built.
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 2.0f, 0});
    float maxUp = 0;
    Run(1.5, [&] { maxUp = std::max(maxUp, Velocity(bot).y); });
    EXPECT_GE(bot->punches, 1);
    EXPECT_GT(maxUp, 6.0f);
}

// ------------------------------------------------------------------ bouncer

TEST_F(HazardTest, BouncerThrowsBackAFighterRunningIntoIt) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::Bouncer;
    setup.radius = 1;
    setup.bounceForce = 12;
    content::BuildTrap(*Traps(), setup);
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {-3, 0, 0});
    world->AdvanceFrames(2);
    // A single push and not a held speed: from x = -3 it carries the fighter along +x into the
    // bouncer, and nothing drives it on after the contact.
    bot->rigidBody->SetVelocity({5, 0, 0});
    // Starting from 0 means that the run-up at +5 leaves no trace in minX; only motion back along
    // -x can lower it.
    float minX = 0, maxUp = 0;
    Run(1.0, [&] {
        minX = std::min(minX, Velocity(bot).x);
        maxUp = std::max(maxUp, Velocity(bot).y);
    });
    EXPECT_EQ(bot->bounces, 1);
    // 2 x 12 back along the contact, 0.45 x 24 up, on a body of 4.
    EXPECT_LT(minX, -4.0f);
    // The upward part is 0.45 x 24 = 10.8 of impulse, which on a body of 4 gives 2.7 m/s. The
    // lower bound leaves room for what gravity and the contact take.
    EXPECT_GT(maxUp, 1.5f);
}

TEST_F(HazardTest, BouncerIgnoresAnUntaggedBodyButStillWobbles) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::Bouncer;
    GameObject* bouncer = content::BuildTrap(*Traps(), setup);
    TrapTestFighter* crate = MakeTrapTestFighter(*world, {-3, 0, 0}, "Untagged");
    world->AdvanceFrames(2);
    crate->rigidBody->SetVelocity({5, 0, 0});
    bool wobbled = false;
    // The Animator is enabled only while the wobble lasts, so the flag latches: one enabled frame
    // is enough, whatever the later frames show.
    Run(0.8, [&] { wobbled = wobbled || bouncer->GetComponent<engine::anim::Animator>()->enabled(); });
    EXPECT_EQ(crate->bounces, 0);
    EXPECT_TRUE(wobbled);
    // The wobble was seen within the first 0.8 s, so if it lasts 1 s it is over by 1.8 s at the
    // latest; this brings the clock to 2.0 s.
    world->Advance(1.2);
    EXPECT_FALSE(bouncer->GetComponent<engine::anim::Animator>()->enabled()) << "the wobble stops after 1 s";
}

// ------------------------------------------------------------------ spinner

TEST_F(HazardTest, SpinnerTurnsAFullCircleIn7Point2SecondsAt50) {
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::Spinner;
    setup.spinSpeed = 50;
    GameObject* spinner = content::BuildTrap(*Traps(), setup);
    // 50 degrees a second for 1.8 s is 90 degrees; the 5.4 s below make it 7.2 s and 360 degrees.
    world->Advance(1.8);
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 90, 1.5);
    world->Advance(5.4);
    const float y = spinner->transform().eulerAngles().y;
    // A full turn may read as 359.5 or as 0.5. Taking the smaller of y and 360 - y folds both to
    // 0.5, so the wrap does not upset the comparison.
    EXPECT_NEAR(std::min(y, 360 - y), 0, 1.5);
}

TEST_F(HazardTest, SpinnerKnocksAwayTheFighterItSweeps) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::Spinner;
    setup.length = 6;
    setup.spinSpeed = 90;
    content::BuildTrap(*Traps(), setup);
    // A quarter turn ahead of the bar, within its reach.
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, -2.2f});
    float best = 0;
    Run(2.0, [&] {
        const Vector3 v = Velocity(bot);
        const Vector3 p = bot->transform().position();
        // Speed along the line from the origin through the fighter: velocity dotted with the
        // horizontal position, divided by its length. At p = (0, 0, -2.2) and v = (0, 0, -3) it is
        // 6.6 / 2.2 = 3. The floor of 0.01 avoids dividing by zero at the centre.
        const float outward = (v.x * p.x + v.z * p.z) / std::max(0.01f, std::hypot(p.x, p.z));
        best = std::max(best, outward);
    });
    EXPECT_GE(bot->rodHits, 1);
    EXPECT_GT(best, 2.5f) << "flung away from the spinner";
}

// ------------------------------------------------------------------ puncher roller

TEST_F(HazardTest, PuncherRollerArmPunchesAFighterInFrontOfIt) {
    MakeFloor(*world);
    content::TrapPlacement setup;
    setup.kind = content::TrapKind::PuncherRoller;
    setup.arms = 1;
    content::BuildTrap(*Traps(), setup);
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 2.9f});
    // Stops just short of the 2 s wait, so a punch that came early would already show in the
    // bounce count.
    world->Advance(1.9);
    EXPECT_EQ(bot->bounces, 0) << "the driver waits 2 s";
    float maxZ = 0;
    Run(1.0, [&] { maxZ = std::max(maxZ, Velocity(bot).z); });
    EXPECT_GE(bot->bounces, 1);
    EXPECT_GT(maxZ, 3.0f);
}

// ------------------------------------------------------------------ zone and death zone

class ZoneTest : public HazardTest {
protected:
    // Builds a damage circle whose waits and step the test picks. The collider has radius 1, so
    // the object's scale is the circle's radius: Zone(12, ...) reaches a fighter at 9 and no
    // longer does at scale 7. The fields are set while the construction scope is open, before the
    // test advances the world.
    ZoneDamageController* Zone(float scale, float first, float between, float step) {
        engine::World::ConstructionScope scope(*world);
        GameObject* o = world->CreateGameObject("DamageZone");
        o->transform().SetLocalScale(Vector3(scale));
        auto* volume = o->AddComponent<engine::SphereCollider>();
        volume->SetRadius(1);
        volume->SetTrigger(true);
        auto* z = o->AddComponent<ZoneDamageController>();
        z->tagToInteractWith = InteractableTags::Named("Fighters");
        z->timeAfterCircleStartShrinking = first;
        z->timeBetweenEachShrink = between;
        z->zoneShrinkAmount = step;
        return z;
    }
};

// The limit is tested before a step and does not clamp it. Steps of 3 go 20, 17, 14, 11, 8 and
// stop on 8; steps of 5 find 10 still above 8 and go on to 5.
TEST_F(ZoneTest, CircleShrinksByItsStepUntilEightOrLess) {
    struct Case {
        float step;
        std::vector<float> sizes;
    };
    for (const Case& c : {Case{3, {20, 17, 14, 11, 8, 8, 8}}, Case{5, {20, 15, 10, 5, 5, 5, 5}}}) {
        SCOPED_TRACE(c.step);
        // Each case gets a fresh world, so the circle of the case before is neither running nor
        // found.
        world = std::make_unique<engine::World>();
        ZoneDamageController* z = Zone(20, 2, 1, c.step);
        // The steps fall on 3 s, 4 s and so on, so readings from 2.5 s onwards lie midway between
        // them and a frame more or less changes nothing.
        world->Advance(2.5);  // the first step comes after the first wait and one interval
        std::vector<float> seen;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            seen.push_back(z->zoneScale);
            world->Advance(1.0);
        }
        EXPECT_EQ(seen, c.sizes);
        EXPECT_FLOAT_EQ(z->transform().localScale().z, c.sizes.back());
    }
}

// The final circle holds a while and then closes on, step by step at the same pace, until nobody
// is safe: held for good, it let a match that nothing else ended go on without end (a bot floored
// for good by a trap inside it where nobody could pick it up).
TEST_F(ZoneTest, TheFinalCircleHoldsAWhileThenClosesAndNobodyIsSafe) {
    ZoneDamageController* z = Zone(20, 2, 1, 3);
    z->finalCircleHold = 5;
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 0});
    // There is no floor here, so with gravity on the fighter would drop out of the sphere and be
    // outside for the wrong reason.
    bot->rigidBody->SetUseGravity(false);
    // The four steps from 20 to 8 come at 3, 4, 5 and 6 s, so this is half a second into the hold,
    // and the next check at 11.5 s still finds 8.
    world->Advance(6.5);
    EXPECT_FLOAT_EQ(z->zoneScale, 8) << "the final circle";
    world->Advance(5.0);
    EXPECT_FLOAT_EQ(z->zoneScale, 8) << "held";
    EXPECT_FALSE(z->closed);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        world->Advance(1.0);
        seen.push_back(z->zoneScale);
    }
    // From 2 a full step would give -1; the size stops at 1 instead and stays there.
    EXPECT_EQ(seen, (std::vector<float>{5, 2, 1, 1})) << "on by the step, down to the closed size";
    EXPECT_FLOAT_EQ(z->transform().localScale().z, 1);
    EXPECT_TRUE(z->closed);
    world->Advance(1.0);
    // The fighter is at the middle of a circle of size 1, so distance alone would call it inside;
    // being out here follows from the circle having closed.
    EXPECT_TRUE(bot->isOutFromZone) << "standing at the very centre";
    EXPECT_TRUE(bot->healthSystem->isTakingZoneDamage());
    const float health = bot->healthSystem->currentHealth;
    world->Advance(2.0);
    EXPECT_LT(bot->healthSystem->currentHealth, health);
}

// The level's set-up switches the environments off and its own one on again, which stops the
// routines of everything in them: the circle of an arena switched off and on never shrank, and
// nobody outside it was ever found.
TEST_F(ZoneTest, ACircleSwitchedOffAndOnAgainStillShrinksAndWatches) {
    ZoneDamageController* z = Zone(12, 1, 1, 5);
    // One frame lets the zone's routines get going, so that switching it off has something to
    // stop.
    world->AdvanceFrames(1);
    z->gameObject().SetActive(false);
    z->gameObject().SetActive(true);
    // At 14 the fighter is beyond the circle from the start, so its flag tests the watch and not
    // the shrinking.
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {14, 0, 0});
    bot->rigidBody->SetUseGravity(false);
    world->Advance(2.5);
    EXPECT_FLOAT_EQ(z->zoneScale, 7);
    EXPECT_TRUE(bot->isOutFromZone) << "found outside by the watch";
}

TEST_F(ZoneTest, OutsideTheCircleTenHealthASecondInsideItStops) {
    // Waits of 1000 s keep the circle at 5 for the whole test, so only the fighter's own move
    // takes it across the edge.
    Zone(5, 1000, 1000, 1);
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 0});
    bot->rigidBody->SetUseGravity(false);
    world->Advance(2.0);
    EXPECT_FALSE(bot->isOutFromZone);
    bot->transform().SetPosition({9, 0.7f, 0});
    world->AdvanceFrames(3);
    EXPECT_TRUE(bot->isOutFromZone);
    EXPECT_FLOAT_EQ(bot->healthSystem->currentHealth, 90) << "the first step comes at once";
    world->Advance(1.0);
    EXPECT_FLOAT_EQ(bot->healthSystem->currentHealth, 80);
    world->Advance(1.0);
    EXPECT_FLOAT_EQ(bot->healthSystem->currentHealth, 70);
    bot->transform().SetPosition({0, 0.7f, 0});
    world->AdvanceFrames(3);
    EXPECT_FALSE(bot->isOutFromZone);
    // Read after the frames in which the zone notices the return, so a step of damage falling in
    // them is not held against it. The check below is "at least", which allows for health coming
    // back.
    const float back = bot->healthSystem->currentHealth;
    world->Advance(2.5);
    EXPECT_GE(bot->healthSystem->currentHealth, back) << "no more zone damage once back inside";
}

TEST_F(ZoneTest, ShrinkingPastAFighterPutsItOutside) {
    Zone(12, 1, 1, 5);
    // 9 lies inside the circle of 12 and outside that of 7. The fighter never moves; the edge
    // passes over it at 2 s, between the two checks.
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {9, 0, 0});
    bot->rigidBody->SetUseGravity(false);
    world->Advance(1.5);
    EXPECT_FALSE(bot->isOutFromZone);
    world->Advance(1.0);  // 12 -> 7
    EXPECT_FLOAT_EQ(world->FindObjectOfType<ZoneDamageController>()->zoneScale, 7);
    EXPECT_TRUE(bot->isOutFromZone);
    EXPECT_TRUE(bot->healthSystem->isTakingZoneDamage());
}

TEST_F(ZoneTest, DeathZoneEliminatesAtOnceWhateverTheHealth) {
    GameObject* death = world->CreateGameObject("DeathZone");
    death->transform().SetPosition({0, -6, 0});
    auto* volume = death->AddComponent<engine::BoxCollider>();
    volume->SetSize({40, 2, 40});
    volume->SetTrigger(true);
    death->AddComponent<DeathZone>()->interactableTags = InteractableTags::Named("Fighters");
    // No floor is made, so the fighter falls from 0 towards the box, which is 2 high around -6 and
    // so begins at -5.
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {0, 0, 0});
    world->Advance(0.5);
    EXPECT_FALSE(bot->isAlreadyLeaderBoardListUpdated);
    bool reportedAtFullHealth = false;
    Run(1.5, [&] {
        // Both conditions must hold in the same frame: the elimination has to be recorded while
        // health is still full, which shows that it does not come through damage.
        if (bot->isAlreadyLeaderBoardListUpdated && bot->healthSystem->currentHealth == 100)
            reportedAtFullHealth = true;
    });
    EXPECT_TRUE(reportedAtFullHealth);
}

// ------------------------------------------------------------------ shark

class SharkTest : public HazardTest {
protected:
    // The water is a trigger box 1 high around -1.9, from -2.4 to -1.4, so the fighters dropped
    // from a height of 2 fall into it.
    void SetUp() override {
        HazardTest::SetUp();
        GameObject* water = world->CreateGameObject("SharkSpawner");
        water->transform().SetPosition({0, -1.9f, 0});
        auto* volume = water->AddComponent<engine::BoxCollider>();
        volume->SetSize({60, 1, 60});
        volume->SetTrigger(true);
        water->AddComponent<SharkSpawner>()->interactableTags = InteractableTags::Named("Fighters");
    }
    // Sharks are told apart by the template they were made from, and only among the root objects;
    // one placed under a parent would not be counted.
    std::vector<GameObject*> Sharks() {
        std::vector<GameObject*> out;
        for (GameObject* o : world->RootObjects())
            if (o->templatePath() == SharkSpawner::sharkPath) out.push_back(o);
        return out;
    }
};

TEST_F(SharkTest, ThrownOutFighterFallingInIsTakenByASharkAndGoneTwoSecondsLater) {
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {5, 2, 4});
    bot->eliminated = true;
    // The Ref turns false when the fighter is destroyed, whereas `bot` would dangle, so after the
    // last wait only the Ref may be asked.
    engine::Ref<TrapTestFighter> ref(bot);
    GameObject* shark = nullptr;
    Run(2.0, [&] {
        if (!shark && !Sharks().empty()) shark = Sharks()[0];
    });
    ASSERT_NE(shark, nullptr);
    const Vector3 at = shark->transform().position();
    // The shark comes up where the fighter fell in, at its x of 5 and z of 4, but at a height of
    // its own.
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, -0.5f);
    EXPECT_NEAR(at.z, 4, 1e-4);
    const float yaw = shark->transform().eulerAngles().y;
    // The shark may face either way along x, so both yaws pass.
    EXPECT_TRUE(std::abs(yaw - 90) < 0.5f || std::abs(yaw - 270) < 0.5f) << yaw;
    ASSERT_TRUE(ref);
    EXPECT_NE(bot->transform().parent(), nullptr) << "carried in the shark's mouth";
    EXPECT_EQ(bot->transform().parent()->gameObject().name, "PlayerInMouth");
    world->Advance(2.1);
    EXPECT_FALSE(ref) << "the shark is gone with the fighter in its mouth";
    EXPECT_TRUE(Sharks().empty() || Sharks().size() < 2);
}

// A fighter has several colliders (its body, its reach, its senses): all of them falling in
// call one shark, which takes it away for good; no second shark takes it from the first's mouth.
TEST_F(SharkTest, AFighterWithSeveralCollidersBringsOneSharkAndLeavesWithIt) {
    TrapTestFighter* bot = MakeTrapTestFighter(*world, {5, 2, 4});
    for (float r : {0.4f, 0.6f}) {
        auto* sense = bot->gameObject().AddComponent<engine::SphereCollider>();
        sense->SetRadius(r);
        sense->SetTrigger(true);
    }
    bot->eliminated = true;
    engine::Ref<TrapTestFighter> ref(bot);
    size_t most = 0;
    // The highest count over all frames, so a second shark that came and left again before the end
    // would still show.
    Run(2.0, [&] { most = std::max(most, Sharks().size()); });
    EXPECT_EQ(most, 1u);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(bot->inSharksMouth);
    world->Advance(2.1);
    EXPECT_FALSE(ref) << "the shark is gone with the fighter in its mouth";
    world->Advance(3);
    EXPECT_TRUE(Sharks().empty());
}

TEST_F(SharkTest, FighterStillInTheMatchBringsNoShark) {
    MakeTrapTestFighter(*world, {5, 2, 4});
    world->Advance(2.0);
    EXPECT_TRUE(Sharks().empty());
}

// ------------------------------------------------------------------ water

TEST_F(HazardTest, WaterFlowsOneTextureWidthASecondAndResetsWhenSwitchedOff) {
    auto water = std::make_shared<engine::render::Material>();
    GameObject* sea = world->CreateGameObject("Water");
    sea->AddComponent<WaterMaterialMover>()->waterMat = water;
    world->Advance(2.0);
    // At one unit a second the offset is 2 after 2 s; the tolerance covers about three frames.
    EXPECT_NEAR(water->GetTextureOffset("_MainTex").x, 2.0f, 0.051f);
    EXPECT_FLOAT_EQ(water->GetTextureOffset("_MainTex").y, 0);
    sea->SetActive(false);
    // The test shares the material with the mover, so it can still read it after the switch-off
    // and see that the scroll is not left behind in it.
    EXPECT_FLOAT_EQ(water->GetTextureOffset("_MainTex").x, 0);
}

}  // namespace
