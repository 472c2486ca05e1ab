/*
 * Exercises the widgets by building a small canvas, feeding it pointer events and reading back
 * screen rectangles, widget state and draw quads. Events are queued on a scripted source and take
 * effect when the world runs frames, so input tests push, advance and then check. Layout and draw
 * list tests skip input and ask the UI system directly. Screen coordinates start at the top left
 * with y growing downwards, and widgets are placed by an anchor in the parent plus an offset. The
 * font tests at the end need no world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetAnimator.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::InputEvent;
using engine::input::InputEventType;
namespace ui = engine::ui;

namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        script = std::make_shared<engine::input::ScriptedInputSource>();
        auto& in = world->GetSystem<engine::input::InputSystem>();
        in.AddSource(script);
        // The screen has the size of the reference canvas, so offsets and sizes in the tests are
        // screen pixels one to one unless a test changes it.
        in.screenSize = {1920, 1080};
        world->GetSystem<ui::UiSystem>();
        canvasObj = world->CreateGameObject("Canvas");
        canvas = canvasObj->AddComponent<ui::Canvas>();
    }
    GameObject* Widget(const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                       GameObject* parent = nullptr) {
        // Without a parent the widget hangs directly under the canvas. Siblings made later lie on
        // top, which the tap and cover tests rely on.
        GameObject* o = world->CreateGameObject(name, &(parent ? parent : canvasObj)->transform());
        o->AddComponent<ui::RectTransform>()->SetAnchored(anchor, pos, size);
        return o;
    }
    // The expectation makes a hidden or unplaced widget fail by name; the rectangle handed back is
    // then of no use.
    ui::Rect RectOf(GameObject* o) {
        ui::Rect r;
        EXPECT_TRUE(world->GetSystem<ui::UiSystem>().ScreenRect(*o, r)) << o->name;
        return r;
    }
    // This only queues the event. Two calls without a frame between them are handled in the same
    // frame, which the touch pad test makes use of.
    void Pointer(InputEventType t, Vector2 p, int64_t id = 0) { script->Push(InputEvent::Pointer(t, id, p)); }

    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::input::ScriptedInputSource> script;
    GameObject* canvasObj = nullptr;
    ui::Canvas* canvas = nullptr;
};

TEST_F(UiTest, AnchorsPlaceWidgetsOnTheReferenceScreenAndScaleToTheRealOne) {
    // The offset leads from the anchor to the widget's centre, while the expected rectangle starts
    // at its top left corner. In the first case the centre is (300, 1080 - 300) and half of 100
    // comes off both ways, giving (250, 730). In the last one offset and size are halved as well:
    // 150 - 25 = 125 and 540 - 150 - 25 = 365.
    struct Case {
        Vector2 screen;
        Vector2 anchor;
        Vector2 pos;
        ui::Rect expected;
    };
    // Reference 1920 x 1080; a 960 x 540 screen halves everything.
    const Case cases[] = {
        {{1920, 1080}, {0, 1}, {300, -300}, {300 - 50, 1080 - 300 - 50, 100, 100}},
        {{1920, 1080}, {1, 0}, {-100, 100}, {1920 - 100 - 50, 100 - 50, 100, 100}},
        {{1920, 1080}, {0.5f, 0.5f}, {0, 0}, {960 - 50, 540 - 50, 100, 100}},
        {{960, 540}, {0, 1}, {300, -300}, {125, 540 - 175, 50, 50}},
    };
    GameObject* w = Widget("W", {0, 0}, {0, 0}, {100, 100});
    auto* rt = w->GetComponent<ui::RectTransform>();
    for (const auto& c : cases) {
        world->GetSystem<engine::input::InputSystem>().screenSize = c.screen;
        rt->SetAnchored(c.anchor, c.pos, {100, 100});
        const ui::Rect r = RectOf(w);
        EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.screen.x;
        EXPECT_NEAR(r.y, c.expected.y, 0.01);
        EXPECT_NEAR(r.w, c.expected.w, 0.01);
        EXPECT_NEAR(r.h, c.expected.h, 0.01);
    }
}

TEST_F(UiTest, StretchedWidgetsAndScaleAboutThePivot) {
    GameObject* panel = world->CreateGameObject("Panel", &canvasObj->transform());
    // The four insets run left, top, right, bottom. Width loses 10 + 30 and height 20 + 40, which
    // leaves 1880 x 1020 at (10, 20).
    panel->AddComponent<ui::RectTransform>()->SetStretched(10, 20, 30, 40);
    ui::Rect r = RectOf(panel);
    EXPECT_EQ(r, (ui::Rect{10, 20, 1920 - 40, 1080 - 60}));

    GameObject* child = Widget("Child", {0.5f, 0.5f}, {0, 0}, {200, 100}, panel);
    // The pivot is in the middle, so 200 x 100 shrinks to 100 x 50 around the same centre, here
    // that of the panel and not of the screen.
    child->transform().SetLocalScale({0.5f, 0.5f, 1});
    const ui::Rect pr = RectOf(panel);
    const ui::Rect cr = RectOf(child);
    EXPECT_NEAR(cr.w, 100, 0.01);
    EXPECT_NEAR(cr.h, 50, 0.01);
    EXPECT_NEAR(cr.center().x, pr.center().x, 0.01);
    EXPECT_NEAR(cr.center().y, pr.center().y, 0.01);
    // Hidden widgets have no place on screen.
    child->SetActive(false);
    ui::Rect none;
    EXPECT_FALSE(world->GetSystem<ui::UiSystem>().ScreenRect(*child, none));
}

TEST_F(UiTest, ATapClicksTheTopmostButtonAndOnlyWhenInteractable) {
    // Both buttons are centred on (960, 540). Under covers x from 810 to 1110 and Over from 910 to
    // 1010, so a tap at 1080 reaches only Under.
    GameObject* under = Widget("Under", {0.5f, 0.5f}, {0, 0}, {300, 300});
    GameObject* over = Widget("Over", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* bUnder = under->AddComponent<ui::Button>();
    auto* bOver = over->AddComponent<ui::Button>();
    int underClicks = 0, overClicks = 0;
    bUnder->AddListener([&] { ++underClicks; });
    // The id is kept because removing a listener later needs it.
    const int id = bOver->AddListener([&] { ++overClicks; });

    script->Tap({960, 540});
    world->AdvanceFrames(3);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);

    script->Tap({960 + 120, 540});  // outside the small button, inside the big one
    world->AdvanceFrames(3);
    EXPECT_EQ(underClicks, 1);

    bOver->interactable = false;  // still on top: swallows the tap, calls nothing
    script->Tap({960, 540});
    world->AdvanceFrames(3);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(bOver->CurrentTint(), bOver->disabledColor);

    bOver->interactable = true;
    // The button is interactable again, so a count that stays at 1 shows that the listener is
    // gone, not that the tap was refused.
    bOver->RemoveListener(id);
    script->Tap({960, 540});
    world->AdvanceFrames(3);
    EXPECT_EQ(overClicks, 1);
}

TEST_F(UiTest, ReleasingOutsideTheButtonIsNoClickAndThePressedLookFollowsTheFinger) {
    GameObject* o = Widget("B", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* b = o->AddComponent<ui::Button>();
    int clicks = 0;
    b->AddListener([&] { ++clicks; });
    Pointer(InputEventType::PointerDown, {960, 540});
    world->AdvanceFrames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->CurrentTint(), b->pressedColor);
    // The button ends at x = 1010. The finger is still down at 1300, yet the pressed look goes at
    // once, and the release out there does not count as a click.
    Pointer(InputEventType::PointerMove, {1300, 540});
    world->AdvanceFrames(1);
    EXPECT_FALSE(b->isPressed());
    Pointer(InputEventType::PointerUp, {1300, 540});
    world->AdvanceFrames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ABlockingPanelShieldsTheWidgetsUnderIt) {
    GameObject* o = Widget("B", {0.5f, 0.5f}, {0, 0}, {100, 100});
    int clicks = 0;
    o->AddComponent<ui::Button>()->AddListener([&] { ++clicks; });
    // The cover is made after the button and fills the canvas, so it is on top. It has no image:
    // the Panel alone stops the tap, and hiding it lets the same tap through.
    GameObject* cover = world->CreateGameObject("Cover", &canvasObj->transform());
    cover->AddComponent<ui::RectTransform>()->SetStretched();
    cover->AddComponent<ui::Panel>();
    script->Tap({960, 540});
    world->AdvanceFrames(3);
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
    script->Tap({960, 540});
    world->AdvanceFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, JoystickAxesDeadZoneAndKnob) {
    GameObject* o = Widget("Stick", {0, 1}, {300, -300}, {400, 400});  // centre (300, 780), radius 200
    auto* j = o->AddComponent<ui::Joystick>();
    GameObject* knob = Widget("Knob", {0.5f, 0.5f}, {0, 0}, {100, 100}, o);
    j->knob = knob->GetComponent<ui::RectTransform>();
    // An axis is the finger's distance from the centre divided by the radius: 100 / 200 = 0.5. At
    // y = 1180 the distance of 400 is cut to 200, which gives -1. The dead zone zeroes the axes
    // but not the knob, which still follows the finger by 10.
    struct Case {
        Vector2 finger;
        Vector2 axes;
        Vector2 knobOffset;
    };
    const Case cases[] = {
        {{400, 780}, {0.5f, 0}, {100, 0}},   // half way right
        {{300, 680}, {0, 0.5f}, {0, -100}},  // up is positive, the knob goes up the screen
        {{300, 1180}, {0, -1}, {0, 200}},    // beyond the ring: clamped to the edge
        {{310, 780}, {0, 0}, {10, 0}},       // inside the dead zone (0.05 < 0.1)
    };
    // The stick is taken by a press inside it and then follows that finger's id, so the later
    // moves count even where they leave the ring.
    Pointer(InputEventType::PointerDown, {300, 780}, 3);
    for (const auto& c : cases) {
        Pointer(InputEventType::PointerMove, c.finger, 3);
        world->AdvanceFrames(1);
        EXPECT_NEAR(j->Horizontal(), c.axes.x, 1e-4) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(j->Vertical(), c.axes.y, 1e-4) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(j->knob->anchoredPosition.x, c.knobOffset.x, 1e-3);
        EXPECT_NEAR(j->knob->anchoredPosition.y, c.knobOffset.y, 1e-3);
    }
    // The release comes at y = 1180, outside the stick and below the screen, and must still let
    // go. Otherwise the last direction would stay on.
    Pointer(InputEventType::PointerUp, {300, 1180}, 3);
    world->AdvanceFrames(1);
    EXPECT_FALSE(j->isHeld());
    EXPECT_EQ(j->Direction(), (Vector2{0, 0}));
    EXPECT_EQ(j->knob->anchoredPosition, (Vector2{0, 0}));
}

TEST_F(UiTest, TwoFingersAtOnceJoystickAndButton) {
    GameObject* s = Widget("Stick", {0, 1}, {300, -300}, {400, 400});
    auto* j = s->AddComponent<ui::Joystick>();
    // Anchored to the bottom right corner, its centre is (1920 - 200, 1080 - 200) = (1720, 880),
    // where the second finger taps.
    GameObject* bo = Widget("Attack", {1, 1}, {-200, -200}, {200, 200});
    int clicks = 0;
    bo->AddComponent<ui::Button>()->AddListener([&] { ++clicks; });
    Pointer(InputEventType::PointerDown, {300, 780}, 1);
    // 200 to the right of the centre is the full radius, so the axis reads 1 and must keep doing
    // so through the other finger's press and release.
    Pointer(InputEventType::PointerMove, {500, 780}, 1);
    world->AdvanceFrames(1);
    script->Tap({1720, 880}, 2);
    world->AdvanceFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-4);  // the first finger still holds the stick
}

TEST_F(UiTest, TouchPadReportsDragDeltasPerFrame) {
    GameObject* o = world->CreateGameObject("Pad", &canvasObj->transform());
    o->AddComponent<ui::RectTransform>()->SetStretched();
    auto* pad = o->AddComponent<ui::TouchPad>();
    Pointer(InputEventType::PointerDown, {1000, 500});
    world->AdvanceFrames(1);
    // A press sets the starting point and is no movement in itself.
    EXPECT_EQ(pad->delta(), (Vector2{0, 0}));
    Pointer(InputEventType::PointerMove, {1030, 490});
    Pointer(InputEventType::PointerMove, {1040, 480});
    world->AdvanceFrames(1);
    // Both moves fall in one frame and add up, from (1000, 500) to (1040, 480). The y value keeps
    // the screen's direction, so moving up is negative, unlike on the joystick.
    EXPECT_EQ(pad->delta(), (Vector2{40, -20}));
    world->AdvanceFrames(1);
    // The delta belongs to a single frame: a finger resting on the pad gives zero but goes on
    // dragging.
    EXPECT_EQ(pad->delta(), (Vector2{0, 0}));
    EXPECT_TRUE(pad->isDragging());
}

TEST_F(UiTest, GridLayoutPlacesShownChildrenRowByRow) {
    GameObject* grid = Widget("Grid", {0, 0}, {0, 0}, {1000, 1000});
    // With anchor and pivot both at the top left, the grid starts at (0, 0), and the expected
    // rectangles can be read as plain cell positions.
    grid->GetComponent<ui::RectTransform>()->pivot = {0, 0};
    auto* layout = grid->AddComponent<ui::GridLayout>();
    layout->cellSize = {200, 50};
    layout->spacing = {10, 5};
    layout->columns = 2;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(Widget(("Row" + std::to_string(i)).c_str(), {0, 0}, {0, 0}, {1, 1}, grid));
    // A hidden child takes no cell, so Row2 moves up beside Row0 at x = 200 + 10, and Row3 opens
    // the second row at y = 50 + 5. The cell size also replaces the children's own 1 x 1.
    rows[1]->SetActive(false);
    layout->Arrange();
    EXPECT_EQ(RectOf(rows[0]), (ui::Rect{0, 0, 200, 50}));
    EXPECT_EQ(RectOf(rows[2]), (ui::Rect{210, 0, 200, 50}));
    EXPECT_EQ(RectOf(rows[3]), (ui::Rect{0, 55, 200, 50}));
}

TEST_F(UiTest, WidgetAnimatorPopsFromNothingPastFullSizeAndSettles) {
    GameObject* o = Widget("Label", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* anim = o->AddComponent<ui::WidgetAnimator>();
    anim->Restart();
    // The scale is zero straight after Restart, before a frame runs, so the widget is not seen at
    // full size first.
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.0f);
    float peak = 0;
    // Thirty frames of 0.02 seconds give 0.6 seconds. The scale is sampled after each one because
    // the swing past full size is over by the end of the loop.
    for (int i = 0; i < 30; ++i) {
        world->AdvanceFrames(1, 0.02f);
        peak = std::max(peak, o->transform().localScale().x);
    }
    EXPECT_GT(peak, 1.1f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);
    // Restarting after the end must begin again from zero, so the animator can be used more than
    // once.
    anim->Restart();
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.0f);
}

TEST_F(UiTest, DrawListHasImagesWithTheirFillTintAndTextInOrder) {
    GameObject* bar = Widget("Bar", {0, 0}, {200, 100}, {200, 40});
    auto* img = bar->AddComponent<ui::Image>();
    img->fillMethod = ui::FillMethod::Horizontal;
    // The bar spans x from 100 to 300. A quarter fill draws 50 of its 200 pixels and ends the
    // texture at 0.25, so the picture is cut off, not squeezed.
    img->fillAmount = 0.25f;
    GameObject* timer = Widget("Timer", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* pie = timer->AddComponent<ui::Image>();
    pie->sprite = "circle";
    pie->fillMethod = ui::FillMethod::Radial;
    pie->fillAmount = 0.4f;
    GameObject* b = Widget("Btn", {1, 1}, {-100, -100}, {100, 100});
    b->AddComponent<ui::Image>()->color = engine::Color(1, 0, 0, 1);
    auto* button = b->AddComponent<ui::Button>();
    // The pressed state is set by hand, so no pointer or frame is needed for the tint to reach the
    // draw list.
    button->SetPressed(true);
    // Text and image share one object here; the image's quad comes first and the glyphs follow, so
    // the caption lies on top of the button.
    b->AddComponent<ui::Text>()->SetText("Go");
    GameObject* hidden = Widget("Hidden", {0.5f, 0.5f}, {0, 0}, {100, 100});
    hidden->AddComponent<ui::Image>()->color = engine::Color(0, 0, 0, 0);  // fully transparent: not drawn

    const auto quads =
        ui::BuildUiDrawList(world->GetSystem<ui::UiSystem>().Layout({1920, 1080}), &ui::Font::Default());
    // The quads are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(quads.size(), 5u);  // bar, pie, button, "G", "o"
    EXPECT_EQ(quads[0].rect, (ui::Rect{100, 80, 50, 40}));
    EXPECT_FLOAT_EQ(quads[0].uv1.x, 0.25f);
    EXPECT_EQ(quads[1].shape, ui::QuadShape::Circle);
    EXPECT_FLOAT_EQ(quads[1].radialFill, 0.4f);
    EXPECT_FLOAT_EQ(quads[2].color.r, button->pressedColor.r);  // red tinted by the pressed look
    EXPECT_FLOAT_EQ(quads[2].color.g, 0.0f);
    EXPECT_EQ(quads[3].shape, ui::QuadShape::Glyph);
    EXPECT_EQ(quads[4].owner, b);
}

// A button drawn as a dark base with its face, shine and caption as children (most buttons
// are): the whole button shows the pressed and disabled looks, not only the base under them.
TEST_F(UiTest, AButtonsLookReachesItsFaceAndCaption) {
    GameObject* b = Widget("Btn", {0.5f, 0.5f}, {0, 0}, {400, 150});
    b->AddComponent<ui::Image>()->color = engine::Color(0.4f, 0.3f, 0.1f, 1);
    auto* button = b->AddComponent<ui::Button>();
    // The face is a child of the button and the caption a child of the face, so the tint has to
    // pass down two levels.
    GameObject* face = Widget("Face", {0.5f, 0.5f}, {0, -6}, {400, 138}, b);
    face->AddComponent<ui::Image>()->color = engine::Color(1, 0.8f, 0.2f, 1);
    GameObject* caption = Widget("Caption", {0.5f, 0.5f}, {0, 0}, {400, 138}, face);
    auto* label = caption->AddComponent<ui::Text>();
    label->SetText("2X");
    // White leaves the tint unchanged when multiplied, so the glyph colour can be compared with
    // the tint directly.
    label->color = engine::Color(1, 1, 1, 1);
    // Elsewhere on the canvas: no button above it, so never tinted.
    GameObject* other = Widget("Other", {0, 0}, {100, 100}, {50, 50});
    other->AddComponent<ui::Image>()->color = engine::Color(0, 1, 0, 1);

    struct Case {
        const char* look;
        bool interactable, pressed;
        engine::Color tint;
    };
    // The expected tints are read from the button itself, so the test holds whatever its colours
    // are set to.
    const Case cases[] = {{"normal", true, false, button->normalColor},
                          {"pressed", true, true, button->pressedColor},
                          {"disabled", false, false, button->disabledColor}};
    for (const Case& c : cases) {
        button->interactable = c.interactable;
        button->SetPressed(c.pressed);
        const auto quads =
            ui::BuildUiDrawList(world->GetSystem<ui::UiSystem>().Layout({1920, 1080}), &ui::Font::Default());
        // The colour checks run only for quads that are found. The counts make a missing face or
        // caption fail instead of passing unseen; 2X gives two glyphs.
        int faces = 0, glyphs = 0, others = 0;
        for (const auto& q : quads) {
            if (q.owner == face) {
                ++faces;
                EXPECT_FLOAT_EQ(q.color.r, 1 * c.tint.r) << c.look;
                EXPECT_FLOAT_EQ(q.color.g, 0.8f * c.tint.g) << c.look;
                EXPECT_FLOAT_EQ(q.color.a, c.tint.a) << c.look;
            } else if (q.owner == caption) {
                ++glyphs;
                EXPECT_FLOAT_EQ(q.color.r, c.tint.r) << c.look;
                EXPECT_FLOAT_EQ(q.color.a, c.tint.a) << c.look;
            } else if (q.owner == other) {
                ++others;
                // The green widget must come out the same in all three looks, which shows that the
                // tint stays inside the button's own tree.
                EXPECT_FLOAT_EQ(q.color.g, 1.0f) << c.look;
                EXPECT_FLOAT_EQ(q.color.a, 1.0f) << c.look;
            }
        }
        EXPECT_EQ(faces, 1) << c.look;
        EXPECT_EQ(glyphs, 2) << c.look;
        EXPECT_EQ(others, 1) << c.look;
    }
}

TEST(UiFontTest, LinesBreakAndAlign) {
    ui::Font& f = ui::Font::Default();
    const ui::Rect box{0, 0, 600, 300};
    auto one = f.Layout("Players", 40, ui::TextAlign::Center, box);
    auto two = f.Layout("Players\n 7", 40, ui::TextAlign::Center, box);
    // There is one quad for each letter, in reading order. The second text adds a line break and a
    // blank, which have no quad, and a 7, which makes eight.
    ASSERT_EQ(one.size(), 7u);
    ASSERT_EQ(two.size(), 8u);  // the blank draws nothing
    // The second line is below the first.
    EXPECT_GT(two.back().rect.y, two.front().rect.y + 30);
    // Centred: the word's middle is the box's middle.
    const float mid = (one.front().rect.x + one.back().rect.x + one.back().rect.w) * 0.5f;
    // The middle is measured from the first letter's left edge to the last one's right edge. Those
    // boxes need not fill the line's measured width exactly, hence the tolerance of 12 around 600
    // / 2.
    EXPECT_NEAR(mid, 300, 12);
    auto left = f.Layout("Hi", 40, ui::TextAlign::Left, box);
    auto right = f.Layout("Hi", 40, ui::TextAlign::Right, box);
    // Left and right are checked at the outer edge of the outermost letter: within 10 of the box's
    // left side and within 20 of its right side at 600.
    EXPECT_LT(left.front().rect.x, 10);
    EXPECT_GT(right.back().rect.x + right.back().rect.w, 580);
    // Twice the size, twice the width.
    EXPECT_NEAR(f.LineWidth("Fight!", 80), 2 * f.LineWidth("Fight!", 40), 0.01);
}

TEST(UiFontTest, AMissingFontNamesThePackage) {
    try {
        // The constructor has to throw for a path that does not exist. Its message must give both
        // the path tried and the package that supplies the font, so that a user can put it right.
        ui::Font f("/nonexistent/DejaVuSans.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    }
}

}  // namespace
