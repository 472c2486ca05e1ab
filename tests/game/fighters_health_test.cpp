/*
 * Exercises a fighter's health over time on a simulated engine clock: damage, the pause before
 * regeneration, revival, zone damage and death. The fixture builds a floor and one fighter for
 * each test, and the tests then strike through the fighter or drive its health component directly.
 * Time moves only when a test advances the world, so most tests record a start time and sample
 * health just before and just after an expected change.
 */
#include <gtest/gtest.h>

#include "content/dev/TestFighterTemplate.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HealthSystem.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Gives each test a fresh fighter at full health, standing on a floor and already past its
// start-up, so the tests can measure from the moment of the first blow.
class HealthTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* f = world->CreateGameObject("Floor");
        // The box is 1 high and centred on its object, so lowering it by half puts the walking
        // surface at y = 0.
        f->transform().SetPosition({0, -0.5f, 0});
        f->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        GameObject* g = world->Instantiate(content::kTestFighterPath, {0, 0.7f, 0}, math::Identity());
        g->name = "Rex";
        fighter = g->GetComponent<Controller>();
        health = g->GetComponent<HealthSystem>();
        world->Advance(1.5);  // past Start, and past the first second of game time
    }
    // Runs frames until `t` seconds after `t0` on the engine clock.
    void RunUntil(double t0, double t) { world->Advance(t0 + t - world->time()); }

    Controller* fighter = nullptr;
    HealthSystem* health = nullptr;
};

TEST_F(HealthTest, StartShowsNameFullHealthAndAFullBar) {
    EXPECT_EQ(health->playerName->text(), "Rex");
    EXPECT_EQ(health->playerName->color, fighter->nameColour);
    EXPECT_FLOAT_EQ(health->currentHealth, 100);
    EXPECT_FLOAT_EQ(health->healthBar->fillAmount, 1);
    EXPECT_EQ(health->healthBar->color, health->healthBarGradient.Evaluate(1));
    fighter->GetHurt(25);
    EXPECT_FLOAT_EQ(health->healthBar->fillAmount, 0.75f);
    EXPECT_EQ(health->healthBar->color, health->healthBarGradient.Evaluate(0.75f));
}

// The knock-down timeline of a blow that empties health, on the engine clock.
TEST_F(HealthTest, KnockDownTimelineRegeneratesToReviveAtAboutNine) {
    const double t0 = world->time();
    fighter->GetHurt(100);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_TRUE(health->isNeutral);
    EXPECT_TRUE(fighter->isHealthNuetralized());
    EXPECT_TRUE(health->IsInvoking("RegenerateHealth"));

    // The pause lasts 3 s, so a sample at 2.95 must still read zero.
    RunUntil(t0, 2.95);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);  // still in the first pause
    RunUntil(t0, 3.5);
    EXPECT_NEAR(health->currentHealth, 5, 0.5f);  // 10 per second from t = 3
    // Sampled just before the restart at t = 4: 0.98 s of regeneration at 10 per second gives
    // about 9.8. The value is kept as the base for the checks after the second pause.
    RunUntil(t0, 3.98);
    const float atFour = health->currentHealth;
    EXPECT_NEAR(atFour, 10, 0.5f);
    RunUntil(t0, 6.95);
    EXPECT_NEAR(health->currentHealth, atFour, 0.2f);  // the restart at t = 4 paused it again
    EXPECT_TRUE(health->isNeutral);
    // The second pause runs from 4 to 7, so one second of regeneration has been added by now:
    // about 10 + 10 = 20.
    RunUntil(t0, 8.0);
    EXPECT_NEAR(health->currentHealth, atFour + 10, 0.5f);
    // These two samples bracket the revive mark of 30, which is reached at about t = 9: roughly
    // 28.5 here and 31.5 at 9.15.
    RunUntil(t0, 8.85);
    EXPECT_TRUE(health->isNeutral);
    EXPECT_LT(health->currentHealth, 30);
    RunUntil(t0, 9.15);
    EXPECT_GE(health->currentHealth, 30);
    EXPECT_FALSE(health->isNeutral);  // revived
    // It goes on to full and stops there.
    RunUntil(t0, 20);
    EXPECT_FLOAT_EQ(health->currentHealth, 100);
    EXPECT_FALSE(health->isRegenerating());
    EXPECT_FLOAT_EQ(health->healthBar->fillAmount, 1);
}

TEST_F(HealthTest, EveryBlowRestartsThePauseEvenOfZeroDamage) {
    fighter->GetHurt(50);
    const double t0 = world->time();
    RunUntil(t0, 2.5);
    fighter->GetHurt(0);
    // The second blow at 2.5 moves the end of the pause from 3 to 5.5. Without that, health would
    // already have climbed to about 74 here.
    RunUntil(t0, 5.4);
    EXPECT_FLOAT_EQ(health->currentHealth, 50);  // 2.9 s since the second blow
    RunUntil(t0, 6.5);
    EXPECT_NEAR(health->currentHealth, 60, 0.5f);
}

TEST_F(HealthTest, DizzyEffectStartsOnlyBelowTheLimit) {
    struct Case {
        float before;
        int damage;
        bool dizzy;
    };
    // The limit is 30 and is exclusive: 100 - 70 leaves exactly 30 and shows nothing, while 99.9 -
    // 70 leaves 29.9 and does. No time passes between cases, so regeneration cannot disturb the
    // values.
    for (const Case c :
         {Case{100, 70, false}, Case{99.9f, 70, true}, Case{100, 69, false}, Case{40, 20, true}}) {
        fighter->dizzyEffectVfx->SetActive(false);
        health->currentHealth = c.before;
        fighter->GetHurt(c.damage);
        EXPECT_EQ(fighter->dizzyEffectVfx->activeSelf(), c.dizzy) << c.before << " - " << c.damage;
        EXPECT_TRUE(fighter->hitEffectVfx->activeSelf());
    }
}

TEST_F(HealthTest, ZoneDamageTicksTenEverySecondFromTheFirstFrameOutside) {
    health->DealDamageWithZone();
    const double t0 = world->time();
    EXPECT_FLOAT_EQ(health->currentHealth, 90);  // the first tick is immediate
    RunUntil(t0, 0.9);
    EXPECT_FLOAT_EQ(health->currentHealth, 90);
    RunUntil(t0, 1.1);
    EXPECT_FLOAT_EQ(health->currentHealth, 80);
    // Ticks have landed at 0, 1, 2 and 3 s, so 100 - 4 * 10 = 60.
    RunUntil(t0, 3.1);
    EXPECT_FLOAT_EQ(health->currentHealth, 60);
    health->StopsDealDamageWithZone();
    RunUntil(t0, 6);
    EXPECT_FLOAT_EQ(health->currentHealth, 60);
    // Leaving again within a second of the last tick waits for the rest of that second.
    health->DealDamageWithZone();
    // The last tick was about 3 s ago, so this one is immediate again. The stop and start that
    // follow happen at the same instant and add no tick.
    EXPECT_FLOAT_EQ(health->currentHealth, 50);
    health->StopsDealDamageWithZone();
    health->DealDamageWithZone();
    EXPECT_FLOAT_EQ(health->currentHealth, 50);
    const double t1 = world->time();
    RunUntil(t1, 1.1);
    EXPECT_FLOAT_EQ(health->currentHealth, 40);
}

TEST_F(HealthTest, ZoneDamageToZeroIsDeathAndNothingChangesHealthAfterwards) {
    health->currentHealth = 15;
    health->DealDamageWithZone();
    // The first tick leaves 5, and the second, a second later, would go to -5 but stops at zero.
    RunUntil(world->time(), 1.1);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_TRUE(health->isNeutral);
    EXPECT_TRUE(health->isDead);
    RunUntil(world->time(), 10);  // the scheduled restart comes and goes
    health->TakeDamage(5);
    health->RegenerateHealth();
    // Long enough for a 3 s pause and 2 s of regeneration, so a dead fighter that still healed
    // would show about 20 here.
    RunUntil(world->time(), 5);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_FLOAT_EQ(health->healthBar->fillAmount, 0);
}

TEST_F(HealthTest, StopHealthSystemRoutinesCancelsTheScheduledRestart) {
    fighter->GetHurt(100);
    health->DealDamageWithZone();
    ASSERT_TRUE(health->IsInvoking("RegenerateHealth"));
    health->StopHealthSystemRoutines();
    EXPECT_FALSE(health->IsInvoking("RegenerateHealth"));
    EXPECT_FALSE(health->isRegenerating());
    EXPECT_FALSE(health->isTakingZoneDamage());
    // Goes beyond the revival at about 9 s, so a restart that had survived the stop would show up
    // as health above zero.
    RunUntil(world->time(), 12);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_TRUE(health->isNeutral);
}

TEST_F(HealthTest, RegenerateHealthOnAnInactiveFighterDoesNothing) {
    fighter->GetHurt(40);
    fighter->gameObject().SetActive(false);
    health->RegenerateHealth();
    EXPECT_FALSE(health->isRegenerating());
    fighter->gameObject().SetActive(true);
    // If the regeneration begun by the blow had resumed on reactivation, 5 s would have brought
    // health to about 80.
    RunUntil(world->time(), 5);
    EXPECT_FLOAT_EQ(health->currentHealth, 60);
    // Stopping what is not running leaves health alone.
    health->StopRegenrateHealth();
    health->StopsDealDamageWithZone();
    EXPECT_FLOAT_EQ(health->currentHealth, 60);
}

TEST_F(HealthTest, HealthStaysWithinZeroAndMax) {
    health->TakeDamage(500);
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    health->TakeDamage(10);  // damage while neutralised neutralises again
    EXPECT_FLOAT_EQ(health->currentHealth, 0);
    EXPECT_TRUE(health->isNeutral);
    health->RegenerateHealth();
    float highest = 0;
    // Twenty seconds of frames outlast the pause and the ten seconds a full refill takes. Checking
    // each frame catches a brief overshoot that a check at the end would miss.
    for (int i = 0; i < 60 * 20; ++i) {
        world->Frame(1.0f / 60);
        highest = std::max(highest, health->currentHealth);
        ASSERT_LE(health->healthBar->fillAmount, 1.0f);
    }
    EXPECT_FLOAT_EQ(highest, 100);
    // Reaching exactly the revive mark clears the neutral flag (quarter-second frames: exact sums).
    health->currentHealth = 29;
    health->isNeutral = true;
    health->regenAmount = 0.5f;  // 1 per second
    health->RegenerateHealth();
    // Each frame adds 0.25, which a float holds exactly, so four frames go from 29 to 30 without
    // rounding. Landing exactly on 30 shows that the mark itself counts as revived, and the flag
    // must hold on each step below it.
    while (health->currentHealth < 30) {
        ASSERT_TRUE(health->isNeutral);
        world->Frame(0.25f);
    }
    EXPECT_FLOAT_EQ(health->currentHealth, 30);
    EXPECT_EQ(health->currentHealth, 30.0f);
    EXPECT_FALSE(health->isNeutral);
}

}  // namespace
