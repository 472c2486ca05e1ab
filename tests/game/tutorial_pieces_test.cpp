// The tutorial's end point (its trigger and what it completes), that the shipped tutorial level
// ends by its throw lesson rather than by an end point, and the tutorial HUD's typewriter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/interface/tutorial/TutorialEndPoint.h"
#include "game/interface/tutorial/TutorialHandler.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The end point tests load the main scene, and the first carries tagged bodies into a trigger box
// the test builds itself, then reads the result from the HUD objects, the saved tutorial level and
// the logged design events. The typewriter test needs no scene: it runs the HUD's typing routine
// on a bare label in an empty world and records each change of the text.
class TutorialEndPointTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the scene loads, so it comes up with the tutorial still to be done; the
        // checks on this value later start from 0.
        engine::Prefs::Instance().SetInt("TutorialLevel", 0);
        world->LoadSceneNow("MainScene");
        world->AdvanceFrames(2);
        gm = GameManager::instance.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use gm and
        // its HUD without checking them again.
        ASSERT_TRUE(gm && gm->tutorialHud);
    }
    // A body with a tag, carried into places by the test.
    GameObject* Body(const char* name, const char* tag, Vector3 at) {
        GameObject* o = world->CreateGameObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        // Kinematic, so gravity does not pull it down: a body parked above the end point stays
        // there until the test moves it.
        o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.4f);
        return o;
    }
    GameManager* gm = nullptr;
};

TEST_F(TutorialEndPointTest, ThePlayerReachingItCompletesTheTutorialABotDoesNothing) {
    TutorialHud& hud = *gm->tutorialHud;
    ASSERT_TRUE(hud.tutorialCompletedObject && hud._playerControlsUI);
    GameObject *shown = nullptr, *hidden = nullptr, *hand = nullptr;
    {
        engine::World::ConstructionScope scope(*world);
        GameObject* o = world->CreateGameObject("EndPoint");
        o->transform().SetPosition({40, 0, 40});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 2, 3});
        // With a height of 2 this puts the box from y = 0 to y = 2, so a body set at 0.9 is inside
        // it while those waiting at 20 and 30 are well clear.
        box->SetCenter({0, 1, 0});
        box->SetTrigger(true);
        auto* end = o->AddComponent<TutorialEndPoint>();
        shown = world->CreateGameObject("Shown");
        // The only one of the three that starts inactive; the other two start active, so each
        // check after the player's arrival needs a real change.
        shown->SetActive(false);
        hidden = world->CreateGameObject("Hidden");
        hand = world->CreateGameObject("SecondHand");
        end->objectsToEnable.emplace_back(shown);
        end->objectsToDisable.emplace_back(hidden);
        end->secondHandTutorial = hand;
    }
    // Loading the scene may log events of its own; the comparison at the end starts from this
    // count.
    const size_t eventsBefore = DesignEvents().size();
    GameObject* bot = Body("Bot", "AnimalBot", {40, 20, 40});
    GameObject* player = Body("YOU", "Player", {40, 30, 40});
    world->AdvanceFrames(2, 0.02f);

    // The bot goes first because completing the tutorial changes the very state that must be seen
    // untouched here.
    bot->transform().SetPosition({40, 0.9f, 40});
    world->Advance(0.2, 0.02f);
    EXPECT_FALSE(shown->activeSelf()) << "a bot at the end point does nothing";
    EXPECT_FALSE(hud.tutorialCompletedObject->activeSelf());
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 0);

    player->transform().SetPosition({40, 0.9f, 40});
    world->Advance(0.2, 0.02f);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(hud.tutorialCompletedObject->activeSelf());
    EXPECT_FALSE(hud._playerControlsUI->activeSelf());
    EXPECT_GE(engine::Prefs::Instance().GetInt("TutorialLevel"), 1);
    const auto events = DesignEvents();
    // The whole tail is compared, so a second completion or an event caused by the bot, which
    // still stands in the box, would fail as well.
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
              std::vector<std::string>{"Tutorial1:Step3:Complete"});
}

TEST_F(TutorialEndPointTest, TheShippedLevelEndsByTheThrowLessonNotAnEndPoint) {
    // The level's lessons end with the throw, which completes the tutorial and counts the
    // match; an end point would complete it a second time, or cut the throw lesson short.
    ASSERT_TRUE(world->FindObjectOfType<TutorialHandler>());
    EXPECT_FALSE(world->FindObjectOfType<TutorialEndPoint>(true));
}

// ---------------------------------------------------------------- the typewriter

class TypewriterTest : public testing_support::GameFixture {};

TEST_F(TypewriterTest, TypesWholeCharactersOnRealTimeAndEndsOnTheExactText) {
    struct Case {
        std::string start, text;
        std::vector<std::string> steps;  // the label after each character
    };
    const Case cases[] = {
        {"", "Hop!", {"H", "Ho", "Hop", "Hop!"}},
        {"", "Olé ★", {"O", "Ol", "Olé", "Olé ", "Olé ★"}},
        {"Old ", "ab", {"Old a", "ab"}},  // appended to what was there; the end is exactly the text
        {"x", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new world for each case drops the previous label and any routine still running on it.
        world = std::make_unique<engine::World>();
        GameObject* o = world->CreateGameObject("TutorialHUD");
        auto* hud = o->AddComponent<TutorialHud>();
        auto* label = world->CreateGameObject("InstructionText")->AddComponent<engine::ui::Text>();
        label->SetText(c.start);
        world->SetTimeScale(0);  // paused: it types on all the same
        const float total = 1.0f;
        hud->StartRoutine(hud->TypeProceduralText(label, c.text, total));
        // Read after the routine has started, not before: the first character is expected at once.
        // For "Old " and "ab" the list therefore begins with "Old a", not with "Old ".
        std::vector<std::string> seen{label->text()};
        // 200 frames of 0.01 s make 2 s, twice the typing time, so a late or extra change after
        // the end would be recorded too.
        for (int frame = 0; frame < 200; ++frame) {
            world->AdvanceFrames(1, 0.01f);
            // Only changes are kept, so a label showing half of a multi-byte character such as "é"
            // for even one frame would add an entry and fail the comparison.
            if (label->text() != seen.back()) seen.push_back(label->text());
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(label->text(), c.text);
    }
}

}  // namespace
