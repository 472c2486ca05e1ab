#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/menu/TutorialLessons.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/TutorialComponent.h"
#include "game/interface/TutorialHandler.h"
#include "game/interface/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReport.h"
#include "support/GameFixture.h"

using engine::GameObject;
using engine::Vector3;
using engine::input::InputEvent;
using engine::input::PadButton;

namespace {

// The tutorial level as its template lays it out: places found by name.
class TutorialTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Prefs::Instance().SetInt("TutorialLevel", 0);
        script = std::make_shared<engine::input::ScriptedInputSource>();
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
        world->LoadSceneNow("MainScene");
        gm = GameManager::instance.get();
        ASSERT_TRUE(gm && gm->tutorialHud);

        // The player: a body the tests carry from place to place.
        player = world->CreateGameObject("YOU");
        player->SetTag("Player");
        player->transform().SetPosition({0, 1, 0});
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.4f);
        controller = player->AddComponent<PlayerController>();
        gm->playerController = controller;

        // The scene's own tutorial level (placed on the first frame) steps aside for the small one
        // laid out here.
        world->AdvanceFrames(1);
        for (auto* handler : world->FindObjectsOfType<TutorialHandler>(true))
            world->Destroy(&handler->gameObject());
        world->AdvanceFrames(1);
        eventsBefore = TutorialEvents();
        level = world->CreateGameObject("Tutorial0");
        Place("PlayerSpawnPoint", {0, 0, -8}, {0, 0, 0});
        Place("WayPoint", {0, 0, 0}, {3, 2, 3});
        Place("TriggerAttack", {6, 0, 0}, {3, 2, 3});
        Place("EndingPoint", {12, 0, 0}, {3, 2, 3})->SetActive(false);
        GameObject* checks = world->CreateGameObject("CheckPoints", &level->transform());
        GameObject* c0 = world->CreateGameObject("CheckPoint0", &checks->transform());
        c0->transform().SetLocalPosition({0, 0, 4});
        content::AddTutorialLessons(*level);

        // The test turns the camera itself: the match rig's camera steps aside.
        for (auto* cam : world->FindObjectsOfType<engine::render::Camera>(true))
            cam->gameObject().SetTag("Untagged");
        cameraObj = world->CreateGameObject("TestCamera");
        cameraObj->SetTag("MainCamera");
        cameraObj->AddComponent<engine::render::Camera>()->priority = 50;
        world->AdvanceFrames(2);
    }
    GameObject* Place(const char* name, Vector3 at, Vector3 size) {
        GameObject* o = world->CreateGameObject(name, &level->transform());
        o->transform().SetLocalPosition(at);
        if (size.x > 0) {
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->SetSize(size);
            box->SetCenter({0, size.y / 2, 0});
            box->SetTrigger(true);
        }
        return o;
    }
    void WalkTo(const char* place) {
        engine::Transform* t = level->transform().FindDeep(place);
        ASSERT_TRUE(t) << place;
        player->transform().SetPosition(t->position() + Vector3{0, 0.9f, 0});
        world->Advance(0.2, 0.02f);
    }
    // The attack button, pressed with the controller's X as a player would.
    void Punch() {
        script->Push(InputEvent::PadPress(PadButton::X, true));
        script->Push(InputEvent::PadPress(PadButton::X, false));
        world->Advance(0.1, 0.02f);
    }
    void TurnCamera(float y) {
        const float w = std::sqrt(std::max(0.0f, 1 - y * y));
        cameraObj->transform().SetRotation(engine::Quaternion(w, 0, y, 0));
        world->AdvanceFrames(2, 0.02f);
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        for (const auto& e : DesignEvents())
            if (e.rfind("Tutorial", 0) == 0) out.push_back(e);
        return out;
    }
    TutorialHud& Hud() { return *gm->tutorialHud; }

    std::shared_ptr<engine::input::ScriptedInputSource> script;
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    PlayerController* controller = nullptr;
    GameObject* level = nullptr;
    GameObject* cameraObj = nullptr;
    std::vector<std::string> eventsBefore;  // logged before the lessons laid out here began
};

TEST_F(TutorialTest, LessonsRunInOrderWithTheirEventsAndMessages) {
    // Start: the player stands on the spawn point; the first instruction shows.
    EXPECT_NEAR(player->transform().position().z, -8, 1e-4);
    // Feet on the spawn point: the capsule's middle half its height above it, none in the floor.
    EXPECT_NEAR(player->transform().position().y, 0.7f, 1e-4);
    EXPECT_EQ(Hud().InstructionText->text(), content::kTutorialMessages[0]);
    EXPECT_TRUE(Hud().InstructionPanel->activeSelf());

    WalkTo("WayPoint");
    EXPECT_FALSE(level->transform().FindDeep("WayPoint")->gameObject().activeSelf());
    EXPECT_FALSE(Hud().joystick->gameObject().activeSelf());

    TurnCamera(0.71f);  // not far enough
    EXPECT_FALSE(level->GetComponent<TutorialHandler>()->logshow);
    TurnCamera(0.75f);
    EXPECT_TRUE(level->GetComponent<TutorialHandler>()->logshow);

    WalkTo("TriggerAttack");
    EXPECT_TRUE(Hud().attackBtn->activeSelf());
    EXPECT_TRUE(Hud().bgTransparent->activeSelf());
    EXPECT_EQ(Hud().InstructionText->text(), content::kTutorialMessages[1]);
    WalkTo("WayPoint");  // gone
    for (int i = 0; i < 3; ++i) Punch();
    // Three presses advance the messages three times, never past the last one.
    EXPECT_EQ(Hud().InstructionText->text(), content::kTutorialMessages[3]);
    EXPECT_TRUE(level->transform().FindDeep("EndingPoint")->gameObject().activeSelf());
    EXPECT_TRUE(Hud().joystickHandObj->activeSelf());

    WalkTo("EndingPoint");
    EXPECT_FALSE(Hud().joystick->gameObject().activeSelf());
    // This level ends at its ending point: the completed panel shows and the tutorial is done.
    EXPECT_TRUE(Hud().tutorialCompletedObject->activeSelf());
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 1);

    ASSERT_FALSE(eventsBefore.empty());
    EXPECT_EQ(eventsBefore.front(), "Tutorial:Start");
    std::vector<std::string> expected = eventsBefore;
    expected.insert(expected.end(),
                    {"Tutorial:Step1:Start", "Tutorial:Step1:Complete", "Tutorial: Step2: Start",
                     "Tutorial1:Step2:Complete", "Tutorial1:Step3:Start", "Tutorial:Step3:Complete",
                     "Tutorial:Step4:Start", "Tutorial:Step4:Complete", "Tutorial:Step5:Start",
                     "Tutorial:Step4:Complete", "Tutorial:Step5:Start", "Tutorial:Step4:Complete",
                     "Tutorial:Step5:Start", "Tutorial1:Step3:Complete", "Tutorial:Step5:Complete"});
    EXPECT_EQ(TutorialEvents(), expected);
    // The triggers went with their lessons: walking through them again says nothing.
    const size_t n = TutorialEvents().size();
    WalkTo("PlayerSpawnPoint");
    EXPECT_EQ(TutorialEvents().size(), n);
}

TEST_F(TutorialTest, ThrowingTheOpponentOutCompletesTheTutorialAndNextStartsAMatch) {
    controller->EliminateOpponent();  // the throw lesson's end, as the fighter reports it
    world->Advance(1.6, 0.02f);
    EXPECT_TRUE(Hud().tutorialCompletedObject->activeSelf());
    EXPECT_EQ(TutorialEvents().back(), "Tutorial:End");
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 1);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalSessionPlayed"), 1);
    world->AdvanceFrames(1);
    EXPECT_TRUE(MatchReport::current().tutorial);
    ASSERT_EQ(MatchReport::current().leaderboard.size(), 1u);
    EXPECT_EQ(MatchReport::current().leaderboard[0].name, "YOU");

    // Next on the completed panel, tapped.
    engine::Transform* next = Hud().tutorialCompletedObject->transform().FindDeep("NextButton");
    ASSERT_TRUE(next);
    engine::ui::Rect r;
    ASSERT_TRUE(world->GetSystem<engine::ui::UiSystem>().ScreenRect(next->gameObject(), r));
    script->Tap(r.center());
    world->Advance(2.5, 0.02f);
    EXPECT_EQ(DesignEvents().back(), "gameplay:started");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->gameplayHud);
    const auto events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "LevelComplete:NextTap"), events.end());
}

}  // namespace
