#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/autoplay/Autopilot.h"
#include "game/interface/tutorial/TutorialComponent.h"
#include "game/interface/tutorial/TutorialHandler.h"
#include "game/interface/tutorial/TutorialHud.h"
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
        player->transform().SetPosition({0, 1, -8});  // on the spawn point, clear of the waypoint
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.4f);
        controller = player->AddComponent<PlayerController>();
        // The match's own fighter goes, or it would stand in the lessons laid out below.
        if (gm->playerController) world->Destroy(&gm->playerController->gameObject());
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
        Place("TrainingDummy", {12, 0, 6}, {0, 0, 0});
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
    EXPECT_EQ(Hud().InstructionText->text(),
              content::kTutorialMessages[std::size(content::kTutorialMessages) - 1]);
    EXPECT_TRUE(level->transform().FindDeep("EndingPoint")->gameObject().activeSelf());
    EXPECT_TRUE(Hud().joystickHandObj->activeSelf());

    WalkTo("EndingPoint");
    // The ending point opens the throw lesson: the joystick is back, the dimming gone, a training
    // dummy stands on its place and the lesson says what to do with it. The tutorial is not over.
    EXPECT_TRUE(Hud().joystick->gameObject().activeSelf());
    EXPECT_FALSE(Hud().bgTransparent->activeSelf());
    EXPECT_FALSE(Hud().joystickHandObj->activeSelf());
    EXPECT_EQ(Hud().InstructionText->text(), content::kThrowLessonMessages[0]);
    GameObject* dummy = world->Find("Dummy");
    ASSERT_TRUE(dummy);
    EXPECT_LT(engine::math::Distance(dummy->transform().position(), Vector3{12, 0.7f, 6}), 0.05f);
    EXPECT_FALSE(Hud().tutorialCompletedObject->activeSelf());
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 0);

    ASSERT_FALSE(eventsBefore.empty());
    EXPECT_EQ(eventsBefore.front(), "Tutorial:Start");
    std::vector<std::string> expected = eventsBefore;
    expected.insert(expected.end(),
                    {"Tutorial:Step1:Start", "Tutorial:Step1:Complete", "Tutorial: Step2: Start",
                     "Tutorial1:Step2:Complete", "Tutorial1:Step3:Start", "Tutorial:Step3:Complete",
                     "Tutorial:Step4:Start", "Tutorial:Step4:Complete", "Tutorial:Step5:Start",
                     "Tutorial:Step4:Complete", "Tutorial:Step5:Start", "Tutorial:Step4:Complete",
                     "Tutorial:Step5:Start", "Tutorial:Step5:Complete"});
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

// The tutorial level as the game lays it out, played by its real fighter: the test carries the
// fighter from place to place and plays the rest with the controller's stick and buttons.
class TutorialThrowLessonTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Prefs::Instance().SetInt("TutorialLevel", 0);
        script = std::make_shared<engine::input::ScriptedInputSource>();
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
        world->LoadSceneNow("MainScene");
        world->AdvanceFrames(2);
        gm = GameManager::instance.get();
        ASSERT_TRUE(gm && gm->tutorialHud && gm->playerController);
        player = gm->playerController.get();
        auto* handler = world->FindObjectOfType<TutorialHandler>();
        ASSERT_TRUE(handler);
        level = &handler->gameObject();
    }
    void WalkTo(const char* place) {
        engine::Transform* t = level->transform().FindDeep(place);
        ASSERT_TRUE(t) << place;
        Carry(t->position());
    }
    // The fighter set down at `at`, standing; what it holds comes along.
    void Carry(Vector3 at) {
        player->transform().SetPosition(at + Vector3{0, 0.72f, 0});
        world->Advance(0.3, 0.02f);
    }
    void Stick(Vector3 worldDirection, float push) {
        const engine::Vector2 s = Autopilot::StickFor(worldDirection) * push;
        script->Push(InputEvent::Stick(engine::input::PadAxis::LeftX, s.x));
        script->Push(InputEvent::Stick(engine::input::PadAxis::LeftY, -s.y));
    }
    void Press(PadButton b) {
        script->Push(InputEvent::PadPress(b, true));
        script->Push(InputEvent::PadPress(b, false));
    }
    // Through the first three lessons to the ending point, as the other test plays them.
    void ToTheThrowLesson() {
        WalkTo("WayPoint");
        for (int i = 0; i < 150 && !level->GetComponent<TutorialHandler>()->logshow; ++i) {
            script->Push(InputEvent::Stick(engine::input::PadAxis::RightX, 1));
            world->Advance(0.02, 0.02f);
        }
        script->Push(InputEvent::Stick(engine::input::PadAxis::RightX, 0));
        ASSERT_TRUE(level->GetComponent<TutorialHandler>()->logshow);
        WalkTo("TriggerAttack");
        Press(PadButton::X);
        world->Advance(0.5, 0.02f);
        WalkTo("EndingPoint");
        world->Advance(0.2, 0.02f);
        for (auto* bot : world->FindObjectsOfType<AnimalAiController>())
            if (bot->name() == "Dummy") dummy = bot;
        ASSERT_TRUE(dummy);
    }
    // Facing the dummy from a step away, punching at a person's pace until it falls.
    void KnockTheDummyDown() {
        const Vector3 d = dummy->transform().position();
        Vector3 away = player->transform().position() - d;
        away.y = 0;
        away = engine::math::Normalized(away);
        Carry(d - Vector3{0, 0.7f, 0} + away * 1.0f);
        for (int i = 0; i < 20 && dummy->currentState != CharacterStates::KnockDown; ++i) {
            Press(PadButton::X);
            // A light push keeps it turned to the dummy (the stick is read under the camera,
            // which swings round behind the fighter) without walking into it.
            for (int t = 0; t < 12; ++t) {
                Stick(dummy->transform().position() - player->transform().position(), 0.3f);
                world->Advance(0.05, 0.02f);
                Read();
            }
        }
        Stick({0, 0, 0}, 0);
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        for (const auto& e : DesignEvents())
            if (e.rfind("Tutorial", 0) == 0) out.push_back(e);
        return out;
    }
    TutorialHud& Hud() { return *gm->tutorialHud; }
    // The instruction as the player reads it, each new text once.
    void Read() {
        const std::string& text = Hud().InstructionText->text();
        if (read.empty() || read.back() != text) read.push_back(text);
    }

    std::vector<std::string> read;
    std::shared_ptr<engine::input::ScriptedInputSource> script;
    GameManager* gm = nullptr;
    PlayerController* player = nullptr;
    GameObject* level = nullptr;
    AnimalAiController* dummy = nullptr;
};

TEST_F(TutorialThrowLessonTest, ThrowingTheDummyOutEndsTheTutorialOnceWithItsEventsInOrder) {
    ToTheThrowLesson();
    const size_t lessonOpened = TutorialEvents().size();
    EXPECT_EQ(TutorialEvents().back(), "Tutorial:Step5:Complete");
    EXPECT_EQ(Hud().InstructionText->text(), content::kThrowLessonMessages[0]);

    Read();
    KnockTheDummyDown();
    ASSERT_TRUE(dummy->healthSystem->isNeutral) << "knocked down";
    if (!player->Grabbing) {
        // A step back and into it again: touching a knocked-down opponent grabs it.
        const Vector3 d = dummy->transform().position() - Vector3{0, 0.7f, 0};
        Vector3 back = player->transform().position() - Vector3{0, 0.72f, 0} - d;
        back.y = 0;
        Carry(d + engine::math::Normalized(back) * 3.0f);
        Read();
        Carry(d + engine::math::Normalized(back) * 0.9f);
    }
    ASSERT_TRUE(player->Grabbing);
    EXPECT_EQ(player->_GrabbedOpponent.get(), &dummy->gameObject());
    world->AdvanceFrames(1, 0.02f);
    Read();
    // Standing, (down,) carried: the lesson said what to do at each. A fighter touching the dummy
    // as it falls picks it up at once, and then there is no time to read the middle one.
    const std::vector<std::string> all(std::begin(content::kThrowLessonMessages),
                                       std::end(content::kThrowLessonMessages));
    const std::vector<std::string> atOnce{all[0], all[2]};
    EXPECT_TRUE(read == all || read == atOnce) << testing::PrintToString(read);

    // Into the throw point nearest the dummy's place: the throw starts by itself.
    engine::Transform* place = level->transform().FindDeep("TrainingDummy");
    ASSERT_TRUE(place);
    ThrowPointForPlayer* nearest = nullptr;
    for (auto* p : world->FindObjectsOfType<ThrowPointForPlayer>())
        if (!nearest || engine::math::Distance(p->transform().position(), place->position()) <
                            engine::math::Distance(nearest->transform().position(), place->position()))
            nearest = p;
    ASSERT_TRUE(nearest);
    EXPECT_TRUE(nearest->transform().Find("Marker")) << "the throw point to carry it to glows";
    engine::Ref<GameObject> thrown(&dummy->gameObject());
    Carry(nearest->transform().position());
    EXPECT_EQ(dummy->currentState, CharacterStates::Eliminated);
    EXPECT_FALSE(Hud().InstructionPanel->activeSelf());
    EXPECT_FALSE(Hud().tutorialCompletedObject->activeSelf());
    Press(PadButton::X);  // a late punch: the panel stays hidden
    world->Advance(0.5, 0.02f);
    EXPECT_FALSE(Hud().InstructionPanel->activeSelf());
    EXPECT_FALSE(Hud().tutorialCompletedObject->activeSelf());
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 0);
    world->Advance(0.8, 0.02f);  // 1.5 s after the throw point was entered

    EXPECT_TRUE(Hud().tutorialCompletedObject->activeSelf());
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 1);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TotalSessionPlayed"), 1);
    EXPECT_EQ(player->noOfKills, 1);
    // After the lesson opened only the punches' follow-ups, then the end, once.
    const auto events = TutorialEvents();
    ASSERT_GT(events.size(), lessonOpened + 2);
    EXPECT_EQ(events.back(), "Tutorial:End");
    for (size_t i = lessonOpened; i + 1 < events.size(); i += 2) {
        EXPECT_EQ(events[i], "Tutorial:Step4:Complete") << i;
        EXPECT_EQ(events[i + 1], "Tutorial:Step5:Start") << i;
    }
    EXPECT_EQ((events.size() - lessonOpened) % 2, 1u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Tutorial1:Step3:Complete"), 0);
    const auto progressions = Progressions();
    ASSERT_FALSE(progressions.empty());
    EXPECT_EQ(progressions.back().name, "Wobbleton:Episode0:Mission0");
    world->Advance(5, 0.02f);
    EXPECT_FALSE(thrown) << "the thrown dummy is gone";
    const auto later = TutorialEvents();
    EXPECT_EQ(std::count(later.begin(), later.end(), "Tutorial:End"), 1);
}

TEST_F(TutorialThrowLessonTest, TheDummyNeverHarmsGrabsOrChasesThePlayer) {
    ToTheThrowLesson();
    const Vector3 stand = dummy->transform().position();
    auto nextToIt = [&] { Carry(stand - Vector3{0, 0.7f, 0} + Vector3{0.9f, 0, 0}); };
    // Standing next to it, knocked down next to it, and next to it as it gets up again.
    nextToIt();
    world->Advance(4, 0.02f);
    EXPECT_FLOAT_EQ(player->healthSystem->currentHealth, 100);
    player->GetHurt(100);
    ASSERT_TRUE(player->isKnockDown);
    dummy->GetHurt(100);
    ASSERT_EQ(dummy->currentState, CharacterStates::KnockDown);
    world->AdvanceFrames(1, 0.02f);
    EXPECT_EQ(Hud().InstructionText->text(), content::kThrowLessonMessages[1]);
    float health = player->healthSystem->currentHealth;
    for (int i = 0; i < 25 * 50; ++i) {  // 25 s: both get up again
        world->AdvanceFrames(1, 0.02f);
        // From here on the player's health only ever regenerates.
        ASSERT_GE(player->healthSystem->currentHealth, health) << "at frame " << i;
        health = player->healthSystem->currentHealth;
        ASSERT_FALSE(player->GrabbedByOthers) << "at frame " << i;
        ASSERT_NE(dummy->currentState, CharacterStates::Grabbing) << "at frame " << i;
        ASSERT_FALSE(dummy->NormalAttackCollider && dummy->NormalAttackCollider->enabled())
            << "at frame " << i;
    }
    EXPECT_FALSE(player->isKnockDown);
    EXPECT_NE(dummy->currentState, CharacterStates::KnockDown);
    EXPECT_EQ(Hud().InstructionText->text(), content::kThrowLessonMessages[0]) << "up again: punch it again";
    EXPECT_FLOAT_EQ(player->healthSystem->currentHealth, 100);
    // It fell over where it stood and got up where it lay: it never walks.
    Vector3 moved = dummy->transform().position() - stand;
    EXPECT_NEAR(moved.y, 0, 0.05f);
    moved.y = 0;
    EXPECT_LT(engine::math::Magnitude(moved), 1.0f);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 0);
    // The one blow the player took was the test's own.
    const auto events = DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Gameplay:player:playerGothit"), 1);
}

TEST_F(TutorialThrowLessonTest, ADummyLostWithoutThePlayersThrowStandsOnItsPlaceAgain) {
    ToTheThrowLesson();
    const Vector3 place = dummy->transform().position();
    struct Case {
        const char* how;
        void (*lose)(AnimalAiController&);
    };
    const Case cases[] = {
        {"fallen into the sea",
         [](AnimalAiController& d) {
             d.transform().SetPosition({0, -6, -30});
         }},
        {"out by a death zone", [](AnimalAiController& d) { d.Dead(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::Ref<GameObject> lost(&dummy->gameObject());
        c.lose(*dummy);
        world->AdvanceFrames(2, 0.02f);
        EXPECT_FALSE(lost);
        dummy = nullptr;
        for (auto* bot : world->FindObjectsOfType<AnimalAiController>())
            if (bot->name() == "Dummy") dummy = bot;
        ASSERT_TRUE(dummy);
        EXPECT_LT(engine::math::Distance(dummy->transform().position(), place), 0.05f);
        EXPECT_EQ(Hud().InstructionText->text(), content::kThrowLessonMessages[0]);
    }
    EXPECT_EQ(engine::Prefs::Instance().GetInt("TutorialLevel"), 0);
    const auto events = TutorialEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Tutorial:End"), 0);
}

}  // namespace

// Every instruction fits on its panel in one line: the camera lesson's ran past both ends.
TEST_F(TutorialTest, EveryInstructionFitsItsPanel) {
    TutorialHud& hud = Hud();
    auto* panel = hud.InstructionPanel->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(panel);
    std::vector<std::string> texts(std::begin(content::kTutorialMessages),
                                   std::end(content::kTutorialMessages));
    texts.insert(texts.end(), std::begin(content::kThrowLessonMessages),
                 std::end(content::kThrowLessonMessages));
    texts.push_back(content::kCameraLessonMessage);
    texts.push_back(content::kWalkToAttackMessage);
    for (const std::string& t : texts)
        EXPECT_LE(engine::ui::Font::Default().LineWidth(t, hud.InstructionText->fontSize),
                  panel->sizeDelta.x - 40)
            << t;
}

// What the instruction says and the controls shown agree at every step: no walking with a hidden
// joystick, no punching without the button, no hand pointing at a joystick that is not there or
// still pointing once the player walks with it.
TEST_F(TutorialTest, InstructionsAndControlsAgreeThroughTheLessons) {
    auto shown = [](const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    auto agree = [&](const char* step) {
        SCOPED_TRACE(step);
        TutorialHud& hud = Hud();
        const std::string text = hud.InstructionText->text();
        const bool stick = hud.joystick && hud.joystick->gameObject().activeInHierarchy();
        if (text.find("joystick") != std::string::npos) EXPECT_TRUE(stick) << text;
        if (text.find("PUNCH") != std::string::npos) EXPECT_TRUE(shown(hud.attackBtn)) << text;
        if (!stick) EXPECT_FALSE(shown(hud.joystickHandObj));
    };
    agree("start");
    WalkTo("WayPoint");
    agree("camera lesson");
    EXPECT_EQ(Hud().InstructionText->text(), content::kCameraLessonMessage);
    TurnCamera(0.75f);
    agree("walk on");
    EXPECT_TRUE(Hud().joystickHandObj->activeSelf());  // the hint shows where to walk with
    // Walking with the stick: the hint has served and goes.
    script->PressKey(engine::input::Key::W);
    world->Advance(0.1, 0.02f);
    script->ReleaseKey(engine::input::Key::W);
    world->Advance(0.1, 0.02f);
    EXPECT_FALSE(Hud().joystickHandObj->activeSelf());
    TurnCamera(0.75f);
    WalkTo("TriggerAttack");
    agree("attack lesson");
    Punch();
    agree("after the punch");
    WalkTo("EndingPoint");
    agree("throw lesson");
}

namespace {

// The tutorial level as the game lays it out, from its first frame: the start, and the way back
// for a player who leaves the island.
using TutorialIslandTest = TutorialThrowLessonTest;

TEST_F(TutorialIslandTest, TheStartFacesIntoTheIslandWithNoThrowPointOrEdgeNearIt) {
    engine::Transform* start = level->transform().FindDeep("PlayerSpawnPoint");
    ASSERT_TRUE(start);
    Vector3 facing = start->forward();
    facing.y = 0;
    Vector3 inward = -start->position();
    inward.y = 0;
    EXPECT_GT(glm::dot(engine::math::Normalized(facing), engine::math::Normalized(inward)), 0.9f);
    for (auto* p : world->FindObjectsOfType<ThrowPointForPlayer>()) {
        Vector3 d = p->transform().position() - start->position();
        d.y = 0;
        EXPECT_GE(engine::math::Magnitude(d), 8.0f)
            << "a throw point at " << p->transform().position().x << ", " << p->transform().position().z;
    }
    // The fighter stands on it, and the stick held up for three seconds, as a new player's first
    // try, takes it to the first marker and keeps it on the island.
    EXPECT_LT(
        engine::math::Distance(player->transform().position(), start->position() + Vector3{0, 0.72f, 0}),
        0.1f);
    // The view looks the same way, into the island: being put on the start is no walk the
    // follow camera should turn round for.
    world->Advance(1.5, 0.02f);
    Vector3 view = engine::render::Camera::main()->transform().forward();
    view.y = 0;
    EXPECT_GT(glm::dot(engine::math::Normalized(view), engine::math::Normalized(facing)), 0.9f);
    script->Push(InputEvent::Stick(engine::input::PadAxis::LeftY, -1));
    for (int i = 0; i < 150; ++i) {
        world->Advance(0.02, 0.02f);
        ASSERT_FALSE(level->GetComponent<TutorialHandler>()->HasLeftTheIsland(gm->playerController.get()))
            << "after " << (i + 1) * 0.02 << " s";
    }
    script->Push(InputEvent::Stick(engine::input::PadAxis::LeftY, 0));
    // Straight on to the walking lesson's marker.
    EXPECT_FALSE(level->transform().FindDeep("WayPoint")->gameObject().activeSelf())
        << "the marker was reached";
}

// Into the sea (the shark takes it), twice in a row, and out by a blow that kills outright: each
// time the fighter stands on the start again, on its feet, at full health and under the player's
// control, and the lesson it was on goes on.
TEST_F(TutorialIslandTest, AFighterThatLeavesTheIslandStartsAgainInTheLessonItWasOn) {
    auto* handler = level->GetComponent<TutorialHandler>();
    engine::Transform* start = level->transform().FindDeep("PlayerSpawnPoint");
    engine::Transform* way = level->transform().FindDeep("WayPoint");
    ASSERT_TRUE(handler && start && way);
    // The walking lesson, as a new player begins it.
    const std::string lessonText = Hud().InstructionText->text();
    ASSERT_EQ(lessonText, content::kTutorialMessages[0]);
    ASSERT_TRUE(Hud().joystick->gameObject().activeSelf());
    const std::vector<std::string> eventsBefore = TutorialEvents();
    struct Case {
        const char* how;
        void (*leave)(PlayerController&);
    };
    const Case cases[] = {
        {"walked into the sea",
         [](PlayerController& p) {
             p.transform().SetPosition({0, 0.7f, -21});
         }},
        {"into the sea again",
         [](PlayerController& p) {
             p.transform().SetPosition({19, 0.7f, 3});
         }},
        {"knocked out for good", [](PlayerController& p) { p.Dead(); }},
    };
    int times = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::Ref<GameObject> lost(&gm->playerController->gameObject());
        c.leave(*gm->playerController);
        world->Advance(3, 0.02f);
        EXPECT_FALSE(lost) << "the lost fighter is gone";
        ASSERT_TRUE(gm->playerController);
        player = gm->playerController.get();
        EXPECT_EQ(handler->timesPutBack, ++times);
        EXPECT_LT(
            engine::math::Distance(player->transform().position(), start->position() + Vector3{0, 0.72f, 0}),
            0.15f);
        EXPECT_FLOAT_EQ(player->healthSystem->currentHealth, 100);
        EXPECT_FALSE(player->isDead || player->isKnockDown || player->isEliminated || !player->isActive);
        EXPECT_FALSE(player->transform().parent());
        EXPECT_EQ(player->name(), "YOU");
        // The view turned back to look into the island, as at the start.
        Vector3 view = engine::render::Camera::main()->transform().forward();
        view.y = 0;
        EXPECT_GT(glm::dot(engine::math::Normalized(view), start->forward()), 0.8f);
        // The lesson is where it was.
        EXPECT_TRUE(way->gameObject().activeSelf());
        EXPECT_EQ(Hud().InstructionText->text(), lessonText);
        EXPECT_TRUE(Hud().joystick->gameObject().activeSelf());
        EXPECT_EQ(TutorialEvents(), eventsBefore);
        // The stick moves it.
        const Vector3 before = player->transform().position();
        script->Push(InputEvent::Stick(engine::input::PadAxis::LeftX, 1));
        world->Advance(0.5, 0.02f);
        script->Push(InputEvent::Stick(engine::input::PadAxis::LeftX, 0));
        world->Advance(0.3, 0.02f);
        EXPECT_GT(engine::math::Distance(player->transform().position(), before), 1.0f) << "it walks";
        Carry(start->position());
    }
    // And the lesson goes on from there.
    WalkTo("WayPoint");
    EXPECT_FALSE(way->gameObject().activeSelf());
    const auto events = TutorialEvents();
    ASSERT_EQ(events.size(), eventsBefore.size() + 2);
    EXPECT_EQ(events[eventsBefore.size()], "Tutorial:Step1:Complete");
}

}  // namespace
