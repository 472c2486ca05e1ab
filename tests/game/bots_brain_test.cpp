/*
 * Checks the bots' brains and names from their JSON up to their effect in a running match. The
 * parsing tests feed in the shipped files and hand-written text, and a refusal has to carry both
 * the file and the exact field; one of them runs the game binary on a damaged copy of the assets.
 * The drawing tests seed the random generator and compare long-run counts with the expected share.
 * The rest step a BotMatch world through simulated time, so roster settings must be in place
 * before the driver activates the bots.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "bots_support.h"
#include "engine/asset/AssetError.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/BotNames.h"

using namespace testing_support;
using engine::Vector3;

namespace {

// ------------------------------------------------------------------ the assets

TEST(BotAssetsTest, TheShippedBrainHasThreeKindsAndThePoolNamesThemAll) {
    const auto brain =
        AnimalAiBotBrain::Load(engine::platform::AssetsDir() / "bots" / "AnimalAiBotBrain.json");
    ASSERT_EQ(brain.animalAiBots.size(), 3u);
    EXPECT_EQ(brain.animalAiBots[0].animalBotType, AnimalBotType::Dumb);
    EXPECT_EQ(brain.animalAiBots[1].animalBotType, AnimalBotType::Average);
    EXPECT_EQ(brain.animalAiBots[2].animalBotType, AnimalBotType::Intelligent);
    // The set folds repeats together, so the pool may weight a record by listing it several times;
    // equality still demands that each of the three is listed and that no other index is.
    std::set<int> used(brain.animalAiBotsProbability.begin(), brain.animalAiBotsProbability.end());
    EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
    // The cleverer, the readier to strike.
    auto attack = [&](int i) {
        for (const auto& p : brain.animalAiBots[static_cast<size_t>(i)].animalActionProbabilites)
            if (p.actionName == AnimalActions::Attack) return p.probability;
        // Below any valid percentage, so a missing Attack entry in the second or third record
        // fails the comparisons that follow.
        return -1;
    };
    EXPECT_LT(attack(0), attack(1));
    EXPECT_LT(attack(1), attack(2));
}

TEST(BotAssetsTest, TheShippedNamesAreAtLeastFortyAndDistinct) {
    const auto names = BotNames::Load(engine::platform::AssetsDir() / "bots" / "BotNames.json");
    const std::set<std::string> distinct(names.names.begin(), names.names.end());
    EXPECT_GE(distinct.size(), 40u);
    EXPECT_EQ(distinct.size(), names.names.size());
}

constexpr const char* kRecord =
    R"({"name": "R", "animalBotType": "Dumb", "animalActionProbabilites": [{"actionName": "Attack", "probability": 10}]})";

std::string Brain(const std::string& pool, const std::string& records) {
    // Splices both arguments in as raw JSON, unescaped, which lets a case pass malformed values: a
    // pool of "[0]" and records of "[]" give {"animalAiBotsProbability": [0], "animalAiBots": []}.
    return R"({"animalAiBotsProbability": )" + pool + R"(, "animalAiBots": )" + records + "}";
}

TEST(BotAssetsTest, ABadBrainNamesTheFileAndTheField) {
    const std::string one = std::string("[") + kRecord + "]";
    const std::string over =
        R"([{"name": "R", "animalBotType": "Dumb", "animalActionProbabilites": [{"actionName": "Attack", "probability": 101}]}])";
    const std::string under =
        R"([{"name": "R", "animalBotType": "Dumb", "animalActionProbabilites": [{"actionName": "Grab", "probability": -1}]}])";
    const std::string kind = R"([{"name": "R", "animalBotType": "Genius", "animalActionProbabilites": []}])";
    // Field paths count from zero and point at the offending entry, not at its value. With one
    // record, the pool [0, 1] goes wrong at its second entry, hence animalAiBotsProbability[1],
    // while [-1] goes wrong at its first, hence [0].
    const struct {
        std::string what, text, field;
    } cases[] = {
        {"percentage above 100", Brain("[0]", over),
         "animalAiBots[0].animalActionProbabilites[0].probability"},
        {"percentage below 0", Brain("[0]", under),
         "animalAiBots[0].animalActionProbabilites[0].probability"},
        {"pool names a missing record", Brain("[0, 1]", one), "animalAiBotsProbability[1]"},
        {"pool with a negative index", Brain("[-1]", one), "animalAiBotsProbability[0]"},
        {"empty pool", Brain("[]", one), "animalAiBotsProbability"},
        {"unknown brain kind", Brain("[0]", kind), "animalAiBots[0].animalBotType"},
        {"no records list", R"({"animalAiBotsProbability": [0]})", "animalAiBots"},
    };
    for (const auto& c : cases) {
        try {
            AnimalAiBotBrain::Parse(c.text, "brain.json");
            // Reached only when Parse returns normally. The failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::asset::AssetError& e) {
            EXPECT_EQ(e.file(), "brain.json") << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        }
    }
    // The counterpart to the refusals: a repeated index is valid, since repeats are how the pool
    // weights its draw.
    EXPECT_NO_THROW(AnimalAiBotBrain::Parse(Brain("[0, 0]", one), "brain.json"));
}

TEST(BotAssetsTest, AnEmptyListOrABlankOrOverlongNameIsRefused) {
    const struct {
        std::string text, field;
    } cases[] = {{R"({"names": []})", "names"},
                 {R"({"names": ["Rocky", ""]})", "names[1]"},
                 {R"({})", "names"},
                 // Past the length limit: no label over a head or leaderboard row holds it.
                 {R"({"names": ["Rocky", ")" + std::string(100000, 'x') + R"("]})", "names[1]"},
                 {R"({"names": [")" + std::string(BotNames::kMaxNameLength + 1, 'x') + R"("]})", "names[0]"}};
    for (const auto& c : cases) {
        try {
            BotNames::Parse(c.text, "names.json");
            // Cut to 80 characters to keep the 100000-character name out of the test log.
            ADD_FAILURE() << c.text.substr(0, 80) << ": accepted";
        } catch (const engine::asset::AssetError& e) {
            EXPECT_EQ(e.file(), "names.json");
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
    // The limit is inclusive: a name of exactly kMaxNameLength passes, while the table above has
    // one character more refused.
    const std::string longest(BotNames::kMaxNameLength, 'x');
    EXPECT_EQ(BotNames::Parse(R"({"names": [")" + longest + R"("]})", "names.json").names.at(0), longest);
}

TEST(BotAssetsTest, TheGameStopsWithTheMessageWhenTheBrainIsBad) {
    testing_support::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(engine::platform::AssetsDir(), assets, std::filesystem::copy_options::recursive);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game is started on it. The pool's second entry, 5, has no record behind it,
    // so the message must name animalAiBotsProbability[1].
    std::ofstream(assets / "bots" / "AnimalAiBotBrain.json")
        << Brain("[0, 5]", std::string("[") + kRecord + "]");
    // WOBBLETON_ASSETS points the child process at the damaged copy, and the profile stays inside
    // the temporary directory. Only stderr is kept, because the message is looked for there.
    const std::string cmd = "WOBBLETON_ASSETS='" + assets.string() + "' '" WOBBLETON_BINARY "' --data-dir '" +
                            (dir.path() / "profile").string() + "' --headless --seconds 1 2>'" +
                            (dir.path() / "err.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    std::ifstream err(dir.path() / "err.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("AnimalAiBotBrain.json"), std::string::npos) << text;
    EXPECT_NE(text.find("animalAiBotsProbability[1]"), std::string::npos) << text;
}

// ------------------------------------------------------------------ drawing brains and names

TEST(BotBrainTest, AnActionPassesWithItsPercentageAndNeverWithoutAnEntry) {
    engine::Random::InitState(7);
    AnimalAiBot b;
    b.animalActionProbabilites = {
        {AnimalActions::Grab, 100}, {AnimalActions::Attack, 0}, {AnimalActions::Attack, 100}};
    int attacks = 0, grabs = 0, chases = 0;
    for (int i = 0; i < 200; ++i) {
        attacks += b.HasProbability(AnimalActions::Attack);  // the first entry decides: 0
        grabs += b.HasProbability(AnimalActions::Grab);
        chases += b.HasProbability(AnimalActions::Chase);  // no entry
    }
    EXPECT_EQ(attacks, 0);
    EXPECT_EQ(grabs, 200);
    EXPECT_EQ(chases, 0);
    b.animalActionProbabilites = {{AnimalActions::Attack, 30}};
    int passes = 0;
    for (int i = 0; i < 10000; ++i) passes += b.HasProbability(AnimalActions::Attack);
    // 30% of 10000 draws is 3000 with a standard deviation of about 46, so 200 leaves more than
    // four deviations of room.
    EXPECT_NEAR(passes, 3000, 200);
}

TEST(BotBrainTest, APoolListingARecordTwiceHandsItOutTwiceAsOften) {
    engine::Random::InitState(11);
    AnimalAiBotBrain brain;
    brain.animalAiBots.resize(2);
    brain.animalAiBotsProbability = {0, 0, 1};
    int first = 0;
    // Comparing addresses works because the draw returns a pointer into animalAiBots, not a copy.
    // Two of the three pool entries are record 0, so 9000 draws should give about 6000.
    for (int i = 0; i < 9000; ++i) first += brain.GetRandomAiBotBrain() == &brain.animalAiBots[0];
    EXPECT_NEAR(first, 6000, 250);
}

class BotRosterTest : public BotMatch {};

TEST_F(BotRosterTest, SpawnsNamedBotsAtFreeSpawnPointsRegistersThemAndGivesBrainsAfterTheCountDown) {
    AiBotsManager* roster = driver->aiBotsManager.get();
    roster->totalNoOfBots = 7;
    driver->totalCountDownDelay = 11;
    // The driver activates the bots 2 s after its creation.
    ASSERT_TRUE(RunUntil(2.5, [&] { return !roster->activatedAnimalBots.empty(); }));
    ASSERT_EQ(roster->activatedAnimalBots.size(), 7u);
    EXPECT_EQ(driver->inSessionNoOfPlayer, 7);
    std::set<std::string> names;
    std::set<std::pair<int, int>> spots;
    for (auto& c : roster->activatedAnimalBots) {
        engine::GameObject* o = &c->gameObject();
        auto* bot = o->GetComponent<AnimalAiController>();
        names.insert(o->name);
        // Rounded to whole units, so two bots count as sharing a spot when they land in the same
        // unit square, even if their positions differ slightly.
        spots.insert({static_cast<int>(std::round(o->transform().position().x)),
                      static_cast<int>(std::round(o->transform().position().z))});
        EXPECT_EQ(bot->myAiBrain, nullptr);
    }
    EXPECT_EQ(names.size(), 7u);  // drawn afresh each match, without repeats while names last
    EXPECT_EQ(spots.size(), 7u);
    // Brackets the moment the brains arrive: none 9.9 s after the bots appear, all by 10.1 s.
    // Until then a bot has to stay Idle.
    world->Advance(9.9);
    for (auto& o : roster->activatedAnimalBots) {
        EXPECT_EQ(o->GetComponent<AnimalAiController>()->myAiBrain, nullptr);
        EXPECT_EQ(o->GetComponent<AnimalAiController>()->currentState, CharacterStates::Idle);
    }
    world->Advance(0.2);
    for (auto& o : roster->activatedAnimalBots)
        EXPECT_NE(o->GetComponent<AnimalAiController>()->myAiBrain, nullptr);
    world->Advance(1.0);
    for (auto& o : roster->activatedAnimalBots)
        EXPECT_NE(o->GetComponent<AnimalAiController>()->currentState, CharacterStates::Idle);
}

TEST_F(BotRosterTest, BotsAppearStandingOnTheirSpawnPointsNotHalfInTheFloor) {
    AiBotsManager* roster = driver->aiBotsManager.get();
    roster->totalNoOfBots = 5;
    // Looked at in the very frame they appear, before anything else has moved them.
    ASSERT_TRUE(RunUntil(2.5, [&] { return !roster->activatedAnimalBots.empty(); }));
    auto& physics = engine::PhysicsWorld::Of(*world);
    for (auto& c : roster->activatedAnimalBots) {
        const Vector3 p = c->transform().position();
        engine::RaycastHit ground;
        // Starts 3 above the bot, so the ray meets the floor from above even if the bot has sunk
        // into it.
        ASSERT_TRUE(physics.Raycast({p.x, p.y + 3, p.z}, {0, -1, 0}, ground, 10, 1)) << c->gameObject().name;
        // The transform sits about 0.7 above the feet. On a floor at 0 a standing bot is near y =
        // 0.7; one placed with its centre on the floor would give -0.7 and fail.
        EXPECT_NEAR(p.y - 0.7f, ground.point.y, 0.15f) << c->gameObject().name << ": feet on the ground";
    }
}

TEST_F(BotRosterTest, NoBotsSpawnsNothing) {
    AiBotsManager* roster = driver->aiBotsManager.get();
    roster->totalNoOfBots = 0;
    // Runs past the 2 s activation, so an empty roster means nothing was spawned, not that it is
    // still to come.
    world->Advance(2.5);
    EXPECT_TRUE(roster->activatedAnimalBots.empty());
    EXPECT_EQ(driver->inSessionNoOfPlayer, 0);
}

// ------------------------------------------------------------------ brains change what bots do

class BotDecisionTest : public BotMatch {
public:
    // Swings a bot makes in 12 s at a dummy that cannot be knocked down.
    int Swings(int attack) {
        // Reseeded on each call, so the runs being compared start from the same random state and
        // differ in the attack percentage.
        engine::Random::InitState(99);
        AnimalAiController* dummy = Bot("Dummy", {0, 0, 2});
        dummy->healthSystem->maxHealth = dummy->healthSystem->currentHealth = 1e6f;
        AnimalAiController* bot = Bot("Brawler", {0, 0, -2});
        Think(bot, Brain(attack));
        int swings = 0;
        bool open = false;
        RunUntil(12, [&] {
            const bool now = bot->NormalAttackCollider->enabled();
            // Counts the collider switching on, not the frames it stays on: off, on, on, off, on
            // makes two swings.
            swings += now && !open;
            open = now;
            // Never satisfied, so RunUntil goes on for the full 12 s and serves as a per-frame
            // sampler.
            return false;
        });
        return swings;
    }
};

TEST_F(BotDecisionTest, TheAttackPercentageSetsHowOftenABotSwings) {
    const int never = Swings(0);
    // Each run needs a fresh match, without the previous dummy and brawler. The last SetUp is left
    // open for the framework's own TearDown to close.
    TearDown();
    SetUp();
    const int sometimes = Swings(35);
    TearDown();
    SetUp();
    const int always = Swings(100);
    EXPECT_EQ(never, 0);
    EXPECT_GE(always, 8);  // about once a second while it stands next to the dummy
    EXPECT_GT(sometimes, 0);
    // Requires a clear gap, not just a smaller number: if the 100% bot swings 10 times, the 35%
    // bot may swing at most 6.
    EXPECT_LT(sometimes, always - 3);
}

}  // namespace
