/*
 * Checks how an ad runs from being shown to its outcome, first on a bare session moved by Tick,
 * then through a world's ad system, its overlay and scripted input. The result comes back through
 * a callback that an Outcome counts, so a test can tell one report from none or two. An
 * interstitial is held open by a close delay, while a rewarded ad may be left at once but pays out
 * only at its full length. The fixture's tests pick an autopilot mode before presenting, since it
 * decides whether the ad ends without the player.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AdViewSession.h"
#include "engine/sdk/AdViewSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::sdk::AdFormat;
using engine::sdk::AdPresentation;
using engine::sdk::AdViewOutcome;
using engine::sdk::AdViewSession;
using engine::sdk::AdViewSystem;

namespace {

// The callback holds this object's address, so an Outcome must stay in place and outlive the ad it
// was given to. A world destroyed with an ad still open reports to it too, so the fixture's tests
// get their ads closed before the local Outcome goes.
struct Outcome {
    int calls = 0;
    bool watched = false;
    std::function<void(const AdViewOutcome&)> Sink() {
        return [this](const AdViewOutcome& o) {
            ++calls;
            watched = o.watchedToEnd;
        };
    }
};

TEST(AdViewSessionTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    Outcome out;
    AdViewSession s(AdPresentation{AdFormat::Interstitial, "adapter", 5, 15}, out.Sink());
    EXPECT_EQ(s.CountdownText(), "Close in 5");
    // 5 - 4.2 leaves 0.8 seconds, shown as 1: the countdown rounds up, so it does not read 0 while
    // closing is still refused.
    s.Tick(4.2);
    EXPECT_EQ(s.CountdownText(), "Close in 1");
    EXPECT_FALSE(s.CanClose());
    EXPECT_FALSE(s.RequestClose());
    EXPECT_EQ(out.calls, 0);
    // 4.2 + 0.8 lands on the 5 second delay itself, and that is already enough to close.
    s.Tick(0.8);
    EXPECT_EQ(s.CountdownText(), "Close");
    EXPECT_TRUE(s.RequestClose());
    EXPECT_EQ(out.calls, 1);
    // Only 5 of the 15 seconds have run, yet the ad counts as watched: for an interstitial,
    // sitting out the close delay is enough.
    EXPECT_TRUE(out.watched);
    EXPECT_FALSE(s.RequestClose());  // once
    EXPECT_EQ(out.calls, 1);
}

TEST(AdViewSessionTest, ARewardedAdEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        double watch;
        bool closeEarly;
        bool watched;
    };
    // The 5 second delay does not bind a rewarded ad: a close is accepted at 0.0 and at 14.9
    // seconds, and both lose the reward. At 15.0 the tick itself ends the ad, with no close
    // request.
    for (const Case c : {Case{14.9, true, false}, Case{0.0, true, false}, Case{15.0, false, true}}) {
        SCOPED_TRACE(c.watch);
        Outcome out;
        AdViewSession s(AdPresentation{AdFormat::Rewarded, "adapter", 5, 15}, out.Sink());
        s.Tick(c.watch);
        if (c.closeEarly) {
            EXPECT_TRUE(s.RequestClose());
        }
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.watched, c.watched);
    }
}

TEST(AdViewSessionTest, AnAbortedViewEndsUnwatched) {
    Outcome out;
    AdViewSession s(AdPresentation{AdFormat::Rewarded, "adapter", 5, 15}, out.Sink());
    s.Tick(10);
    // Ten of 15 seconds is past the close delay but short of the end, so the abort must still
    // report, once and unwatched.
    s.Abort();
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.watched);
}

class AdViewSystemTest : public ::testing::Test {
protected:
    // The mode is set on the class, not on one world's system, so without this reset a test that
    // chose None would pass it on to the next.
    void TearDown() override { AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::WatchToEnd); }
    engine::World world;
};

TEST_F(AdViewSystemTest, TheAutopilotClosesInterstitialsWhenAllowedAndWatchesRewardedAds) {
    AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::WatchToEnd);
    auto& view = world.GetSystem<AdViewSystem>();
    Outcome i, r;
    // The delay is 2 seconds and the length 4. At 1.5 the autopilot must still wait; at 2.5 it has
    // closed the ad, well before the full length.
    view.Present(AdPresentation{AdFormat::Interstitial, "a", 2, 4}, i.Sink());
    world.Advance(1.5);
    EXPECT_EQ(i.calls, 0);
    world.Advance(1.0);
    EXPECT_EQ(i.calls, 1);
    view.Present(AdPresentation{AdFormat::Rewarded, "a", 2, 4}, r.Sink());
    // 3.5 seconds is past the 2 second delay, so a call here would mean the autopilot had closed a
    // rewarded ad as it does an interstitial. At 4.5 the ad has run out.
    world.Advance(3.5);
    EXPECT_EQ(r.calls, 0);
    world.Advance(1.0);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.watched);
    EXPECT_EQ(view.current(), nullptr);
}

TEST_F(AdViewSystemTest, WithoutAutopilotThePlayerDecidesAndASecondAdIsRefused) {
    AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::None);
    auto& view = world.GetSystem<AdViewSystem>();
    Outcome r, second;
    view.Present(AdPresentation{AdFormat::Rewarded, "a", 2, 10}, r.Sink());
    // The refusal is reported inside Present, before the world moves on, so the caller of a
    // refused ad is not left waiting. The first ad stays current.
    view.Present(AdPresentation{AdFormat::Interstitial, "a", 2, 10}, second.Sink());
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.watched);
    world.Advance(3);
    ASSERT_NE(view.current(), nullptr);
    EXPECT_TRUE(view.PressClose());  // early: no reward
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.watched);
    // With no ad left there is nothing to close, and the outcome above is not reported again.
    EXPECT_FALSE(view.PressClose());
}

TEST_F(AdViewSystemTest, TheOverlayShowsTheCountdownAndItsCloseButtonClosesTheAd) {
    AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::None);
    auto& view = world.GetSystem<AdViewSystem>();
    Outcome out;
    view.Present(AdPresentation{AdFormat::Interstitial, "a", 3, 10}, out.Sink());
    // The overlay is looked up after a frame has run. That frame uses 1/60 of the 3 seconds, and
    // the 2.98 left still rounds up to 3.
    world.Frame(1.0f / 60);
    auto* overlay = world.FindObjectOfType<engine::sdk::AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->countdown);
    EXPECT_EQ(overlay->countdown->text(), "Close in 3");
    EXPECT_FALSE(overlay->closeButton->activeSelf());
    world.Advance(3.1);
    EXPECT_EQ(overlay->countdown->text(), "Close");
    ASSERT_TRUE(overlay->closeButton->activeSelf());
    overlay->closeButton->GetComponent<engine::ui::Button>()->Click();
    // The outcome arrives within the click itself, while the overlay is looked for again only
    // after another frame.
    EXPECT_EQ(out.calls, 1);
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.FindObjectOfType<engine::sdk::AdOverlay>(), nullptr);
}

TEST(AdViewSystemLifetime, AWorldThatGoesAwayEndsItsAdUnwatched) {
    Outcome out;
    {
        engine::World world;
        // The world is destroyed at the closing brace with the ad still open; the Outcome is
        // declared outside the block so that it is there to take the report.
        world.GetSystem<AdViewSystem>().Present(AdPresentation{AdFormat::Rewarded, "a", 2, 10}, out.Sink());
    }
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.watched);
}

}  // namespace

namespace {

// The game's own button under the ad, answering to the pause key as the HUD's does.
struct UnderTheAd {
    explicit UnderTheAd(engine::World& world) {
        auto* root = world.CreateGameObject("Hud");
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::RectTransform>()->SetStretched();
        auto* pause = world.CreateGameObject("PauseButton", &root->transform());
        pause->AddComponent<engine::ui::RectTransform>()->SetAnchored({1, 0}, {-90, 90}, {120, 120});
        auto* button = pause->AddComponent<engine::ui::Button>();
        // The shortcut gives the keys a target in the game. Without it, a count of zero presses
        // would not show that the ad had kept them back.
        button->shortcut = engine::input::InputAction::Pause;
        button->AddListener([this] { ++presses; });
    }
    int presses = 0;
};

// Esc, Enter and a controller's B close the ad once its close button shows, as a click or a
// finger on the button does; before that they do nothing, and never reach the game under it.
TEST_F(AdViewSystemTest, TheCloseButtonAnswersToEscEnterAndTheControllersB) {
    AdViewSystem::SetAutopilot(AdViewSystem::Autopilot::None);
    auto script = std::make_shared<engine::input::ScriptedInputSource>();
    world.GetSystem<engine::input::InputSystem>().AddSource(script);
    world.GetSystem<engine::ui::UiSystem>();
    UnderTheAd game(world);
    // The key is down for one frame. Its release is only queued here and is read in the frames the
    // caller runs next.
    auto Press = [&](engine::input::Key k) {
        script->PressKey(k);
        world.AdvanceFrames(1);
        script->ReleaseKey(k);
    };
    struct Case {
        const char* how;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Esc", [&] { Press(engine::input::Key::Escape); }},
        {"Enter", [&] { Press(engine::input::Key::Return); }},
        {"the controller's B",
         [&] {
             script->Push(engine::input::InputEvent::PadPress(engine::input::PadButton::B));
             world.AdvanceFrames(1);
             script->Push(engine::input::InputEvent::PadPress(engine::input::PadButton::B, false));
         }},
        {"a finger on the button",
         [&] {
             auto* overlay = world.FindObjectOfType<engine::sdk::AdOverlay>();
             engine::ui::Rect r;
             // A hidden widget has no screen rectangle, so this case can run only once the close
             // button shows. That is why the loop skips its early press.
             ASSERT_TRUE(world.GetSystem<engine::ui::UiSystem>().ScreenRect(*overlay->closeButton, r));
             script->Tap(r.center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Outcome out;
        world.GetSystem<AdViewSystem>().Present(AdPresentation{AdFormat::Interstitial, "a", 1, 10},
                                                out.Sink());
        world.AdvanceFrames(2);
        EXPECT_TRUE(world.suspended());
        if (std::string(c.how) != "a finger on the button") {
            c.press();  // too early: no close button yet
            world.AdvanceFrames(3);
            EXPECT_EQ(out.calls, 0);
        }
        // Added to the frames already run, this passes the 1 second delay. The ad's clock
        // therefore keeps going while the world is suspended.
        world.Advance(1.0);
        c.press();
        world.AdvanceFrames(3);
        EXPECT_EQ(out.calls, 1);
        EXPECT_TRUE(out.watched);
        EXPECT_EQ(world.GetSystem<AdViewSystem>().current(), nullptr);
        EXPECT_FALSE(world.suspended()) << "the game goes on once the ad is closed";
    }
    // The count spans the whole loop, so it covers the early presses as well as those that closed
    // an ad.
    EXPECT_EQ(game.presses, 0) << "the keys never reached the game's own buttons under the ad";
}

}  // namespace
