#pragma once
// A bots' match in the bots' test arena, with helpers to place fighters and hand out brains.
#include <memory>
#include <string>

#include "content/bots/BotTemplates.h"
#include "content/dev/BotBrawlScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/bots/AnimalAiBotBrain.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/LineOfSight.h"
#include "game/match/GameManager.h"
#include "game/match/LeaderBoard.h"
#include "game/shared/PreferenceManager.h"
#include "support/GameFixture.h"

namespace testing_support {

class BotMatch : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A match proper: the tutorial records no eliminations.
        while (PreferenceManager::IsTutorialLevel()) PreferenceManager::TutorialSetter();
        content::BuildBotBrawl(*world, {.bots = 0, .withPlayer = false, .countDown = false});
        world->AdvanceFrames(1);
        ASSERT_TRUE(world->GetSystem<engine::nav::NavMeshSystem>().EnsureBaked());
        driver = GameManager::instance.get();
        ASSERT_NE(driver, nullptr);
    }

    static AnimalAiBot Brain(int attack) {
        AnimalAiBot b;
        b.name = "Test";
        b.animalActionProbabilites = {{AnimalActions::Attack, attack}};
        return b;
    }

    // A bot of the match standing at `at` facing `yaw`; brainless until Think().
    AnimalAiController* Bot(const std::string& name, engine::Vector3 at, float yaw = 0,
                            const char* path = content::kBotPandaPath) {
        engine::GameObject* o = world->Instantiate(path, {at.x, 0.72f, at.z}, engine::math::Euler(0, yaw, 0));
        o->name = name;
        auto* c = o->GetComponent<AnimalAiController>();
        driver->InSessionPlayersFunc(c);
        return c;
    }

    void Think(AnimalAiController* bot, const AnimalAiBot& brain) {
        brains.push_back(std::make_unique<AnimalAiBot>(brain));
        bot->AssignBrain(brains.back().get());
        bot->lineOfSight->EnableLineOfSight();
    }

    // Runs until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool RunUntil(double seconds, F done) {
        const double end = world->time() + seconds;
        while (world->time() < end) {
            world->AdvanceFrames(1);
            if (done()) return true;
        }
        return false;
    }

    GameManager* driver = nullptr;
    std::vector<std::unique_ptr<AnimalAiBot>> brains;
};

}  // namespace testing_support
