/*
 * Plays the real main scene and checks the match HUD through what a player would see and press.
 * Each test loads the scene, advances it in steps of 0.02 s and sends keys, pad presses or taps
 * through a scripted input source. A transcript sink stamps every reported text and sound with the
 * world's time, so the count-down is checked by when its lines appear. Most tests first let 11 s
 * pass, since the controls stay hidden until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/AiBotsManager.h"
#include "game/bots/PlayerMessages.h"
#include "game/fighters/HealthSystem.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/HazardContacts.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/hud/ButtonFunctionality.h"
#include "game/interface/hud/GameplayHud.h"
#include "game/interface/hud/UpdateHealthBarPostion.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/match/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/shared/Constant.h"
#include "support/GameFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::InputEvent;
using engine::input::Key;

namespace {

// Counts the interstitials the HUD asks for.
class CountingAds : public AdsManager {
public:
    // Counts shows only. Both ad kinds report themselves as loaded, so whether an interstitial is
    // shown is up to the HUD's own gate; the callback passed to the show is never run.
    int interstitials = 0;
    void RequestInterstitialAd() override {}
    void LoadInterstitialAd(const std::string&) override {}
    bool IsInterstitialAdLoaded() override { return true; }
    void ShowInterstitialAd(std::function<void()>) override { ++interstitials; }
    void RequestRewardedAd() override {}
    void LoadRewardedAd() override {}
    bool IsRewardedAdLoaded() override { return true; }
    void ShowRewardedAd(RewardUserDelegate) override {}

protected:
    // Registers this object as the ad manager in place of the base class's own Awake, which does
    // not run.
    void Awake() override { SetInstance(this); }
};

// Holds what the HUD tests share: a plain player prefab, the time-stamped transcript and the
// scripted input. StartMatch must run before Hud or CentreOf, which reach the HUD through the
// loaded scene's GameManager.
class HudTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Registered before any scene is loaded, so that the match can build its player from it
        // without the full character set-up.
        engine::Prefabs::Register("Players/TestFighter", [](GameObject& root) {
            root.name = "YOU";
            root.AddComponent<PlayerController>();
        });
        // Each line is kept as channel, space, message, which is the form TimesOf compares. Lines
        // may come while there is no world; those get time 0.
        engine::Transcript::SetSink([this](std::string_view ch, std::string_view what) {
            transcript.emplace_back(world ? world->time() : 0, std::string(ch) + " " + std::string(what));
        });
        script = std::make_shared<engine::input::ScriptedInputSource>();
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken off first; lines written while the world
        // is torn down would otherwise still reach it.
        engine::Transcript::SetSink(nullptr);
        GameFixture::TearDown();
    }
    void StartMatch(bool tutorial = false) {
        // 0 leads into the tutorial and 1 into an ordinary match. It is stored before the load
        // because the scene picks its mode while starting.
        engine::Prefs::Instance().SetInt("TutorialLevel", tutorial ? 0 : 1);
        world->LoadSceneNow("MainScene");
        ASSERT_TRUE(GameManager::instance);
        // One frame lets the new scene's objects start, so a match is already a frame old when the
        // test goes on.
        world->AdvanceFrames(1);
    }
    // Looked up on each call, since a reload of the scene replaces the GameManager and its HUD. A
    // reference kept by a test is good only until the next load.
    GameplayHud& Hud() { return *GameManager::instance->gameplayHud; }
    // Gives the world time of every line equal to the whole text, in order, so the size of the
    // result tells how often it appeared.
    std::vector<double> TimesOf(const std::string& line) const {
        std::vector<double> t;
        for (auto& [time, l] : transcript)
            if (l == line) t.push_back(time);
        return t;
    }
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> s;
        for (const auto& p : world->GetSystem<engine::audio::AudioSystem>().played()) s.push_back(p.clip);
        return s;
    }
    // Asks the UI for the element's rectangle at the current screen size, so the result goes stale
    // once the size changes. A tap aimed here lands on whatever is on top at that point, as a
    // finger would.
    Vector2 CentreOf(const char* path) {
        engine::Transform* t = Hud().transform().FindDeep(path);
        EXPECT_TRUE(t) << path;
        engine::ui::Rect r;
        EXPECT_TRUE(world->GetSystem<engine::ui::UiSystem>().ScreenRect(t->gameObject(), r)) << path;
        return r.center();
    }

    std::vector<std::pair<double, std::string>> transcript;
    std::shared_ptr<engine::input::ScriptedInputSource> script;
};

TEST_F(HudTest, MatchStartFadeCountDownTicksFightAndControlsAt11Seconds) {
    StartMatch();
    GameplayHud& hud = Hud();
    EXPECT_FALSE(hud._playerControlsUI->activeSelf());
    // Long enough for the whole start: "10" at about 0.42 s, "Fight!" ten seconds later at 10.42 s
    // and the number hidden at 11.42 s.
    world->Advance(12.0, 0.02f);
    const auto shown = [&](const std::string& s) { return TimesOf("text CountDownText: " + s); };
    ASSERT_EQ(shown("10").size(), 1u);
    ASSERT_EQ(shown("1").size(), 1u);
    ASSERT_EQ(shown("Fight!").size(), 1u);
    // The 0.4 s fade, then one second per count.
    EXPECT_NEAR(shown("10")[0], 0.42, 0.05);
    // Each one-second wait ends on a frame boundary, so a step may run one frame over.
    EXPECT_NEAR(shown("1")[0] - shown("10")[0], 9.0, 9 * 0.021);
    // One wait may run over by a single 0.02 s frame, hence 0.021; over the nine waits above the
    // allowance is nine times that.
    EXPECT_NEAR(shown("Fight!")[0] - shown("1")[0], 1.0, 0.021);
    const auto ticks = TimesOf("sound countDown");
    // The tick sounds with 3, 2 and 1 alone; the first and last are matched against those numbers
    // and "Fight!" has a sound of its own.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0], shown("3")[0], 1e-6);
    EXPECT_NEAR(ticks[2], shown("1")[0], 1e-6);
    ASSERT_EQ(TimesOf("sound fight").size(), 1u);
    EXPECT_FALSE(hud.countDownObj->activeSelf());  // hidden a second after "Fight!"
    EXPECT_TRUE(hud._playerControlsUI->activeSelf());
    // The player and the bots the roster spawned at 2 s.
    EXPECT_GT(GameManager::instance->totalNoOfPlayers, 1);
    EXPECT_EQ(hud.playerCount->text(),
              "Players\n " + std::to_string(GameManager::instance->totalNoOfPlayers));
    EXPECT_FALSE(hud.loadingScreen->activeSelf());
}

TEST_F(HudTest, ControlsAppearAfterTheDriversDelay) {
    StartMatch();
    GameplayHud& hud = Hud();
    EXPECT_FLOAT_EQ(hud.panelEnableDelay, 11.0f);
    // StartMatch has already used one frame, so this stops just under 11 s and the next 0.2 s goes
    // past it.
    world->Advance(10.9, 0.02f);
    EXPECT_FALSE(hud._playerControlsUI->activeSelf());
    world->Advance(0.2, 0.02f);
    EXPECT_TRUE(hud._playerControlsUI->activeSelf());
}

// A trap's close-up hides the controls as it takes the player out; a player it did not launch
// (slipped off the glove, or carrying a fighter) gets them back, or it would stand without
// controls in a match that could never end.
TEST_F(HudTest, ControlsComeBackAfterATrapCloseUpOnlyWhenThePlayerWasNotLaunched) {
    // Each pass loads the scene anew, so the second starts with controls, camera and player
    // untouched by the first.
    for (const bool launched : {false, true}) {
        SCOPED_TRACE(launched ? "launched" : "missed");
        StartMatch();
        world->Advance(12.0, 0.02f);
        GameplayHud& hud = Hud();
        ASSERT_TRUE(hud._playerControlsUI->activeSelf());
        PlayerController& player = *GameManager::instance->playerController;
        hazards::PropHitCloseUp();
        // Comes after the close-up has begun: the launch is what tells the close-up's end to leave
        // the controls hidden.
        if (launched) player.PunchFromGroundHit(5, 10);
        world->Advance(0.5, 0.02f);
        // Half a second in, both cases look alike; they part only once the player has stood free
        // long enough.
        EXPECT_FALSE(hud._playerControlsUI->activeSelf());
        world->Advance(2.0, 0.02f);  // the player stands free for 1.5 s of it
        EXPECT_EQ(hud._playerControlsUI->activeSelf(), !launched);
        // The camera is checked only if the scene has one. It should stay on the launched player
        // and be off again for one that was missed.
        if (GameManager::instance->propHitCamera) {
            EXPECT_EQ(GameManager::instance->propHitCamera->activeSelf(), launched);
        }
    }
}

TEST_F(HudTest, FadeOutSnapsToOpaqueStepsDownAndStartsTheCountDown) {
    StartMatch();
    world->Advance(1.0, 0.02f);  // the match's own fade is over
    GameplayHud& hud = Hud();
    hud.loadingScreen->SetActive(true);
    auto* image = hud.loadingScreen->GetComponent<engine::ui::Image>();
    // Starting from 0.3 shows that the fade first snaps to opaque instead of going on from the
    // alpha it finds.
    image->color.a = 0.3f;
    const auto before = TimesOf("text CountDownText: 10").size();
    hud.StartRoutine(hud.ScreenFading(hud.loadingScreen, true));
    // No frame has passed since StartRoutine, so the routine must run up to its first wait inside
    // that call.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    std::vector<float> alphas;
    // Ends when the fade hides the screen; the limit of 30 keeps a fade that never finishes from
    // hanging the test.
    for (int i = 0; i < 30 && hud.loadingScreen->activeSelf(); ++i) {
        world->AdvanceFrames(1, 0.02f);
        alphas.push_back(image->color.a);
    }
    EXPECT_FALSE(hud.loadingScreen->activeSelf());
    // Each frame takes 0.05 off the alpha: 0.95 after the first, 0.5 after the tenth, 0 after
    // twenty, or 0.4 s. The extra two frames allow for a rounding remainder above 0 and for the
    // frame that hides the screen.
    ASSERT_GE(alphas.size(), 20u);
    ASSERT_LE(alphas.size(), 22u);
    EXPECT_NEAR(alphas[0], 0.95f, 1e-4);
    EXPECT_NEAR(alphas[9], 0.5f, 1e-4);
    EXPECT_LE(alphas.back(), 0.0f + 1e-4);
    EXPECT_EQ(image->color.r, 0.08f);  // only the alpha changes
    world->AdvanceFrames(2, 0.02f);
    // Compared with the count taken before, since the match's own fade has already shown a "10"
    // once.
    EXPECT_EQ(TimesOf("text CountDownText: 10").size(), before + 1);
}

TEST_F(HudTest, FadeInCoversTheScreenInAboutOneSecond) {
    StartMatch();
    world->Advance(1.0, 0.02f);
    GameplayHud& hud = Hud();
    auto* image = hud.loadingScreen->GetComponent<engine::ui::Image>();
    hud.StartRoutine(hud.ScreenFading(hud.loadingScreen, false));
    EXPECT_TRUE(hud.loadingScreen->activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    world->Advance(0.5, 0.02f);
    // Fading in is slower than fading out: half covered after 0.5 s, full at about 1 s, where the
    // way out took 0.4 s.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    world->Advance(0.6, 0.02f);
    EXPECT_GE(image->color.a, 1.0f - 1e-4);
    // Unlike the fade out, this one leaves the screen active, so it goes on covering the view.
    EXPECT_TRUE(hud.loadingScreen->activeSelf());
}

TEST_F(HudTest, InTheTutorialTheFadeDoesNotStartTheCountDown) {
    StartMatch(/*tutorial=*/true);
    TutorialHud* hud = GameManager::instance->tutorialHud.get();
    ASSERT_TRUE(hud);
    // The same fade as in a match, run to its end with time to spare, so the missing "10" is due
    // to the tutorial and not to a fade still going.
    hud->StartRoutine(hud->ScreenFading(hud->loadingScreen, true));
    world->Advance(3.0, 0.02f);
    EXPECT_FALSE(hud->loadingScreen->activeSelf());
    EXPECT_TRUE(TimesOf("text CountDownText: 10").empty());
    EXPECT_FALSE(hud->countDownObj->activeSelf());
    EXPECT_TRUE(hud->_playerControlsUI->activeSelf());  // the tutorial shows the controls at once
}

TEST_F(HudTest, PauseResumeToggleSetsTimeScaleAndThePausePanel) {
    StartMatch();
    GameplayHud& hud = Hud();
    struct Case {
        int value;
        float scale;
        bool panel;
    };
    // The value passed becomes the time scale itself, and the panel shows for 1 alone: 2 runs at
    // double speed without it. Going back to 0 and 1 shows that no state is left over from the
    // case before.
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {0, 0, false}, {2, 2, false}, {1, 1, true}};
    for (const auto& c : cases) {
        hud.pauseResumeToggle(c.value);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale) << c.value;
        EXPECT_EQ(hud.pausePanel->activeSelf(), c.panel) << c.value;
    }
}

TEST_F(HudTest, PauseAndResumeFromTheButtonEscAndStart) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    GameplayHud& hud = Hud();
    // Two panels take turns: this one is up while the game is paused, and hud.pausePanel while it
    // runs at normal speed.
    engine::Transform* resumeT = hud.transform().FindDeep("ResumePanel");
    ASSERT_TRUE(resumeT);
    GameObject* resume = &resumeT->gameObject();

    // The button.
    script->Tap(CentreOf("PauseButton"), 5);
    // A tap is spread over several frames, press and then release, so the click is not there after
    // the first one.
    world->AdvanceFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(resume->activeSelf());
    // With a time scale of 0 the frames still run and handle input, but the world's clock stands
    // still; that is how the resume button can work during the pause.
    const double frozen = world->time();
    world->AdvanceFrames(10, 0.02f);
    EXPECT_DOUBLE_EQ(world->time(), frozen);
    script->Tap(CentreOf("ResumeButton"), 5);
    world->AdvanceFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(resume->activeSelf());

    // Esc pauses, the controller's Start resumes.
    script->PressKey(Key::Escape);
    world->AdvanceFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(resume->activeSelf());
    // Let go before Start is pushed, so that the resume can only come from the controller.
    script->ReleaseKey(Key::Escape);
    script->Push(InputEvent::PadPress(engine::input::PadButton::Start));
    world->AdvanceFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(resume->activeSelf());
    EXPECT_TRUE(hud.pausePanel->activeSelf());
}

TEST_F(HudTest, WhilePausedTheActionKeysDoNothing) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    engine::Transform* attack = Hud().transform().FindDeep("AttackButton");
    int clicks = 0;
    // The listener is added to the real button, so it counts clicks from the key and from a tap
    // alike.
    attack->gameObject().GetComponent<engine::ui::Button>()->AddListener([&] { ++clicks; });
    script->PressKey(Key::Escape);
    world->AdvanceFrames(1, 0.02f);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    script->PressKey(Key::J);
    world->AdvanceFrames(1, 0.02f);
    script->ReleaseKey(Key::J);
    script->Tap(CentreOf("AttackButton"), 4);
    world->AdvanceFrames(3, 0.02f);
    EXPECT_EQ(clicks, 0);  // the pause panel covers the controls
    // Escape has been held since the pause, so it is released before being pressed again to
    // resume.
    script->ReleaseKey(Key::Escape);
    script->PressKey(Key::Escape);
    world->AdvanceFrames(1, 0.02f);
    script->PressKey(Key::J);
    world->AdvanceFrames(1, 0.02f);
    // The same key now clicks once, which shows that the zero above came from the pause and not
    // from a key that was never connected.
    EXPECT_EQ(clicks, 1);
}

TEST_F(HudTest, CounterReadsPlayersAndTheNumberOnTheNextLine) {
    StartMatch();
    // Waits for the bots to come in, so that their arrival does not rewrite the counter between
    // the numbers set here.
    world->Advance(2.5, 0.02f);  // the roster's bots are in
    for (int n : {7, 12, 0}) {
        GameManager::instance->inSessionNoOfPlayer = n;
        Hud().RemainingPlayerUpdate();
        EXPECT_EQ(Hud().playerCount->text(), "Players\n " + std::to_string(n));
    }
}

TEST_F(HudTest, InterstitialGateOverThreeTapsAroundADoubledReward) {
    GameObject* adsObj = world->CreateGameObject("Ads");
    auto* ads = adsObj->AddComponent<CountingAds>();
    // StartMatch loads a scene, which would otherwise destroy this object and leave the HUD
    // without the counting manager.
    engine::DontDestroyOnLoad(*adsObj);
    StartMatch();
    GameplayHud& hud = Hud();
    hud.RestartBtn();  // first tap after launch
    EXPECT_EQ(ads->interstitials, 1);
    // The flag skips a single interstitial: the next tap shows none and sets it back to true, so
    // the tap after that shows one again. The count goes 1, 1, 2.
    Constant::canInterstitalPlay = false;  // the player has just collected the doubled reward
    hud.RestartBtn();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(Constant::canInterstitalPlay);
    hud.RestartBtn();
    EXPECT_EQ(ads->interstitials, 2);
    int taps = 0;
    // Each tap is reported whether or not an ad came with it, so there are three events for two
    // ads.
    for (const auto& e : DesignEvents()) taps += e == "LevelComplete:NextTap";
    EXPECT_EQ(taps, 3);
}

TEST_F(HudTest, NextReloadsTheMainSceneTwoSecondsLaterWithoutAnAdManager) {
    StartMatch();
    // Turns false when this GameManager is destroyed, which is how the reload is seen; the new
    // scene brings a GameManager of its own.
    engine::Ref<GameManager> first = GameManager::instance;
    GameplayHud& hud = Hud();
    GameObject* board = world->CreateGameObject("Board");
    hud.leaderBoardObj = board;
    hud.NextBtn();
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(hud.loadingScreen->activeSelf());
    // The checks at 1.9 s and 2.1 s enclose the two-second delay. `hud` belongs to the old scene
    // and is not touched after the second wait.
    world->Advance(1.9, 0.02f);
    EXPECT_TRUE(first);
    world->Advance(0.2, 0.02f);
    EXPECT_FALSE(first);  // the scene was reloaded
    const auto events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "LevelComplete:NextTap"), events.end());
}

TEST_F(HudTest, LayoutPutsTheControlsWhereAThumbReachesThem) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    // Two sizes of the same 16:9 shape and one wider screen, so the layout has to hold for
    // resolution as well as for shape. The centres are read after the size is set.
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{2340, 1080}, Vector2{1280, 720}}) {
        world->GetSystem<engine::input::InputSystem>().screenSize = screen;
        const Vector2 stick = CentreOf("Joystick");
        const Vector2 attack = CentreOf("AttackButton");
        const Vector2 jump = CentreOf("JumpButton");
        const Vector2 counter = CentreOf("PlayersCount");
        const Vector2 pause = CentreOf("PauseButton");
        EXPECT_LT(stick.x, screen.x * 0.25f);
        // Screen y grows downwards, so more than 0.6 of the height is the lower part, within reach
        // of the left thumb; the pause button's y below 0.15 is the top.
        EXPECT_GT(stick.y, screen.y * 0.6f);
        EXPECT_GT(attack.x, screen.x * 0.8f);
        EXPECT_GT(attack.y, screen.y * 0.7f);
        EXPECT_GT(jump.x, screen.x * 0.6f);
        EXPECT_NEAR(counter.x, screen.x * 0.5f, 1);
        EXPECT_LT(counter.y, screen.y * 0.2f);
        EXPECT_GT(pause.x, screen.x * 0.9f);
        EXPECT_LT(pause.y, screen.y * 0.15f);
    }
}

TEST_F(HudTest, ActionButtonsCallThePlayersOperationsAndAnswerToTheirKeys) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    struct Case {
        const char* button;
        const char* function;
        Key key;
        engine::input::PadButton pad;
    };
    const Case cases[] = {{"AttackButton", "PlayerAttack", Key::J, engine::input::PadButton::X},
                          {"JumpButton", "PlayerJump", Key::Space, engine::input::PadButton::A},
                          {"KickButton", "PlayerFlyingKick", Key::K, engine::input::PadButton::B}};
    for (const auto& c : cases) {
        engine::Transform* t = Hud().transform().FindDeep(c.button);
        ASSERT_TRUE(t) << c.button;
        auto* bf = t->gameObject().GetComponent<ButtonFunctionality>();
        ASSERT_TRUE(bf) << c.button;
        EXPECT_EQ(bf->functionName, c.function);
        // The button has to act on this match's player; one tied to another controller would still
        // click but move nobody.
        EXPECT_EQ(bf->playerController.get(), GameManager::instance->playerController.get()) << c.button;
        int clicks = 0;
        t->gameObject().GetComponent<engine::ui::Button>()->AddListener([&] { ++clicks; });
        script->PressKey(c.key);
        world->AdvanceFrames(1, 0.02f);
        script->ReleaseKey(c.key);
        // The counter runs on through the three ways of input, 1 for the key, 2 for the controller
        // and 3 for the tap, so a double click from any of them shows at once.
        EXPECT_EQ(clicks, 1) << c.button << " key";
        script->Push(InputEvent::PadPress(c.pad));
        world->AdvanceFrames(1, 0.02f);
        EXPECT_EQ(clicks, 2) << c.button << " controller";
        script->Tap(CentreOf(c.button), 9);
        world->AdvanceFrames(3, 0.02f);
        EXPECT_EQ(clicks, 3) << c.button << " tap";
    }
    // The throw button answers to L only while it is shown.
    engine::Transform* thr = Hud().transform().FindDeep("ThrowButton");
    int throws = 0;
    thr->gameObject().GetComponent<engine::ui::Button>()->AddListener([&] { ++throws; });
    script->PressKey(Key::L);
    world->AdvanceFrames(1, 0.02f);
    script->ReleaseKey(Key::L);
    // The button is hidden, so L must do nothing; after ThrowBtnEnabler the same key counts one
    // throw.
    EXPECT_EQ(throws, 0);
    Hud().ThrowBtnEnabler(true);
    script->PressKey(Key::L);
    world->AdvanceFrames(1, 0.02f);
    EXPECT_EQ(throws, 1);
}

// The chat button opens the emoji panel; the emoji picked shows over the player's fighter and
// greys the chat button out until the timer ring has emptied ten seconds later.
TEST_F(HudTest, ChosenEmojiShowsOverThePlayerForTenSecondsWhileTheChatButtonWaits) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    auto* messages = dynamic_cast<PlayerMessages*>(Hud().messageManager.get());
    ASSERT_TRUE(messages);
    PlayerController* player = GameManager::instance->playerController.get();
    ASSERT_TRUE(player && player->emojis);
    GameObject* chatbtn = messages->chatbtn.get();
    GameObject* panel = messages->chatPanel.get();
    auto* chatButton = chatbtn->GetComponent<engine::ui::Button>();
    EXPECT_TRUE(chatbtn->activeInHierarchy());
    EXPECT_FALSE(panel->activeSelf());

    script->Tap(CentreOf("ChatButton"), 5);
    world->AdvanceFrames(3, 0.02f);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(chatbtn->activeSelf());

    script->Tap(CentreOf("Emoji2"), 5);
    world->AdvanceFrames(3, 0.02f);
    // Taken after the frames of the tap, so up to 0.06 s later than the choice itself; the 0.1 s
    // of tolerance below covers that.
    const double chosen = world->time();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(chatbtn->activeSelf());
    EXPECT_FALSE(chatButton->interactable);
    EXPECT_TRUE(messages->chatMsgEnable);
    EXPECT_TRUE(messages->filledImage->gameObject().activeSelf());
    EXPECT_TRUE(player->emojis->gameObject().activeInHierarchy());
    // Emoji buttons and sprites share one numbering from 0, so "Emoji2" is the sprite at index 2,
    // the third.
    EXPECT_EQ(player->emojis->sprite, messages->emojis[2]);

    // Halfway, the ring is half full; a tap on the greyed button opens nothing.
    world->Advance(5.0, 0.02f);
    // The ring empties evenly over ten seconds, so at 5 s it stands at 0.5; the tolerance of 0.02
    // is 0.2 s of that.
    EXPECT_NEAR(messages->filledImage->fillAmount, 0.5f, 0.02f);
    script->Tap(CentreOf("ChatButton"), 5);
    world->AdvanceFrames(3, 0.02f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(player->emojis->gameObject().activeSelf());

    while (messages->chatMsgEnable && world->time() - chosen < 11) world->AdvanceFrames(1, 0.02f);
    // The wait above gives up after 11 s, so a timer that never ends fails here instead of looping
    // on.
    EXPECT_NEAR(world->time() - chosen, 10.0, 0.1);
    EXPECT_TRUE(chatButton->interactable);
    EXPECT_FALSE(messages->filledImage->gameObject().activeSelf());
    EXPECT_FALSE(player->emojis->gameObject().activeSelf());
}

TEST_F(HudTest, ChatPanelStaysShutOnceThePlayerIsDead) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    auto* messages = dynamic_cast<PlayerMessages*>(Hud().messageManager.get());
    ASSERT_TRUE(messages);
    // Only the flag is set, with nothing else of a death, so the refusal must come from
    // showMessagePanel itself. Cleared again, the same call opens the panel.
    GameManager::instance->playerController->isDead = true;
    messages->showMessagePanel();
    EXPECT_FALSE(messages->chatPanel->activeSelf());
    EXPECT_TRUE(messages->chatbtn->activeSelf());
    GameManager::instance->playerController->isDead = false;
    messages->showMessagePanel();
    EXPECT_TRUE(messages->chatPanel->activeSelf());
}

// Out of the circle the screen warns the player; not once the player is out of the match,
// flying over the edge from a throw.
TEST_F(HudTest, TheZoneWarningShowsOutsideTheCircleButNotForAPlayerThrownOut) {
    StartMatch();
    world->Advance(11.5, 0.02f);
    PlayerController* player = GameManager::instance->playerController.get();
    ASSERT_TRUE(player && Hud().outFromZoneOverlay);
    const engine::Vector3 home = player->transform().position();
    const engine::Vector3 centre = GameManager::instance->zoneDamageController->transform().position();
    const float radius = GameManager::instance->zoneDamageController->transform().localScale().x;
    // Six beyond the edge along x, at the player's own height, so the distance is horizontal. The
    // scale is read as the radius; if the circle shrinks meanwhile, the point is only further out.
    const engine::Vector3 outside = centre + engine::Vector3(radius + 6, home.y - centre.y, 0);
    EXPECT_FALSE(Hud().outFromZoneOverlay->activeSelf());
    player->transform().SetPosition(outside);
    world->AdvanceFrames(3, 0.02f);
    // Makes sure that the zone has noticed the move, so that a wrong overlay below is the HUD's
    // doing.
    ASSERT_TRUE(player->isOutFromZone);
    EXPECT_TRUE(Hud().outFromZoneOverlay->activeSelf());
    player->transform().SetPosition(home);
    world->AdvanceFrames(3, 0.02f);
    ASSERT_FALSE(player->isOutFromZone);
    EXPECT_FALSE(Hud().outFromZoneOverlay->activeSelf());

    // Set before the player leaves the circle. The zone still marks it as outside, yet the overlay
    // stays off, so the warning depends on both flags.
    player->isEliminated = true;
    player->transform().SetPosition(outside);
    world->AdvanceFrames(3, 0.02f);
    EXPECT_TRUE(player->isOutFromZone);
    EXPECT_FALSE(Hud().outFromZoneOverlay->activeSelf());
}

}  // namespace

// The count-down shows the whole field from its first number: the player and the bots the level
// brings, though these come in during the count-down.
TEST_F(HudTest, PlayersCounterIsFilledFromTheFirstCount) {
    StartMatch();
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.aiBotsManager);
    const int bots = gm.aiBotsManager->totalNoOfBots;
    ASSERT_GT(bots, 0);
    while (TimesOf("text CountDownText: 10").empty() && world->time() < 2) world->AdvanceFrames(1, 0.02f);
    ASSERT_FALSE(TimesOf("text CountDownText: 10").empty());
    // The counter cannot simply repeat the number in the session here, as that is still short of
    // the field; the text has to add the bots that are yet to come.
    EXPECT_LT(gm.inSessionNoOfPlayer, 1 + bots);  // the bots are not in yet
    EXPECT_EQ(Hud().playerCount->text(), "Players\n " + std::to_string(1 + bots));
    world->Advance(2.0, 0.02f);  // they are now: the same field
    // Once they are in, the session's own number equals the promised field, so the text does not
    // jump.
    EXPECT_EQ(gm.inSessionNoOfPlayer, 1 + bots);
    EXPECT_EQ(Hud().playerCount->text(), "Players\n " + std::to_string(1 + bots));
}

// The count-down's number never covers the player's "YOU": the opening cinematic frames the
// fighters, the player last and closest, while the numbers run, so wherever its camera is the
// player's label never lies in the number's box.
TEST_F(HudTest, CountDownNumberNeverCoversThePlayersName) {
    StartMatch();
    const Vector2 screen{1920, 1080};
    world->GetSystem<engine::input::InputSystem>().screenSize = screen;
    // Counts the moments when the label was really on the screen. Without it the test would pass
    // even if the label never came into view.
    int looked = 0;
    // At most 60 steps of 0.2 s, so 12 s, which covers the count-down; it stops earlier once
    // "Fight!" is shown.
    for (int step = 0; step < 60 && TimesOf("text CountDownText: Fight!").empty(); ++step) {
        world->Advance(0.2, 0.02f);
        const engine::ui::Text& number = *Hud().countDownText;
        if (!number.gameObject().activeInHierarchy() || number.text().empty()) continue;
        engine::ui::Rect r;
        ASSERT_TRUE(world->GetSystem<engine::ui::UiSystem>().ScreenRect(number.gameObject(), r));
        // Asked for again at each step, because the cinematic may move or change the camera
        // between two looks.
        const engine::render::Camera* cam = engine::render::Camera::ActiveIn(*world);
        ASSERT_TRUE(cam);
        const auto viewProjection = cam->ProjectionMatrix(screen.x / screen.y) * cam->ViewMatrix();
        for (const auto* label : world->FindObjectsOfType<UpdateHealthBarPostion>()) {
            if (!label->gameObject().activeInHierarchy() || !label->isPlayersLabel()) continue;
            const engine::Vector3 p = label->transform().position();
            const glm::vec4 clip = viewProjection * glm::vec4(p.x, p.y, p.z, 1);
            if (clip.w <= 0) continue;  // behind the camera
            // After the division by w, x and y run from -1 to 1 and are mapped to pixels, with y
            // turned over because the screen counts from the top. On 1920 x 1080, x = 0 and y =
            // 0.5 give 960 and 270.
            const Vector2 at{(clip.x / clip.w * 0.5f + 0.5f) * screen.x,
                             (0.5f - clip.y / clip.w * 0.5f) * screen.y};
            // A label off the screen cannot be covered, so it neither fails the test nor counts as
            // a look.
            if (at.x < 0 || at.x > screen.x || at.y < 0 || at.y > screen.y) continue;
            ++looked;
            EXPECT_FALSE(at.x > r.x && at.x < r.x + r.w && at.y > r.y && at.y < r.y + r.h)
                << "\"" << number.text() << "\" over the player's label at " << at.x << ", " << at.y;
        }
    }
    EXPECT_GT(looked, 5) << "the player's label was on the screen during the count-down";
}

// The bar at the top left is the player's health, the same fraction and colour as the bar over
// the fighter's head, as it falls and as it comes back.
TEST_F(HudTest, TopLeftHealthBarShowsThePlayersHealth) {
    engine::Prefs::Instance().SetInt("selectedCharacter", 0);  // an animal, with its own bar
    StartMatch();
    world->Advance(12.0, 0.02f);
    PlayerController& player = *GameManager::instance->playerController;
    HealthSystem& health = *player.healthSystem;
    ASSERT_TRUE(health.healthBar);
    // On a full health of 100 these hits leave 70, 25 and 5, so the bar is compared high, low and
    // nearly empty, and the last value lies under the 0.1 checked after the loop.
    for (float damage : {30.0f, 45.0f, 20.0f}) {
        health.TakeDamage(damage);
        // The bars follow within one frame of the damage.
        world->AdvanceFrames(1, 0.02f);
        const float fraction = health.currentHealth / health.maxHealth;
        EXPECT_NEAR(Hud().healthBar->fillAmount, fraction, 1e-5) << damage;
        EXPECT_NEAR(Hud().healthBar->fillAmount, health.healthBar->fillAmount, 1e-5) << damage;
        EXPECT_EQ(Hud().healthBar->color, health.healthBar->color) << damage;
    }
    EXPECT_LT(Hud().healthBar->fillAmount, 0.1f);
    // Health is written straight to the field with no call to tell the HUD, so the bar has to pick
    // up the value by itself on the next frame.
    health.currentHealth = health.maxHealth;
    world->AdvanceFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(Hud().healthBar->fillAmount, 1.0f);
}
