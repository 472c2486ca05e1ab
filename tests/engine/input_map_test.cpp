/*
 * Feeds scripted key, pointer and controller events into a small world and checks what reaches the
 * on-screen joystick, the touch pad, the buttons and the mouse axes. Events are queued on a
 * scripted source that the input system reads, and a test reads the widgets only after running a
 * frame, since the queued input takes effect there. The fixture builds a canvas with one joystick
 * and one full-size touch pad, and the button test adds its own buttons to it. State carries over
 * from frame to frame, so keys and sticks must be let go before the next measurement.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiSystem.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::InputAction;
using engine::input::InputEvent;
using engine::input::Key;
using engine::input::PadAxis;
using engine::input::PadButton;
namespace ui = engine::ui;

namespace {

class InputTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        script = std::make_shared<engine::input::ScriptedInputSource>();
        input = &world->GetSystem<engine::input::InputSystem>();
        input->AddSource(script);
        world->GetSystem<ui::UiSystem>();
        GameObject* c = world->CreateGameObject("Canvas");
        c->AddComponent<ui::Canvas>();
        GameObject* s = world->CreateGameObject("Stick", &c->transform());
        s->AddComponent<ui::RectTransform>()->SetAnchored({0, 1}, {300, -300}, {360, 360});
        joystick = s->AddComponent<ui::Joystick>();
        GameObject* p = world->CreateGameObject("Pad", &c->transform());
        // The pad is stretched over the canvas and created after the stick, so as the later
        // sibling it lies on top. A test that needs a pointer to reach the joystick has to reorder
        // the two first.
        p->AddComponent<ui::RectTransform>()->SetStretched();
        touchPad = p->AddComponent<ui::TouchPad>();
        canvas = c;
    }
    // Anything pushed to the script shows in the widgets only after this call. Several events
    // pushed before one call are handled within the same frame.
    void Frame() { world->AdvanceFrames(1, 0.02f); }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::input::ScriptedInputSource> script;
    // The raw pointers from here down refer to objects that belong to the world and are valid only
    // while it lives.
    engine::input::InputSystem* input = nullptr;
    ui::Joystick* joystick = nullptr;
    ui::TouchPad* touchPad = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(InputTableTest, KeysAndTheLeftStickGiveTheSameJoystickAxes) {
    struct Case {
        std::vector<Key> keys;
        Vector2 stick;  // as the device reports it: y downwards
        Vector2 axes;
    };
    // One over the square root of two: d * d + d * d = 1, so a diagonal has length 1, like a
    // straight direction. W and D together must give {d, d}, not {1, 1}.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {{Key::W}, {0, -1}, {0, 1}},
        {{Key::Down}, {0, 1}, {0, -1}},
        {{Key::A}, {-1, 0}, {-1, 0}},
        {{Key::Right}, {1, 0}, {1, 0}},
        {{Key::W, Key::D}, {d, -d}, {d, d}},
        {{Key::W, Key::Up}, {0, -1}, {0, 1}},  // two keys for one direction count once
    };
    for (const auto& c : cases) {
        for (Key k : c.keys) script->PressKey(k);
        Frame();
        const Vector2 fromKeys = joystick->Direction();
        // Keys are let go in the same frame in which the stick is tilted, so the second reading
        // comes from the stick alone. For W the stick reports y = -1 and the joystick must still
        // read +1.
        for (Key k : c.keys) script->ReleaseKey(k);
        script->Push(InputEvent::Stick(PadAxis::LeftX, c.stick.x));
        script->Push(InputEvent::Stick(PadAxis::LeftY, c.stick.y));
        Frame();
        const Vector2 fromStick = joystick->Direction();
        // A stick keeps its last value until another event changes it. Without these zeros the
        // tilt would leak into the next case and the rest check at the end of the loop would fail.
        script->Push(InputEvent::Stick(PadAxis::LeftX, 0));
        script->Push(InputEvent::Stick(PadAxis::LeftY, 0));
        Frame();
        EXPECT_NEAR(fromKeys.x, c.axes.x, 1e-4) << engine::input::KeyName(c.keys[0]);
        EXPECT_NEAR(fromKeys.y, c.axes.y, 1e-4) << engine::input::KeyName(c.keys[0]);
        EXPECT_NEAR(fromStick.x, fromKeys.x, 1e-4) << engine::input::KeyName(c.keys[0]);
        EXPECT_NEAR(fromStick.y, fromKeys.y, 1e-4) << engine::input::KeyName(c.keys[0]);
        EXPECT_EQ(joystick->Direction(), (Vector2{0, 0}));
    }
}

TEST_F(InputTableTest, AStickInsideItsDeadZoneIsStill) {
    // A tilt of 0.1 must give exactly zero on both axes, not merely a small value, hence the exact
    // comparison.
    script->Push(InputEvent::Stick(PadAxis::LeftX, 0.1f));
    Frame();
    EXPECT_EQ(joystick->Direction(), (Vector2{0, 0}));
}

TEST_F(InputTableTest, ActionsOfKeysAndControllerButtons) {
    const auto& map = engine::input::InputMap::Default();
    struct Case {
        Key key;
        PadButton pad;
        InputAction action;
    };
    const Case cases[] = {{Key::Space, PadButton::A, InputAction::Jump},
                          {Key::J, PadButton::X, InputAction::Attack},
                          {Key::K, PadButton::B, InputAction::FlyingKick},
                          {Key::L, PadButton::Y, InputAction::Throw},
                          {Key::Escape, PadButton::Start, InputAction::Pause},
                          {Key::C, PadButton::Back, InputAction::CameraMode}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.ActionFor(c.key), c.action) << engine::input::KeyName(c.key);
        EXPECT_EQ(map.ActionFor(c.pad), c.action) << engine::input::PadButtonName(c.pad);
    }
    // Movement keys drive the joystick and carry no action, so a lookup of one has to answer None.
    EXPECT_EQ(map.ActionFor(Key::W), InputAction::None);
}

TEST_F(InputTableTest, ShortcutsClickOnlyAShownButtonAndOneButtonPerPress) {
    auto make = [&](const char* name, bool active) {
        GameObject* o = world->CreateGameObject(name, &canvas->transform());
        o->AddComponent<ui::RectTransform>()->SetAnchored({1, 0}, {-100, 100}, {100, 100});
        auto* b = o->AddComponent<ui::Button>();
        // Both buttons answer to the same action and sit in the same place, so only being active
        // decides which of them a press clicks.
        b->shortcut = InputAction::Pause;
        o->SetActive(active);
        return b;
    };
    auto* pause = make("Pause", true);
    auto* resume = make("Resume", false);
    int pauses = 0, resumes = 0;
    // Each listener hides its own button and shows the other, which sets up the risk under test: a
    // press still being handled could find the newly shown button and click that as well.
    pause->AddListener([&] {
        ++pauses;
        pause->gameObject().SetActive(false);
        resume->gameObject().SetActive(true);
    });
    resume->AddListener([&] {
        ++resumes;
        resume->gameObject().SetActive(false);
        pause->gameObject().SetActive(true);
    });
    script->PressKey(Key::Escape);
    Frame();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);  // shown by the same press, not clicked by it
    script->ReleaseKey(Key::Escape);
    // The controller's Start maps to the same action as Escape, so this press clicks Resume, the
    // button now shown, and brings Pause back for the last part.
    script->Push(InputEvent::PadPress(PadButton::Start));
    Frame();
    EXPECT_EQ(resumes, 1);
    // Holding a key is one press.
    script->PressKey(Key::Escape);
    script->PressKey(Key::Escape);
    Frame();
    Frame();
    EXPECT_EQ(pauses, 2);
}

TEST_F(InputTableTest, OrbitKeysAndRightStickMoveTheTouchPad) {
    script->PressKey(Key::E);
    Frame();
    EXPECT_GT(touchPad->delta().x, 0);
    script->ReleaseKey(Key::E);
    script->PressKey(Key::Q);
    Frame();
    EXPECT_LT(touchPad->delta().x, 0);
    // Q is released in the frame that tilts the right stick. If it stayed down, its leftward turn
    // would work against the stick and the sign would prove nothing.
    script->ReleaseKey(Key::Q);
    script->Push(InputEvent::Stick(PadAxis::RightX, 1));
    Frame();
    EXPECT_GT(touchPad->delta().x, 0);
}

TEST_F(InputTableTest, MouseActsAsAFingerAndFeedsTheMouseAxes) {
    using engine::input::InputEventType;
    script->Push(InputEvent::Pointer(InputEventType::PointerDown, engine::input::MousePointer, {1000, 500}));
    Frame();
    EXPECT_TRUE(input->GetMouseButton(0));
    script->Push(InputEvent::Pointer(InputEventType::PointerMove, engine::input::MousePointer, {1050, 480}));
    Frame();
    // The pointer went from {1000, 500} to {1050, 480}, a step of {50, -20}. The mouse axes take a
    // tenth of it with y turned upwards, giving 5 and 2, while the touch pad reports the raw step
    // with y downwards.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), 2.0f);
    EXPECT_EQ(touchPad->delta(), (Vector2{50, -20}));
    script->Push(InputEvent::Pointer(InputEventType::PointerUp, engine::input::MousePointer, {1050, 480}));
    Frame();
    EXPECT_FALSE(input->GetMouseButton(0));
}

TEST_F(InputTableTest, DraggingTheJoystickWithTheMouseDoesNotTurnTheCamera) {
    using engine::input::InputEventType;
    const auto mouse = engine::input::MousePointer;
    joystick->transform().SetAsLastSibling();  // above the touch pad, as on the HUD
    script->Push(InputEvent::Pointer(InputEventType::PointerDown, mouse, {300, 780}));  // on the joystick
    Frame();
    script->Push(InputEvent::Pointer(InputEventType::PointerMove, mouse, {400, 780}));
    Frame();
    EXPECT_GT(joystick->Horizontal(), 0.4f);
    // The pointer moved 100 to the right, which would read as 10 on this axis if it were free. The
    // joystick has claimed the pointer, so the axis stays at zero and the camera does not turn.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 0.0f);
    script->Push(InputEvent::Pointer(InputEventType::PointerUp, mouse, {400, 780}));
    Frame();
    // The claim ends with the release. If it lasted, later mouse moves would go on being withheld
    // from the axes.
    EXPECT_FALSE(input->PointerClaimed(mouse));
}

TEST_F(InputTableTest, ControllersPluggedInAndOut) {
    script->Push(InputEvent{engine::input::InputEventType::PadAdded});
    Frame();
    EXPECT_EQ(input->controllersConnected(), 1);
    script->Push(InputEvent::Stick(PadAxis::LeftX, 1));
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), 1, 1e-4);
    // Unplugging lets go of the stick.
    script->Push(InputEvent{engine::input::InputEventType::PadRemoved});
    Frame();
    EXPECT_EQ(input->controllersConnected(), 0);
    // No zero stick event was pushed after the tilt, so the rest position here can only come from
    // handling the removal itself.
    EXPECT_EQ(joystick->Direction(), (Vector2{0, 0}));
}

}  // namespace
