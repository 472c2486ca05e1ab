// Adding content is a change of data only: in a copy of the assets a sixth arena (the first with
// another ground colour), a level on it, a fifth weapon and a new particle effect (the puncher
// rollers' burst, named by their trap file) are files, and a seeded match is played on that level
// with that weapon in a fighter's hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/fighters/WeaponHandler.h"
#include "game/hazards/PunchingRoller.h"
#include "game/match/EnvironmentManager.h"
#include "game/shared/GameOptions.h"
#include "support/AssetsCopy.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;

const engine::Color kConfetti(0.2f, 1, 0.4f, 1);   // the new burst's colour
const engine::Color kBoot(0.55f, 0.35f, 0.2f, 1);  // the new weapon's

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The five data edits, in the copied assets folder.
void AddContent(const std::filesystem::path& assets) {
    std::string six = ReadText(assets / "arenas" / "EnvironmentOne.json");
    six = Replaced(six, "\"environment\": \"One\"", "\"environment\": \"Six\"");
    six = Replaced(six, "\"number\": 1,", "\"number\": 6,");
    six = Replaced(six, "\"name\": \"Meadow Isle\"", "\"name\": \"Rust Isle\"");
    six = Replaced(six, "\"top\": [\n   0.42,\n   0.8,\n   0.3\n  ]", "\"top\": [0.8, 0.3, 0.2]");
    Write(assets / "arenas" / "EnvironmentSix.json", six);

    Write(assets / "levels" / "Levels.json",
          Replaced(
              ReadText(assets / "levels" / "Levels.json"), "\n ],\n \"tutorialLevels\"",
              R"(, {"name": "Rust Rollers", "environmentNumber": "Six", "numberOfBots": 4, "damageAmount": 30,
              "trapSet": "Levels/LevelsTraps/GamplayLevelsTraps/LevelTrap 13",
              "traps": [{"kind": "PuncherRoller", "at": [0, 0, -5], "arms": 3}]})"
              "\n ],\n \"tutorialLevels\""));

    std::string boot = ReadText(assets / "weapons" / "Fish.json");
    boot = Replaced(boot, "\"id\": 3", "\"id\": 4");
    boot = Replaced(boot, "\"colour\": [0.3, 0.62, 0.95]", "\"colour\": [0.55, 0.35, 0.2]");
    Write(assets / "weapons" / "Boot.json", boot);

    Write(assets / "particles" / "ConfettiBurst.json",
          Replaced(Replaced(ReadText(assets / "particles" / "PunchBurst.json"),
                            "\"startColor\": [1, 0.95, 0.5, 1]", "\"startColor\": [0.2, 1, 0.4, 1]"),
                   "\"shape\": \"Star\"", "\"shape\": \"Spark\""));
    Write(assets / "traps" / "PuncherRoller.json",
          Replaced(ReadText(assets / "traps" / "PuncherRoller.json"), "\"particles\": \"PunchBurst\"",
                   "\"particles\": \"ConfettiBurst\""));
}

TEST(AddedContent, ASixthArenaALevelAFifthWeaponAndAParticleEffectArePlayedAsFilesOnly) {
    testing_support::AssetsCopy assets;  // the game and the test process below read this copy
    AddContent(assets.path());
    testing_support::TempDir scratch;

    // The game itself: the level on the new arena, played to its end.
    const auto match = testing_support::RunCommand(std::string(WOBBLETON_BINARY) +
                                                       " --headless --autoplay --matches 1 --json --seed 3 "
                                                       "--level 13 --data-dir " +
                                                       (scratch.path() / "profile").string(),
                                                   scratch.path());
    ASSERT_EQ(match.code, 0) << match.err;
    EXPECT_EQ(match.out.rfind(R"({"match":1,"tutorial":false,"level":13,"environment":6,"seed":3,)", 0), 0u)
        << match.out;

    // The same level in a fresh test process, which reads the copy from the start and can look
    // into the match: the arena, the weapon in a hand and the rollers' burst.
    const auto inside = testing_support::RunCommand(
        "/proc/" + std::to_string(getpid()) +
            "/exe --gtest_also_run_disabled_tests --gtest_filter=AddedContentPlay.DISABLED_*",
        scratch.path());
    EXPECT_EQ(inside.code, 0) << inside.out << inside.err;
    EXPECT_NE(inside.out.find("[  PASSED  ] 1 test"), std::string::npos) << inside.out;
    if (const size_t at = inside.out.find("the new weapon was"); at != std::string::npos)
        std::printf("%s", inside.out.substr(at, inside.out.find('\n', at) + 1 - at).c_str());
}

class AddedContentPlay : public testing_support::GameFixture {};

// The level's own trap set, not an arena's generic traps.
bool InLevelTrapSet13(const engine::Component& c) {
    for (const engine::Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().name.find("LevelTrap 13") != std::string::npos) return true;
    return false;
}

// Run by the test above (only: it needs the copied assets from the start of its process).
TEST_F(AddedContentPlay, DISABLED_TheNewLevelIsPlayedOnTheSixthArenaWithTheNewWeaponAndBurst) {
    if (!std::getenv("WOBBLETON_ASSETS")) GTEST_SKIP() << "run by AddedContent.*, in a copy of the assets";
    engine::Prefs::Instance().SetInt("TutorialLevel", 1);
    bool onSix = false, bootLies = false, bootHeld = false, confetti = false;
    int seed = 0;
    // A seeded match each: the scattering draws among five weapons, so a few seeds make the new
    // one's turn to be picked up come.
    for (seed = 1; seed <= 10 && !bootHeld; ++seed) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(static_cast<uint64_t>(seed));
        GameOptions::Current().autoplay = true;
        GameOptions::Current().level = 12;
        world->LoadSceneNow("MainScene");
        for (int step = 0; step < 600 && !bootHeld; ++step) {
            world->Advance(0.2);
            for (EnvironmentManager* manager : world->FindObjectsOfType<EnvironmentManager>())
                for (const auto& env : manager->environments)
                    if (env && env->activeInHierarchy() && env->name == "Environment Six (Rust Isle)")
                        onSix = true;
            for (GameObject* o : world->RootObjects())
                if (o->templatePath() == "Weapons/Boot") bootLies = true;
            for (WeaponHandler* hand : world->FindObjectsOfType<WeaponHandler>())
                for (const auto& weapon : hand->weaponsInHand)
                    if (weapon && weapon->templatePath() == "Weapons/InHand/Boot" && weapon->activeSelf()) {
                        bootHeld = true;
                        auto* model = weapon->GetComponentInChildren<engine::render::MeshRenderer>(true);
                        ASSERT_NE(model, nullptr);
                        EXPECT_EQ(model->material->color, kBoot) << "the new weapon's own look";
                    }
            for (PunchingRoller* arm : world->FindObjectsOfType<PunchingRoller>(true))
                if (arm->particleSystem && arm->particleSystem->startColor == kConfetti &&
                    InLevelTrapSet13(*arm))
                    confetti = true;
        }
    }
    EXPECT_TRUE(onSix) << "level 13 is played on the sixth arena";
    EXPECT_TRUE(bootLies) << "the new weapon is scattered over the arena";
    EXPECT_TRUE(bootHeld) << "a fighter picks the new weapon up (seeds 1 to 10)";
    EXPECT_TRUE(confetti) << "the level's roller bursts with the new effect";
    std::printf("the new weapon was picked up in the match of seed %d\n", seed - 1);
}

}  // namespace
