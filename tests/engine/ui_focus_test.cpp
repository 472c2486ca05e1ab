/*
 * Sends scripted key and controller events through the InputSystem and checks which button the
 * UiSystem holds in focus and which listeners ran. The helpers push a press with its release and
 * advance one frame, so a check after them sees the outcome. Listeners append a name to clicks,
 * which makes it an ordered record of the presses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

using engine::GameObject;
using engine::input::InputEvent;
using engine::input::Key;
using engine::input::PadAxis;
using engine::input::PadButton;
namespace ui = engine::ui;

namespace {

// A menu of four buttons: PLAY in the middle, LEFT and RIGHT beside it, BACK under it.
class UiFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        script = std::make_shared<engine::input::ScriptedInputSource>();
        // The system and the fixture share the source: tests push events into it later and the
        // system reads them during a frame.
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
        canvas = world->CreateGameObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        play = Make("Play", {0, 0}, true);
        left = Make("Left", {-500, 0});
        // Right stands 40 units off the row, so moving sideways must also work between buttons
        // that are not exactly level.
        right = Make("Right", {500, 40});
        back = Make("Back", {0, 350});
        // This marks the button that Escape and the controller's B press, wherever the focus is.
        back->cancel = true;
        // A frame runs before any check, so that the focus has settled on the default button.
        world->AdvanceFrames(1);
    }
    // Positions are offsets from the canvas centre with y growing downwards, which is why Back at
    // 350 is under Play. The object owns the returned button.
    ui::Button* Make(const std::string& name, engine::Vector2 pos, bool isDefault = false) {
        GameObject* o = world->CreateGameObject(name, &canvas->transform());
        o->AddComponent<ui::RectTransform>()->SetAnchored({0.5f, 0.5f}, pos, {300, 150});
        o->AddComponent<ui::Image>();
        auto* b = o->AddComponent<ui::Button>();
        b->focusable = true;
        b->defaultFocus = isDefault;
        // The name is captured by value because the listener outlives the argument.
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::string Focused() {
        // With nothing in focus the result is null, reported as an empty name.
        auto* b = world->GetSystem<ui::UiSystem>().focused();
        return b ? b->name() : "";
    }
    void Key1(Key k) {
        // Both events fall in the same frame, so a press must count even if the key is already up
        // when the frame ends.
        script->Push(InputEvent::KeyPress(k));
        script->Push(InputEvent::KeyRelease(k));
        world->AdvanceFrames(1);
    }
    void Pad(PadButton b) {
        script->Push(InputEvent::PadPress(b, true));
        script->Push(InputEvent::PadPress(b, false));
        world->AdvanceFrames(1);
    }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::input::ScriptedInputSource> script;
    GameObject* canvas = nullptr;
    ui::Button *play = nullptr, *left = nullptr, *right = nullptr, *back = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiFocusTest, ArrowsMoveTheFocusEnterPressesEscGoesBack) {
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(play->isFocused());
    Key1(Key::Right);
    EXPECT_EQ(Focused(), "Right");
    EXPECT_FALSE(play->isFocused());
    Key1(Key::Right);  // nothing further that way
    EXPECT_EQ(Focused(), "Right");
    // Two steps: Right to Play, then Play to Left.
    Key1(Key::Left);
    Key1(Key::Left);
    EXPECT_EQ(Focused(), "Left");
    // Back is not straight below Left but 500 across and 350 down; it still counts as the way
    // down.
    Key1(Key::Down);
    EXPECT_EQ(Focused(), "Back");
    // From Back, Play is straight above and wins over Left and Right.
    Key1(Key::Up);
    EXPECT_EQ(Focused(), "Play");
    Key1(Key::Return);
    // The focus is on Play, yet Escape clicks Back without moving there first.
    Key1(Key::Escape);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Back"}));
}

TEST_F(UiFocusTest, ControllerDPadStickFlicksAndButtons) {
    Pad(PadButton::DPadLeft);
    EXPECT_EQ(Focused(), "Left");
    // One flick is one step, however long the stick is held out.
    script->Push(InputEvent::Stick(PadAxis::LeftX, 0.9f));
    world->AdvanceFrames(1);
    script->Push(InputEvent::Stick(PadAxis::LeftX, 1.0f));
    // The stick goes from 0.9 to 1.0 without passing the centre, so neither the new event nor the
    // extra frames may add a step.
    world->AdvanceFrames(3);
    EXPECT_EQ(Focused(), "Play");
    // Letting the stick return to 0 arms it again; the next push is a second step, from Play to
    // Right.
    script->Push(InputEvent::Stick(PadAxis::LeftX, 0.0f));
    world->AdvanceFrames(1);
    script->Push(InputEvent::Stick(PadAxis::LeftX, 0.9f));
    world->AdvanceFrames(1);
    EXPECT_EQ(Focused(), "Right");
    // A presses the focused button and B the cancel button, so the record holds Right and then
    // Back.
    Pad(PadButton::A);
    Pad(PadButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Back"}));
}

TEST_F(UiFocusTest, APopUpInFrontTakesTheFocusAndTheDrawListShowsIt) {
    // A pop-up on a canvas above, covering the menu with a blocking panel.
    GameObject* popup = world->CreateGameObject("Popup");
    // The higher order puts this canvas in front of the menu, which keeps its default order.
    popup->AddComponent<ui::Canvas>()->sortingOrder = 5;
    GameObject* dim = world->CreateGameObject("Dim", &popup->transform());
    dim->AddComponent<ui::RectTransform>()->SetStretched();
    dim->AddComponent<ui::Panel>();
    GameObject* ok = world->CreateGameObject("Ok", &dim->transform());
    ok->AddComponent<ui::RectTransform>()->SetAnchored({0.5f, 0.5f}, {0, 0}, {200, 100});
    ok->AddComponent<ui::Image>();
    auto* okButton = ok->AddComponent<ui::Button>();
    okButton->focusable = true;
    okButton->AddListener([this] { clicks.push_back("Ok"); });
    // Ok is not marked as the default, but the focus must move to it because Play is now covered.
    world->AdvanceFrames(1);
    EXPECT_EQ(Focused(), "Ok");
    // The four menu buttons stay active and focusable; being covered is what takes them off the
    // list.
    EXPECT_EQ(world->GetSystem<ui::UiSystem>().FocusCandidates().size(), 1u);
    Key1(Key::Left);  // the menu under the pop-up cannot take it
    EXPECT_EQ(Focused(), "Ok");
    // The focused button is drawn with a rim just around it, before its own quad.
    const auto list = ui::BuildUiDrawList(world->GetSystem<ui::UiSystem>().Layout({1920, 1080}), nullptr);
    int rims = 0;
    // The rim shows up as two neighbouring quads of the same owner, the first one wider. Writing i
    // + 1 < size() keeps the unsigned arithmetic from wrapping on an empty list.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].owner == ok && list[i + 1].owner == ok && list[i].rect.w > list[i + 1].rect.w) ++rims;
    EXPECT_EQ(rims, 1);
    Key1(Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    // Hiding the canvas object also takes the panel and Ok out of play, so the menu can be reached
    // again.
    popup->SetActive(false);
    world->AdvanceFrames(1);
    EXPECT_EQ(Focused(), "Play");  // back to the menu's default
}

}  // namespace
