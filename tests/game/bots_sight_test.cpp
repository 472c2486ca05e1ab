#include <gtest/gtest.h>

#include "bots_support.h"
#include "engine/core/GameObject.h"
#include "engine/nav/OffMeshLink.h"
#include "game/bots/AiBotsManager.h"
#include "game/match/EnvironmentManager.h"

using namespace testing_support;
using engine::Vector3;

namespace {

// ------------------------------------------------------------------ sight

class BotSightTest : public BotMatch {
protected:
    // A bot that stands and looks: searching, its eyes open, no brain to walk it away.
    AnimalAiController* Watcher(Vector3 at) {
        AnimalAiController* bot = Bot("Watcher", at);
        world->AdvanceFrames(1);
        bot->ApplyState(CharacterStates::Searching, false);
        bot->lineOfSight->EnableLineOfSight();
        return bot;
    }
};

// Sight is a straight line on the ground plan. From (-2, 1) to (-3, 8) it crosses z 5 at x -2.57,
// inside the wall's span; to (1.5, 7) it crosses at x 0.33, just past the wall's end. Both targets
// are about 7 m away, so distance cannot explain the different results.
TEST_F(BotSightTest, AFighterBehindAWallIsNotChasedOneInTheOpenIs) {
    // The north wall spans x -6..0 at z 5; the watcher stands south of it looking north.
    const struct {
        const char* where;
        Vector3 target;
        bool chased;
    } cases[] = {
        {"behind the wall", {-3, 0, 8}, false},
        {"in the open, as far", {1.5f, 0, 7}, true},
        {"in front of the wall", {-2, 0, 3.8f}, true},
    };
    // The cases share one test body, so the match is torn down and built again for each. The
    // framework's own SetUp comes before the first TearDown and its own TearDown after the last
    // SetUp, which keeps the calls paired. Bot pointers do not outlive their round.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        AnimalAiController* watcher = Watcher({-2, 0, 1});
        AnimalAiController* target = Bot("Target", c.target);
        world->AdvanceFrames(2);
        EXPECT_EQ(watcher->lineOfSight->CanSeeSpecificKid(target->transform()), c.chased) << c.where;
        EXPECT_EQ(watcher->lineOfSight->inRangePlayers.size(), 1u)
            << c.where;  // it is in the volume either way
        // For the hidden target this has to run the full 3 seconds, since only then does a false
        // result mean that no chase began.
        const bool chased = RunUntil(3, [&] { return watcher->currentState == CharacterStates::Chase; });
        EXPECT_EQ(chased, c.chased) << c.where;
    }
}

TEST_F(BotSightTest, ABotLeavesThePlayerToTheBotAlreadyAfterItWhenSomeoneElseIsInSight) {
    for (const bool hunted : {false, true}) {
        TearDown();
        SetUp();
        AnimalAiController* watcher = Watcher({3, 0, -3});
        // A stand-in for the player and a bot, both out of the watcher's view for now.
        AnimalAiController* player = Bot("Player", {-8, 0, -20});
        player->myPlayerType = PlayerType::Player;
        AnimalAiController* other = Bot("Other", {-12, 0, -20});
        if (hunted) {  // a third bot, out of the watcher's view, is after the player
            AnimalAiController* hunter = Bot("Hunter", {3, 0, -25});
            world->AdvanceFrames(1);
            hunter->ApplyState(CharacterStates::Chase, false);
            hunter->chasing = player;
        }
        // Both step into view, the player first, while the watcher is not looking for anyone;
        // then it looks.
        watcher->currentState = CharacterStates::Idle;
        world->AdvanceFrames(1);
        player->transform().SetPosition({1.5f, 0.72f, 1});
        world->AdvanceFrames(1);
        other->transform().SetPosition({5, 0.72f, 4});
        world->AdvanceFrames(1);
        ASSERT_EQ(watcher->lineOfSight->inRangePlayers.size(), 2u);
        ASSERT_EQ(watcher->lineOfSight->inRangePlayers[0].get(), player);
        watcher->ApplyState(CharacterStates::Searching, false);
        const bool chased = RunUntil(3, [&] { return watcher->currentState == CharacterStates::Chase; });
        ASSERT_TRUE(chased) << (hunted ? "hunted" : "alone");
        EXPECT_EQ(watcher->chasing.get(), hunted ? static_cast<Controller*>(other) : player)
            << (hunted ? "another bot is after the player" : "nobody is after the player");
    }
}

// A level may hold the bots on the player to a number: one more that sees the player then keeps
// looking, even with nobody else in sight, until one of those on the player lets go.
TEST_F(BotSightTest, ABotKeepsOffThePlayerWhenAsManyAsTheLevelAllowsAreAfterIt) {
    for (const int allowed : {0, 1, 2}) {
        TearDown();
        SetUp();
        AiBotsManager* roster = driver->aiBotsManager.get();
        ASSERT_NE(roster, nullptr);
        world->Advance(2.5);  // past the roster's own (empty) call-up, which starts its list afresh
        roster->botsOnPlayer = allowed;
        AnimalAiController* watcher = Watcher({3, 0, -3});
        watcher->roster = roster;
        AnimalAiController* player = Bot("Player", {-8, 0, -20});
        player->myPlayerType = PlayerType::Player;
        AnimalAiController* hunter = Bot("Hunter", {3, 0, -25});  // out of the watcher's view
        world->AdvanceFrames(1);
        hunter->ApplyState(CharacterStates::Chase, false);
        hunter->chasing = player;
        watcher->currentState = CharacterStates::Idle;
        player->transform().SetPosition({1.5f, 0.72f, 1});
        world->AdvanceFrames(2);
        ASSERT_EQ(watcher->lineOfSight->inRangePlayers.size(), 1u);
        roster->activatedAnimalBots = {watcher, hunter};
        watcher->ApplyState(CharacterStates::Searching, false);
        const bool chased = RunUntil(3, [&] { return watcher->currentState == CharacterStates::Chase; });
        // 0 sets no limit; with 1 the hunter is already enough; with 2 there is room for one more.
        EXPECT_EQ(chased, allowed != 1) << allowed << " allowed";
        if (chased) EXPECT_EQ(watcher->chasing.get(), player);
    }
}

// The two stand 12 m apart at x 3, clear of the north wall. Nothing moves between the two checks,
// so cutting the ray length to 10 is the sole reason the second one fails.
TEST_F(BotSightTest, RaysReachNoFurtherThanTheirLength) {
    AnimalAiController* watcher = Watcher({3, 0, -9});
    AnimalAiController* target = Bot("Target", {3, 0, 3});
    world->AdvanceFrames(2);
    EXPECT_TRUE(watcher->lineOfSight->CanSeeSpecificKid(target->transform()));
    watcher->lineOfSight->distanceToRaycast = 10;
    EXPECT_FALSE(watcher->lineOfSight->CanSeeSpecificKid(target->transform()));
}

TEST_F(BotSightTest, AKnockedDownBotDoesNotReactToFightersLeavingItsVolume) {
    AnimalAiController* watcher = Watcher({3, 0, -6});
    AnimalAiController* target = Bot("Target", {3, 0, 0});
    world->AdvanceFrames(3);
    ASSERT_EQ(watcher->lineOfSight->inRangePlayers.size(), 1u);
    watcher->GetHurt(100);
    ASSERT_EQ(watcher->currentState, CharacterStates::KnockDown);
    // The target goes from 6 m in front of the watcher to 14 m behind it. The list of fighters in
    // range must still drop it, while the watcher's state must stay as it was.
    target->transform().SetPosition({3, 0.72f, -20});  // leaves the volume
    world->AdvanceFrames(3);
    EXPECT_TRUE(watcher->lineOfSight->inRangePlayers.empty());
    EXPECT_EQ(watcher->currentState, CharacterStates::KnockDown);
}

// ------------------------------------------------------------------ no path

class BotPathTest : public BotMatch {
protected:
    // Cuts the island off: no links across the gap.
    void CutTheGap() {
        for (auto* link : world->FindObjectsOfType<engine::nav::OffMeshLink>())
            link->gameObject().SetActive(false);
        // Switching the link objects off does not show in the mesh until it is baked again, so a
        // bake is requested and forced here, and the link count proves that it took effect.
        auto& nav = world->GetSystem<engine::nav::NavMeshSystem>();
        nav.RequestBake();
        ASSERT_TRUE(nav.EnsureBaked());
        ASSERT_EQ(nav.offMeshLinkCount(), 0);
    }
};

TEST_F(BotPathTest, ABotWithNoPathToItsWanderPointPicksAnotherInsteadOfFreezing) {
    CutTheGap();
    // Most wander points lie on the main floor, out of reach from the island.
    AnimalAiController* bot = Bot("Castaway", {16.5f, 0, 0});
    Think(bot, Brain(0));
    world->Advance(1.5);
    std::vector<Vector3> destinations;
    float walked = 0;
    Vector3 last = bot->transform().position();
    double standing = 0, longestStand = 0;
    RunUntil(30, [&] {
        const Vector3 d = bot->navMeshAgent->destination();
        // A destination counts as new when it lies more than 1 cm from the last one recorded, so
        // returning to an earlier point counts again.
        if (destinations.empty() || engine::math::Distance(destinations.back(), d) > 0.01f)
            destinations.push_back(d);
        const Vector3 p = bot->transform().position();
        const float step = engine::math::Distance(p, last);
        walked += step;
        // Frames with less than 0.1 mm of movement add 1/60 s to the current stand, and a moving
        // frame resets it to zero. About 180 still frames in a row would reach the 3 second limit
        // checked below.
        standing = step < 1e-4f ? standing + 1.0 / 60 : 0;
        longestStand = std::max(longestStand, standing);
        last = p;
        EXPECT_GT(p.x, content::botarena::kIslandMinX - 0.5f);  // never walks off
        // Never reports success, so RunUntil samples the whole 30 seconds.
        return false;
    });
    EXPECT_GE(destinations.size(), 10u);
    EXPECT_GT(walked, 10.0f);
    EXPECT_LT(longestStand, 3.0);
}

TEST_F(BotPathTest, ACarrierThatCannotReachAThrowPointPicksOneItCan) {
    CutTheGap();
    auto* env = driver->environmentManager.get();
    // Three of the four draws name the island's point, out of reach from the floor.
    engine::Ref<engine::Transform> island, floor;
    // Sorts the points by side of the floor's edge; where several lie on one side, the last one
    // stays.
    for (auto& t : env->throwPoints) (t->position().x > content::botarena::kFloorHalf ? island : floor) = t;
    env->throwPoints = {island, island, island, floor};
    AnimalAiController* dummy = Bot("Dummy", {0, 0, 2});
    AnimalAiController* bot = Bot("Carrier", {0, 0, -2});
    Think(bot, Brain(0));
    ASSERT_TRUE(RunUntil(10, [&] { return bot->inRangeController.get() == dummy; }));
    dummy->GetHurt(100);
    ASSERT_TRUE(RunUntil(3, [&] { return bot->currentState == CharacterStates::Grabbing; }));
    ASSERT_TRUE(RunUntil(20, [&] { return dummy->currentState == CharacterStates::Eliminated; }));
    // Measured on the frame the elimination is seen, before the carrier can wander off, so its
    // position tells which point it used.
    EXPECT_LT(engine::math::Distance(bot->transform().position(), floor->position()), 2.5f);
}

// ------------------------------------------------------------------ throw points

TEST_F(BotPathTest, ABotWithNothingToThrowStopsAtAThrowPointTurnsItsWayAndWalksOn) {
    auto* env = driver->environmentManager.get();
    engine::Transform* point = env->throwPoints[0].get();
    AnimalAiController* bot = Bot("Walker", point->position() + Vector3(0, 0, 3), 0);
    Think(bot, Brain(0));
    world->Advance(1.1);
    bot->StartMovementToDestination(point->position());
    // The agent being switched off is the sign that the bot has stopped at the point; it being
    // switched on again, below, is the sign that it walks on.
    ASSERT_TRUE(RunUntil(5, [&] { return !bot->navMeshAgent->enabled(); }));
    EXPECT_LT(engine::math::Angle(bot->transform().rotation(), point->rotation()), 1.0f);
    const Vector3 stop = bot->transform().position();
    ASSERT_TRUE(RunUntil(2.5, [&] { return bot->navMeshAgent->enabled(); }));
    world->Advance(2);
    EXPECT_GT(engine::math::Distance(bot->transform().position(), stop), 1.0f);
    EXPECT_EQ(bot->currentState, CharacterStates::Searching);
}

}  // namespace

namespace {

// ------------------------------------------------------------------ gaps

TEST_F(BotPathTest, ABotCrossesTheGapToTheIslandByItsLinkOnAJumpArc) {
    AnimalAiController* bot = Bot("Jumper", {6, 0, 0}, 90);
    world->AdvanceFrames(2);
    bot->StartMovementToDestination({16.5f, 0, 0});
    ASSERT_TRUE(bot->navMeshAgent->hasPath());
    float highest = 0;
    // The 0.7 taken off is the standing height, so the peak is the clearance above the floor: a
    // body at y 1.4 gives 0.7. A bot sliding across at floor level would leave it near zero and
    // fail the check.
    bool onIsland = RunUntil(10, [&] {
        const Vector3 p = bot->transform().position();
        // Over the gap it is in the air, not on the floor's level.
        if (p.x > content::botarena::kFloorHalf && p.x < content::botarena::kIslandMinX)
            highest = std::max(highest, p.y - 0.7f);
        return p.x > content::botarena::kIslandMinX + 1;
    });
    EXPECT_TRUE(onIsland);
    EXPECT_GT(highest, 0.5f);
    world->Advance(2);
    EXPECT_NEAR(bot->transform().position().y, 0.7f, 0.15f);  // standing on the island
}

}  // namespace
