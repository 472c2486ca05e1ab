/*
 * Runs small UI components inside a live engine world and checks what they leave behind: recorded
 * calls, error lines, listener counts, transforms and object lifetime. Most tests share a fixture
 * that builds a new world with one recording fighter and collects error lines from the engine log.
 * A test adds a component, sets its fields, advances the world by a fixed number of frames or
 * seconds, then acts and checks. Time moves only through those explicit advances, so the expected
 * moments can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callables.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/camera/LookatCamera.h"
#include "game/interface/hud/ButtonFunctionality.h"
#include "game/interface/hud/ButtonHandler.h"
#include "game/interface/util/FramesPerSecond.h"
#include "game/interface/util/PlatformManager.h"
#include "game/interface/util/UtilityMethods.h"
#include "game/interface/util/autoDestroy.h"
#include "game/interface/util/onEnableAnimation.h"

using engine::GameObject;

namespace {

// A player fighter with one operation per kind of argument.
class ProbeFighter : public PlayerController {
public:
    std::vector<std::string> calls;
    void Jump() { calls.push_back("Jump"); }
    void Punch(int n) { calls.push_back("Punch " + std::to_string(n)); }
    // std::to_string writes six decimals, so a button named "1.5" is recorded as "Lean 1.500000".
    void Lean(float f) { calls.push_back("Lean " + std::to_string(f)); }
    void Shout(std::string s) { calls.push_back("Shout " + s); }
};
// Buttons pick an operation by its name as a string. These four names are the ones the cases can
// reach; "Fly" is absent on purpose and yields the "Method not found" error.
ENGINE_CALLABLE(ProbeFighter, Jump);
ENGINE_CALLABLE(ProbeFighter, Punch);
ENGINE_CALLABLE(ProbeFighter, Lean);
ENGINE_CALLABLE(ProbeFighter, Shout);

class UiUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        // The sink keeps error lines only and copies each view into a string. It captures the
        // fixture, so it must be removed before the fixture is destroyed, which TearDown does.
        engine::Log::SetSink([this](engine::Log::Level l, std::string_view m) {
            if (l == engine::Log::Level::Error) errors.emplace_back(m);
        });
        fighter = world->CreateGameObject("YOU")->AddComponent<ProbeFighter>();
    }
    void TearDown() override { engine::Log::SetSink(nullptr); }

    // A button named `name` calling `function` on the fighter, clicked once.
    void Press(const std::string& name, const std::string& function) {
        GameObject* o = world->CreateGameObject(name);
        auto* button = o->AddComponent<engine::ui::Button>();
        auto* bf = o->AddComponent<ButtonFunctionality>();
        bf->functionName = function;
        world->AdvanceFrames(1);  // Start binds the click handler
        // The test supplies the fighter by hand. Without this assignment a click has no target,
        // the situation ButtonWithoutAFighterDoesNothing checks.
        bf->playerController = fighter;
        button->Click();
    }

    std::unique_ptr<engine::World> world;
    ProbeFighter* fighter = nullptr;
    std::vector<std::string> errors;
};

TEST_F(UiUtilTest, ButtonCallsThePlayersOperationWithTheArgumentInItsName) {
    struct Case {
        const char* button;
        const char* function;
        const char* call;   // "" for no call
        const char* error;  // start of the error line, "" for none
    };
    // The object name is the argument text, and the operation's parameter type decides how it is
    // parsed. "2.5" is refused for the integer operation Punch rather than cut down to 2, and a
    // refused argument means no call at all.
    const Case cases[] = {
        {"JumpButton", "Jump", "Jump", ""},
        {"2", "Punch", "Punch 2", ""},
        {"1.5", "Lean", "Lean 1.500000", ""},
        {"hello", "Shout", "Shout hello", ""},
        {"abc", "Lean", "", "Cannot parse the button name \"abc\" as a float"},
        {"2.5", "Punch", "", "Cannot parse the button name \"2.5\" as a integer"},
        {"X", "Fly", "", "Method not found: Fly"},
    };
    for (const auto& c : cases) {
        // One fighter and one error list serve the whole table, so both are emptied to keep a case
        // from seeing the previous one's results.
        fighter->calls.clear();
        errors.clear();
        Press(c.button, c.function);
        if (*c.call) {
            // ASSERT leaves the test here on a wrong count, so the index below never reads an
            // empty vector.
            ASSERT_EQ(fighter->calls.size(), 1u) << c.button;
            EXPECT_EQ(fighter->calls[0], c.call);
        } else {
            EXPECT_TRUE(fighter->calls.empty()) << c.button;
        }
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.button;
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the line begins with the expected text.
            EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.button;
        }
    }
}

TEST_F(UiUtilTest, ButtonWithoutAFighterDoesNothing) {
    GameObject* o = world->CreateGameObject("JumpButton");
    auto* button = o->AddComponent<engine::ui::Button>();
    o->AddComponent<ButtonFunctionality>()->functionName = "Jump";
    world->AdvanceFrames(1);
    button->Click();
    EXPECT_TRUE(fighter->calls.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiUtilTest, ButtonHandlerRaisesTheClickAndLetsGoWhenHidden) {
    int clicks = 0;
    // The listener list is static and outlives this test, while the lambda refers to a local
    // counter. It has to be cleared before the function returns.
    CustomUI::ButtonHandler::OnButtonClick.push_back([&] { ++clicks; });
    GameObject* o = world->CreateGameObject("B");
    auto* button = o->AddComponent<engine::ui::Button>();
    o->AddComponent<CustomUI::ButtonHandler>();
    world->AdvanceFrames(1);
    button->Click();
    EXPECT_EQ(clicks, 1);
    o->SetActive(false);
    EXPECT_EQ(button->listenerCount(), 0u);
    // Showing the object again restores the listener without a frame in between. The final count
    // of 1 shows that it was not added twice.
    o->SetActive(true);
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->listenerCount(), 1u);
    CustomUI::ButtonHandler::OnButtonClick.clear();
}

TEST(UtilityMethodsTest, ClampedEulerAngles) {
    struct Case {
        engine::Vector3 in, out;
    };
    // Only angles above 180 lose a full turn: 190 becomes -170 and 359 becomes -1. Exactly 180
    // stays, and so does -200, since nothing is added at the low end.
    const Case cases[] = {{{190, 180, -10}, {-170, 180, -10}},
                          {{359, 0, 270}, {-1, 0, -90}},
                          {{180.5f, -200, 90}, {-179.5f, -200, 90}}};
    for (const auto& c : cases) {
        const auto v = UtilityMethods::ClampedEulerAngles(c.in);
        EXPECT_FLOAT_EQ(v.x, c.out.x);
        EXPECT_FLOAT_EQ(v.y, c.out.y);
        EXPECT_FLOAT_EQ(v.z, c.out.z);
    }
}

TEST_F(UiUtilTest, AutoDestroyReactivatedSchedulesASecondDestructionAndTheFirstStillHappens) {
    GameObject* o = world->CreateGameObject("Puff");
    auto* d = o->AddComponent<autoDestroy>();
    d->destroyTime = 1.0f;
    // The reference turns false once the object is destroyed, so it can be tested when the raw
    // pointer no longer may be used.
    engine::Ref<GameObject> ref(o);
    world->Advance(0.5, 0.02f);
    o->SetActive(false);
    o->SetActive(true);  // a second destruction at 1.5 s
    // The clock is now at about 0.95 s, just short of the first deadline; the next advance takes
    // it to 1.05 s. Hiding the object did not cancel that first destruction.
    world->Advance(0.45, 0.02f);
    EXPECT_TRUE(ref);
    world->Advance(0.1, 0.02f);
    EXPECT_FALSE(ref);  // the first one, at 1 s
}

TEST_F(UiUtilTest, FramesPerSecondSamplesOverItsInterval) {
    auto* fps = world->CreateGameObject("Fps")->AddComponent<FramesPerSecond>();
    world->AdvanceFrames(1, 0.02f);
    EXPECT_GT(fps->frames, 0);
    // Thirty frames of 0.02 s cover 0.6 s, enough for a sample to complete, and 1 / 0.02 gives the
    // expected 50.
    world->AdvanceFrames(30, 0.02f);
    EXPECT_NEAR(fps->lastRate, 50.0f, 0.5f);
    EXPECT_LE(fps->timeleft, fps->updateInterval);
}

TEST_F(UiUtilTest, PlatformManagerLoadsThePluginTemplateOfItsPlatform) {
    int built = 0;
    engine::Prefabs::Register("PluginPrefabs/DEFAULT", [&](GameObject&) { ++built; });
    world->CreateGameObject("Platform")->AddComponent<PlatformManager>();
    // No frame has been advanced, so the template must be built while the component is being
    // added.
    EXPECT_EQ(built, 1);
    EXPECT_STREQ(PlatformManager::Name(PlatformManager::PlatformType::ANDROID_HUAWEI), "ANDROID_HUAWEI");
}

// A billboard lies square to the view of the camera that draws the frame and stands upright in
// it: seen from straight above, from a rolled camera, and from a close-up that took over.
TEST_F(UiUtilTest, LookatCameraFacesTheDrawingCameraUprightInIt) {
    GameObject* cam = world->CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::render::Camera>();
    GameObject* close = world->CreateGameObject("CloseUp");
    // The higher priority makes this camera draw whenever it is active, even though the main
    // camera stays active too.
    close->AddComponent<engine::render::Camera>()->priority = 10;
    close->SetActive(false);
    GameObject* bill = world->CreateGameObject("Name");
    bill->AddComponent<LookatCamera>();
    bill->transform().SetPosition({0, 1, 0});
    struct Case {
        const char* name;
        engine::Vector3 at;
        engine::Vector3 euler;
        bool closeUp;
    };
    // Angles are in degrees. In the second case the line from camera to billboard drops 4 over 6,
    // about 33.7 degrees, while the camera pitches 30, so a billboard aimed at the camera's
    // position would miss the tolerance. From straight above, the view runs along the world's
    // vertical, so upright can only come from the camera's own up.
    const Case cases[] = {
        {"behind, level", {0, 1, -10}, {0, 0, 0}, false},
        {"from the side, looking down", {6, 5, 0}, {30, -90, 0}, false},
        {"straight above", {0, 9, 0}, {90, 0, 0}, false},
        {"rolled", {0, 1, 10}, {0, 180, 40}, false},
        {"close-up from the side", {-3, 2, 0.5f}, {15, 80, 0}, true},
    };
    for (const Case& c : cases) {
        GameObject* drawing = c.closeUp ? close : cam;
        close->SetActive(c.closeUp);
        // The main camera stays where the last case left it, elsewhere: the close-up draws.
        drawing->transform().SetPosition(c.at);
        drawing->transform().SetRotation(engine::math::Euler(c.euler.x, c.euler.y, c.euler.z));
        world->AdvanceFrames(2);
        const engine::Transform& view = drawing->transform();
        EXPECT_LT(engine::math::Angle(bill->transform().forward(), -view.forward()), 0.5f) << c.name;
        EXPECT_LT(engine::math::Angle(bill->transform().up(), view.up()), 0.5f) << c.name;
    }
}

TEST_F(UiUtilTest, OnEnableAnimationPopsTheWidgetInAfterASecond) {
    GameObject* o = world->CreateGameObject("Panel");
    o->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    // Hidden first, so that the component is enabled only after its transform has been assigned.
    o->SetActive(false);
    auto* anim = o->AddComponent<onEnableAnimation>();
    anim->_rectransform = &o->transform();
    o->SetActive(true);
    world->Advance(0.9, 0.02f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.5f);
    // About 2.2 s have passed since enabling. The scale ends at 1, not at the 0.5 it started from.
    world->Advance(1.3, 0.02f);
    EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4);
}

}  // namespace
