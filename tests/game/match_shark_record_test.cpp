/*
 * Drops fighters over shark water and follows how their way out is recorded in the driver's match
 * record, the report's leaderboard and the "match" transcript. A shark replaces the death zone as
 * the cause for a fighter nobody threw, but leaves a throw and its thrower as they were. The two
 * tests differ in order: in one the fighter is reported out before the shark takes it, in the
 * other after. Record entries are read by index, so the order in which fighters join matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_support.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/fighters/InteractableTags.h"
#include "game/hazards/DeathZone.h"
#include "game/hazards/SharkSpawner.h"
#include "game/match/MatchReport.h"
#include "support/TrapTestFighter.h"

namespace {

using engine::GameObject;
using testing_support::MakeTrapTestFighter;
using testing_support::TrapTestFighter;

// Shark water off the bots' arena; fighters dropped over it fall in.
class SharkRecordTest : public testing_support::BotMatch {
protected:
    void SetUp() override {
        BotMatch::SetUp();
        GameObject* water = world->CreateGameObject("SharkSpawner");
        // With a 20 by 20 box centred here, the water covers 50 to 70 in x and z. The drops at x
        // 55, 60 and 65 fall inside, and the fighters near the origin stay well clear.
        water->transform().SetPosition({60, -1.9f, 60});
        auto* volume = water->AddComponent<engine::BoxCollider>();
        volume->SetSize({20, 1, 20});
        volume->SetTrigger(true);
        water->AddComponent<SharkSpawner>()->interactableTags = InteractableTags::Named("Fighters");
        // The sink is global and captures this fixture, so it has to be removed in TearDown before
        // the fixture goes.
        engine::Transcript::SetSink([this](std::string_view ch, std::string_view what) {
            if (ch == "match") lines.emplace_back(what);
        });
    }
    void TearDown() override {
        engine::Transcript::SetSink(nullptr);
        BotMatch::TearDown();
    }
    // Joining the session adds the fighter to the match record in call order: with Brawler and
    // Other first, Faller is entry 2 and Tossed entry 3.
    TrapTestFighter* Fighter(const std::string& name, engine::Vector3 feet) {
        TrapTestFighter* f = MakeTrapTestFighter(*world, feet);
        f->gameObject().name = name;
        driver->InSessionPlayersFunc(f);
        return f;
    }
    // Reported out the way `cause` says, then dropped over the water.
    void PutOut(TrapTestFighter* f, EliminationCause cause, const std::string& by, float x) {
        // Cause and thrower must be set before Dead(), since that call makes the report from them.
        f->eliminationCause = cause;
        f->eliminatedBy = by;
        f->Dead();
        f->eliminated = true;
        f->transform().SetPosition({x, 1.5f, 60});
    }
    // Gives null for a name not on the leaderboard, so the tests assert the result before reading
    // through it.
    const FighterOutcome* Outcome(const std::string& name) {
        for (const FighterOutcome& o : MatchReport::current().leaderboard)
            if (o.name == name) return &o;
        return nullptr;
    }
    std::vector<std::string> lines;
};

TEST_F(SharkRecordTest, TheSharkIsTheWayOutOfAFighterNobodyThrewAndAThrowStaysAThrow) {
    Fighter("Brawler", {0, 0, 0});
    Fighter("Other", {3, 0, 0});
    TrapTestFighter* faller = Fighter("Faller", {-3, 0, 0});
    TrapTestFighter* tossed = Fighter("Tossed", {-6, 0, 0});
    PutOut(faller, EliminationCause::DeathZone, "", 55);
    PutOut(tossed, EliminationCause::ThrownOut, "Brawler", 65);
    ASSERT_EQ(driver->matchRecord.size(), 4u);
    EXPECT_EQ(driver->matchRecord[2].cause, EliminationCause::DeathZone);

    // A shark's catch is seen by the fighter gaining a parent. Both must be caught before the
    // records are compared, or an unchanged cause would prove nothing.
    ASSERT_TRUE(RunUntil(3, [&] { return faller->transform().parent() && tossed->transform().parent(); }))
        << "both taken into a shark's mouth";
    EXPECT_EQ(driver->matchRecord[2].cause, EliminationCause::Shark);
    EXPECT_EQ(driver->matchRecord[2].by, "");
    EXPECT_EQ(driver->matchRecord[3].cause, EliminationCause::ThrownOut);
    EXPECT_EQ(driver->matchRecord[3].by, "Brawler");
    ASSERT_TRUE(Outcome("Faller") && Outcome("Tossed"));
    EXPECT_EQ(Outcome("Faller")->out, "shark");
    EXPECT_FALSE(Outcome("Faller")->by.has_value());
    EXPECT_EQ(Outcome("Tossed")->out, "thrown");
    EXPECT_EQ(Outcome("Tossed")->by, "Brawler");
    // Out once each; the shark adds its own line for the one it took.
    int outs = 0, sharks = 0;
    // Each comparison adds 0 or 1, so the sums are numbers of matching lines.
    for (const std::string& l : lines) {
        outs += l.find(" out: ") != std::string::npos;
        sharks += l.find(" Faller taken by the shark") != std::string::npos;
    }
    EXPECT_EQ(outs, 2);
    EXPECT_EQ(sharks, 1);
    // Four joined and two went out. The shark's catch must not take the same fighter off the count
    // a second time.
    EXPECT_EQ(driver->inSessionNoOfPlayer, 2);
}

// A fighter the shark takes before anything reported it out is reported "shark" when it is.
TEST_F(SharkRecordTest, AFighterTakenBeforeItsReportIsReportedTakenByTheShark) {
    Fighter("Brawler", {0, 0, 0});
    Fighter("Other", {3, 0, 0});
    TrapTestFighter* faller = Fighter("Faller", {-3, 0, 0});
    // Marked as eliminated without calling Dead(), so nothing has been reported when the shark
    // arrives.
    faller->eliminated = true;
    faller->transform().SetPosition({60, 1.5f, 60});
    ASSERT_TRUE(RunUntil(3, [&] { return faller->transform().parent() != nullptr; }));
    EXPECT_EQ(faller->eliminationCause, EliminationCause::Shark);
    // The report comes now and picks up the cause the shark left on the fighter.
    faller->Dead();
    EXPECT_EQ(driver->matchRecord[2].cause, EliminationCause::Shark);
    ASSERT_TRUE(Outcome("Faller"));
    EXPECT_EQ(Outcome("Faller")->out, "shark");
}

}  // namespace
