/*
 * Exercises the base fighter Controller inside a simulated world: a fighter is built from the test
 * template, its methods are called directly, and simulated time is advanced so that physics,
 * routines and delayed calls can act before the results are read. The fixture supplies an untagged
 * floor, and a test that wants a landing to eliminate a launched fighter tags that floor "Ground"
 * itself. The elimination test also loads a match, registers its fighters with the GameManager and
 * reads the outcome back from the LeaderBoard. Where a delay matters, time is usually advanced to
 * just before and just after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/dev/TestFighterTemplate.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// A fighter kind whose dead watch polls its health, as the player's and the bots' do.
class WatchedFighter : public Controller {
protected:
    // Polls every half second, so a death through lost health is reported up to 0.5 s after isDead
    // is set. It ends after one report, and keeps waiting while there is no health system.
    Routine _Dead() override {
        while (true) {
            co_await WaitForSeconds(0.5);
            if (healthSystem && healthSystem->isDead) {
                Dead();
                co_return;
            }
        }
    }
};

// Fixture holding the world, the current floor and helpers that build fighters and matches. Tests
// change the floor's tag through the floor pointer, so it must point at the floor the fighters
// stand on.
class FighterTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        floor = world->CreateGameObject("Floor");
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. Fighters spawned at
        // y = 0.7 therefore start at their standing height.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    }
    Controller* Fighter(const Vector3& at, const std::string& name = "Rex") {
        GameObject* g = world->Instantiate(content::kTestFighterPath, at, math::Identity());
        g->name = name;
        return g->GetComponent<Controller>();
    }
    void StartMatch() {
        // The preference has to be set before the scene loads, so that whatever reads it during
        // loading sees the value.
        Prefs::Instance().SetInt("TutorialLevel", 1);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance);
        // Made after the load and stored in the same pointer, so paths that tag the floor reach
        // this one and not the floor from SetUp.
        floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    }
    // Counts entries by name, duplicates included, which is how a fighter reported twice shows up
    // as 2. Without a leader board the answer is 0.
    int RecordsOf(const std::string& name) const {
        int n = 0;
        if (LeaderBoard::instance)
            for (const auto& r : LeaderBoard::instance->playersDataArray) n += r.playerName == name ? 1 : 0;
        return n;
    }
    GameObject* floor = nullptr;
};

TEST_F(FighterTest, CreationFindsBodyColliderAudioAndHighlight) {
    Controller* c = Fighter({0, 0.7f, 0});
    EXPECT_EQ(c->rigidBody.get(), c->GetComponent<Rigidbody>());
    EXPECT_EQ(c->bodyCollider.get(), static_cast<Collider*>(c->GetComponent<CapsuleCollider>()));
    EXPECT_EQ(c->controllerAudio.get(), c->GetComponent<audio::AudioSource>());
    EXPECT_EQ(c->highlightEffect.get(), c->GetComponent<render::HighlightEffect>());
    world->Advance(0.1);
    EXPECT_EQ(c->rotation, c->neckTransform->localRotation());  // cached before the first frame
    // A bare fighter (no parts at all) is created without complaint.
    GameObject* bare = world->CreateGameObject("Bare");
    auto* b = bare->AddComponent<Controller>();
    world->Advance(0.1);
    EXPECT_FALSE(b->rigidBody);
    // These calls run on a controller with no rigid body, health system or neck. Most have no
    // result to compare, so getting through them is the check; only Dead() has its flag tested.
    b->GetHurt(10);
    b->PunchFromGroundHit(0, 10);
    b->CheckCrownScenerio();
    b->CrownObjectEnabler(true);
    b->NeckRotation(1);
    b->Dead();
    EXPECT_TRUE(b->isAlreadyLeaderBoardListUpdated);  // also without a match driver
}

// Runs several ways to be eliminated, most of them reporting the same fighter more than once, and
// demands one leader board record for each. A path gets the victim after it has joined the match
// and may use floor and world freely.
TEST_F(FighterTest, DeadIsReportedOnceAlongEveryPath) {
    struct Path {
        const char* name;
        std::function<void(Controller&)> run;
    };
    const std::vector<Path> paths = {
        {"death zone, twice",
         [this](Controller& c) {
             c.Dead();
             c.Dead();
         }},
        {"health used up outside the circle, then the death zone",
         [this](Controller& c) {
             // The watch has to be running while the zone takes the health away, since its polling
             // is what reports this death. The explicit Dead() afterwards then acts as the second
             // report.
             c.StartDeadRoutine();
             c.healthSystem->DealDamageWithZone();
             world->Advance(11);
             ASSERT_TRUE(c.healthSystem->isDead);
             c.Dead();
         }},
        {"landing after a ground punch, then again",
         [this](Controller& c) {
             floor->SetTag("Ground");
             c.PunchFromGroundHit(0, 60);
             world->Advance(4);
             // Lifting the fighter by 2 and letting it drop gives a second landing on tagged
             // ground, which must not add another record.
             c.transform().SetPosition(c.transform().position() + Vector3(0, 2, 0));
             world->Advance(3);
         }},
        {"thrown by a bot, landing on the ground afterwards",
         [this](Controller& c) {
             floor->SetTag("Ground");
             c.Dead();
             // Marks the fighter as launched after it was already reported. Without the flag a
             // landing on "Ground" eliminates nobody, and the path would not test a repeated
             // report.
             c.collideWithProp = true;
             c.transform().SetPosition(c.transform().position() + Vector3(0, 2, 0));
             world->Advance(2);
         }},
        {"thrown by the player, then the death zone",
         [this](Controller& c) {
             GameManager::instance->UpdateInSessionPlayers(&c);
             // The game manager has been told directly, so the flag is set by hand to match.
             // Dead() must respect it and leave the count at 1.
             c.isAlreadyLeaderBoardListUpdated = true;
             c.Dead();
         }},
    };
    for (const auto& p : paths) {
        // A new match for each path, because an exact count of 1 only works if no "Victim" from
        // the previous path is still listed.
        StartMatch();
        GameObject* g = world->Instantiate(content::kTestFighterPath, {0, 0.7f, 0}, math::Identity());
        g->name = "Victim";
        // Swap in the watched kind so the dead watch behaves as the real kinds' does.
        Controller* base = g->GetComponent<Controller>();
        auto* c = g->AddComponent<WatchedFighter>();
        // The added controller lacks the references assigned in the template, so they are copied
        // across while the old controller still exists. It is destroyed before time advances,
        // leaving one controller to act on the fighter.
        c->ragdollPlayer = base->ragdollPlayer;
        c->healthSystem = base->healthSystem;
        c->neckTransform = base->neckTransform;
        c->collisionVFX = base->collisionVFX;
        c->meshSprites = base->meshSprites;
        Destroy(base);
        world->Advance(0.5);
        GameManager::instance->InSessionPlayersFunc(c);
        // Two more fighters keep the match going, so no final ranking records anyone else.
        GameManager::instance->InSessionPlayersFunc(Fighter({5, 0.7f, 0}, "Bystander"));
        GameManager::instance->InSessionPlayersFunc(Fighter({-5, 0.7f, 0}, "Bystander"));
        p.run(*c);
        // The flag alone cannot reveal a double report, so the records are counted too. The
        // different name for the bystanders keeps their entries apart from the victim's.
        EXPECT_TRUE(c->isAlreadyLeaderBoardListUpdated) << p.name;
        EXPECT_EQ(RecordsOf("Victim"), 1) << p.name;
        EXPECT_EQ(RecordsOf("Bystander"), 0) << p.name;
    }
}

// Probabilities 0 and 100 make the random choice certain: 0 must give the 4 degree tilt and 100
// the 15 degree one. Ten punches per case guard against a result that was right by luck.
TEST_F(FighterTest, GroundPunchDirectionFollowsTheOutsideProbability) {
    struct Case {
        int probability;
        float degrees;
    };
    for (const Case k : {Case{0, 4}, Case{100, 15}}) {
        Controller* c = Fighter({0, 0.7f, 0});
        c->outsideThrowProbability = k.probability;
        world->Advance(0.5);
        for (int i = 0; i < 10; ++i) {
            // Clearing the velocity makes the reading below the work of this punch alone: an
            // impulse of 20 gives a speed of 20 / mass. It is read before any frame runs, so
            // gravity has not changed it.
            c->rigidBody->SetVelocity({0, 0, 0});
            c->PunchFromGroundHit(90, 20);
            const Vector3 v = c->rigidBody->velocity();
            EXPECT_NEAR(math::Magnitude(v), 20 / c->rigidBody->mass(), 1e-3f);
            const Vector3 d = math::Normalized(v);
            EXPECT_NEAR(d.x, 0, 1e-4f);
            // The angle is measured from straight up, leaning towards negative z for a first
            // argument of 90. At 4 degrees the direction is about (0, 0.998, -0.070), at 15
            // degrees about (0, 0.966, -0.259).
            EXPECT_NEAR(d.y, std::cos(k.degrees * math::Deg2Rad), 1e-4f) << k.probability;
            EXPECT_NEAR(d.z, -std::sin(k.degrees * math::Deg2Rad), 1e-4f) << k.probability;
        }
        EXPECT_TRUE(c->collideWithProp);
        EXPECT_FALSE(c->bodyCollider->enabled());
        EXPECT_FALSE(c->bodyCollider->material());
        EXPECT_TRUE(c->flyParticleEffect->activeSelf());
        world->Advance(1.05);
        EXPECT_TRUE(c->bodyCollider->enabled());  // switched on again after a second
        // Removed before the next case spawns its fighter at the same spot, where the two would
        // otherwise collide.
        Destroy(&c->gameObject());
        world->Advance(0.1);
    }
}

TEST_F(FighterTest, LaunchedFighterSurvivesUntaggedGroundAndDiesOnGround) {
    Controller* c = Fighter({0, 0.7f, 0});
    c->myPlayerType = PlayerType::Player;  // the player's neck goes off on landing
    world->Advance(0.5);
    // Forces the small 4 degree tilt, so the flight is nearly vertical and comes down on the
    // floor.
    c->outsideThrowProbability = 0;
    c->PunchFromGroundHit(0, 60);
    world->Advance(0.5);
    EXPECT_GT(c->transform().position().y, 2.0f);  // really in the air
    world->Advance(4);
    EXPECT_NEAR(c->transform().position().y, 0.7f, 0.1f);  // landed on the untagged floor
    EXPECT_FALSE(c->isAlreadyLeaderBoardListUpdated);
    // The launch is still pending after an untagged landing. That is why the drop below counts as
    // a landing from a launch without a second punch.
    EXPECT_TRUE(c->collideWithProp);
    EXPECT_TRUE(c->neckTransform->gameObject().activeSelf());

    floor->SetTag("Ground");
    c->transform().SetPosition({0, 2.5f, 0});
    world->Advance(2);
    EXPECT_TRUE(c->isAlreadyLeaderBoardListUpdated);
    EXPECT_FALSE(c->neckTransform->gameObject().activeSelf());  // the landing switched the neck off
    // The splash is left where it landed, at the fixed height.
    GameObject* splash = world->Find("Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->transform().position().y, 0.32f);
    EXPECT_NEAR(splash->transform().position().x, c->transform().position().x, 0.2f);
}

// Counterpart of the launch test: the fighter falls from y = 2 onto tagged ground, but with no
// launch before it the landing must not count.
TEST_F(FighterTest, FighterOnGroundIsNotEliminatedWithoutALaunch) {
    floor->SetTag("Ground");
    Controller* c = Fighter({0, 2, 0});
    world->Advance(2);
    EXPECT_FALSE(c->isAlreadyLeaderBoardListUpdated);
}

TEST_F(FighterTest, BouncerImpulseThrowsTheFighterBack) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.5);
    // A kinematic body would not respond to the impulse applied further down, so RollBackBouncer
    // has to clear this state first.
    c->rigidBody->SetKinematic(true);
    const size_t before = world->ObjectCount();
    const Vector3 point{0, 0.7f, -0.4f}, bouncer{0, 0.7f, -1.0f};
    c->RollBackBouncer(point, bouncer, 20);
    EXPECT_FALSE(c->rigidBody->isKinematic());
    EXPECT_GT(world->ObjectCount(), before);  // one collision effect
    // The kinds add the push itself: 2 x force along the bounce direction, 0.45 of it up.
    const Vector3 d = math::Normalized(point - bouncer);
    const float f = 2 * 20;
    // Here point - bouncer is (0, 0, 0.6), which normalises to (0, 0, 1). With f = 40 the impulse
    // becomes (0, 18, 40): mostly away from the bouncer, with some lift.
    c->rigidBody->AddForce({f * d.x, 0.45f * f, f * d.z}, ForceMode::Impulse);
    float highest = 0;
    // Covers 1.5 seconds frame by frame, because the top of the arc would be missed by looking
    // only at the final position.
    for (int i = 0; i < 90; ++i) {
        world->Frame(1.0f / 60);
        highest = std::max(highest, c->transform().position().y);
    }
    EXPECT_GT(c->transform().position().z, 2.0f);
    EXPECT_GT(highest, 0.9f);  // off its feet (standing height 0.7)
}

// Checks that the grabbed fighter's kind, not the holder's, selects the hold point, and that the
// held fighter then follows the holder's movement.
TEST_F(FighterTest, GrabbedFighterHangsFromTheHoldPointForItsKindAndTravels) {
    struct Case {
        CharacterType kind;
        const char* holdPoint;
    };
    for (const Case k :
         {Case{CharacterType::Dino, "DinoGrabbedPos"}, Case{CharacterType::Panda, "PandaGrabbedPos"},
          Case{CharacterType::Penguin, "PenguinGrabbedPos"}}) {
        Controller* holder = Fighter({0, 0.7f, 0}, "Holder");
        Controller* held = Fighter({3, 0.7f, 0}, "Held");
        held->characterType = k.kind;
        world->Advance(0.5);
        // Kinematic, so that gravity and contacts do not pull the held fighter away from the hold
        // point.
        held->rigidBody->SetKinematic(true);
        holder->PlayerGrabbingPositions(held);
        Transform* hold = holder->transform().Find(k.holdPoint);
        ASSERT_EQ(held->transform().parent(), hold);
        EXPECT_EQ(held->transform().localPosition(), Vector3(0));
        const Vector3 start = held->transform().position();
        for (int i = 0; i < 60; ++i) {
            // Sets the sideways speed again each frame so friction cannot slow the holder, and
            // keeps the vertical speed so gravity still acts. One second at 3 units per second is
            // about 3 units of travel; the check asks for more than 2.
            holder->rigidBody->SetVelocity({3, holder->rigidBody->velocity().y, 0});
            world->Frame(1.0f / 60);
        }
        EXPECT_GT(held->transform().position().x - start.x, 2.0f);
        EXPECT_NEAR(math::Distance(held->transform().position(), hold->position()), 0, 1e-3f);
        // One frame at this speed covers 0.05, so the 0.1 tolerance lets the physics body trail
        // the transform by a frame.
        EXPECT_NEAR(math::Distance(held->rigidBody->position(), hold->position()), 0, 0.1f);
        EXPECT_NEAR(holder->transform().position().y, 0.7f, 0.1f);  // the load did not knock it over
        Destroy(&holder->gameObject());
        Destroy(&held->gameObject());
        world->Advance(0.1);
    }
}

TEST_F(FighterTest, RodHitSwitchesTheColliderOffForOneAndAHalfSecondsAndHurts) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.5);
    c->rigidBody->SetKinematic(true);
    // The first argument is null here, so the hit has to take effect without it.
    c->RodOnHit(nullptr, {1, 0, 0});
    EXPECT_FALSE(c->rigidBody->isKinematic());
    EXPECT_FALSE(c->bodyCollider->enabled());
    EXPECT_TRUE(c->flyParticleEffect->activeSelf());
    EXPECT_FLOAT_EQ(c->healthSystem->currentHealth, 0);
    EXPECT_TRUE(c->healthSystem->isNeutral);
    // 1.4 s and then 1.6 s in total lie either side of the 1.5 s delay, so switching on too early
    // fails as well as too late.
    world->Advance(1.4);
    EXPECT_FALSE(c->bodyCollider->enabled());
    world->Advance(0.2);
    EXPECT_TRUE(c->bodyCollider->enabled());
}

TEST_F(FighterTest, HighlightAndCrownLooks) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.2);
    auto& h = *c->highlightEffect;
    struct Look {
        float outline, glow;
        int downsampling;
        float inner, overlay;
    };
    auto expectLook = [&](const Look& l, const char* what) {
        EXPECT_FLOAT_EQ(h.outline, l.outline) << what;
        EXPECT_FLOAT_EQ(h.glow, l.glow) << what;
        EXPECT_EQ(h.outlineDownsampling, l.downsampling) << what;
        EXPECT_FLOAT_EQ(h.innerGlow, l.inner) << what;
        EXPECT_FLOAT_EQ(h.overlay, l.overlay) << what;
    };
    EXPECT_FALSE(h.highlighted);
    // The kill count is set by hand, since CheckCrownScenerio is called here without any real
    // kill.
    c->noOfKills = 1;
    c->CheckCrownScenerio();
    EXPECT_TRUE(h.highlighted);
    EXPECT_TRUE(c->highlighterPaticle->activeSelf());
    expectLook({0.7f, 0.6f, 1, 0.5f, 0.842f}, "low highlight");
    c->CrownObjectEnabler(false);  // taking the crown away still sets the strong look
    expectLook({1, 1, 2, 0.93f, 0.842f}, "crown, off");
    // Goes back to the low look first, so the strong values checked next must come from the call
    // with true and not be left over.
    c->LowHighlightedEffect();
    c->CrownObjectEnabler(true);
    expectLook({1, 1, 2, 0.93f, 0.842f}, "crown, on");
    // The kill follow-up is reachable by name, as its delayed call uses it.
    c->LowHighlightedEffect();
    // Switched off so that seeing it active again proves the delayed call ran. The checks at 0.9 s
    // and 1.1 s surround the 1 s delay.
    c->highlighterPaticle->SetActive(false);
    c->Invoke("CheckCrownScenerio", 1);
    world->Advance(0.9);
    EXPECT_FALSE(c->highlighterPaticle->activeSelf());
    world->Advance(0.2);
    EXPECT_TRUE(c->highlighterPaticle->activeSelf());
}

TEST_F(FighterTest, ColourFlashLastsAQuarterSecond) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.2);
    auto* mesh = c->playerMesh[0].get();
    // Fatal if the mesh does not start with the default material, as the return to it at the end
    // would then prove nothing.
    ASSERT_EQ(mesh->material, c->defaultMat);
    c->ChangePlayerColor();
    EXPECT_EQ(mesh->material, c->colorToChange);
    // The checks fall at 0.2 s and 0.3 s after the change, on either side of the quarter second.
    world->Advance(0.2);
    EXPECT_EQ(mesh->material, c->colorToChange);
    world->Advance(0.1);
    EXPECT_EQ(mesh->material, c->defaultMat);
}

TEST_F(FighterTest, NeckToggleForThePlayerRestoresTheCachedPose) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.2);
    Transform* neck = c->neckTransform.get();
    const Vector3 pos = neck->localPosition();
    // Moves and turns the neck away from its cached pose, so that restoring it makes a visible
    // difference.
    neck->SetLocalPosition({0.3f, 0.3f, 0.3f});
    neck->SetLocalEulerAngles({0, 40, 0});
    // A bot without a head-turning component leaves the neck alone.
    c->NeckRotation(1);
    EXPECT_TRUE(neck->gameObject().activeSelf());
    // The same call now has to act: for the player, 1 hides the neck and puts its pose back, and 0
    // shows it again.
    c->myPlayerType = PlayerType::Player;
    c->NeckRotation(1);
    EXPECT_FALSE(neck->gameObject().activeSelf());
    EXPECT_EQ(neck->localPosition(), pos);
    EXPECT_NEAR(math::Angle(neck->localRotation(), c->rotation), 0, 1e-3f);
    c->NeckRotation(0);
    EXPECT_TRUE(neck->gameObject().activeSelf());
    // Without a neck object nothing happens.
    c->neckTransform = nullptr;
    c->NeckRotation(1);
}

// Follows WeaponColliderActive from the bare-handed volume to the bat's own. Which one it drives
// depends on isMeleeWeaponEquipped and on the references weaponCollider collects from the weapon
// object.
TEST_F(FighterTest, AttackVolumeFollowsTheWeaponInHand) {
    Controller* c = Fighter({0, 0.7f, 0});
    world->Advance(0.2);
    EXPECT_FALSE(c->NormalAttackCollider->enabled());
    c->WeaponColliderActive(true);
    EXPECT_TRUE(c->NormalAttackCollider->enabled());
    c->WeaponColliderActive(false);
    EXPECT_FALSE(c->NormalAttackCollider->enabled());

    GameObject* bat = world->CreateGameObject("Bat", &c->transform());
    auto* batVolume = bat->AddComponent<BoxCollider>();
    batVolume->SetTrigger(true);
    auto* batHit = bat->AddComponent<AttackHandler>();
    GameObject* trail = world->CreateGameObject("Trail", &bat->transform());
    trail->SetActive(false);
    batHit->trailEffect = trail;
    c->ToggleWeaponTrailEffect(1);  // no weapon yet: nothing
    EXPECT_FALSE(trail->activeSelf());
    c->weaponCollider(bat);
    // weaponCollider only needs to supply the collider and the attack handler for the checks
    // below; the equipped flag is set separately by the test.
    c->isMeleeWeaponEquipped = true;
    EXPECT_EQ(c->MeleeWeaponCollider.get(), batVolume);
    EXPECT_EQ(c->meleeWeapon.get(), batHit);
    // The bat's volume has not been switched off until now, so finding it disabled shows that the
    // call reached the weapon.
    c->WeaponColliderActive(false);
    EXPECT_FALSE(batVolume->enabled());
    EXPECT_FALSE(c->NormalAttackCollider->enabled());
    c->ToggleWeaponTrailEffect(1);
    EXPECT_TRUE(trail->activeSelf());
    // The argument is a code, not a truth value: 1 shows the trail and 2 hides it, although both
    // are non-zero.
    c->ToggleWeaponTrailEffect(2);
    EXPECT_FALSE(trail->activeSelf());
}

TEST_F(FighterTest, SharkMouthTakesTheFighter) {
    Controller* c = Fighter({0, 0.7f, 0});
    GameObject* mouth = world->CreateGameObject("Mouth");
    mouth->transform().SetPosition({4, 1, 4});
    mouth->transform().SetLocalScale({2, 2, 2});
    world->Advance(0.2);
    EXPECT_FALSE(c->SharkHasToSpawn());
    // Kinematic beforehand, so that falling does not disturb the exact positions compared below.
    c->rigidBody->SetKinematic(true);
    c->SharkElimination(&mouth->transform());
    EXPECT_EQ(c->transform().parent(), &mouth->transform());
    EXPECT_EQ(c->transform().localPosition(), Vector3(0));
    // The local scale must be 1 even though the mouth is scaled by 2, so the fighter takes on its
    // new parent's scale.
    EXPECT_EQ(c->transform().localScale(), Vector3(1));
    mouth->transform().Translate({0, -3, 0});
    world->Advance(0.2);
    // The mouth drops from y = 1 by 3 to y = -2, and the fighter at its origin has to arrive at
    // the same height.
    EXPECT_NEAR(c->transform().position().y, -2, 1e-4f);
}

}  // namespace
