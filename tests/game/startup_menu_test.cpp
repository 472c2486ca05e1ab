/*
 * Walks the game from the consent pop-up through the main menu into a match by tapping buttons on
 * screen, then looks at the active scene, the stored preferences, the recorded events and the live
 * objects. The fixture feeds a scripted input source, so a press travels through hit testing and
 * the UI as a player's would. Preferences carry state between scene loads: consent, whether the
 * menu has been shown, and the character selected. A second fixture adds three test players, to
 * trace a choice from the selection view to the character that appears in the match.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bots/AnimalAiController.h"
#include "game/fighters/PlayerController.h"
#include "game/interface/menu/MainMenuHandler.h"
#include "game/interface/menu/MainMenuhud.h"
#include "game/interface/startup/GDPRpopup.h"
#include "game/match/CharacterChoice.h"
#include "game/match/GameManager.h"
#include "support/GameFixture.h"

using engine::GameObject;

namespace {

class StartUpMenuTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // 0 makes the next main scene open on the menu.
        engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
        prefWrites.clear();
        script = std::make_shared<engine::input::ScriptedInputSource>();
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
        // A transcript line is the channel, a space and the text, the form Said compares against
        // in full. The sink holds this fixture, so TearDown removes it first.
        engine::Transcript::SetSink([this](std::string_view ch, std::string_view what) {
            transcript.push_back(std::string(ch) + " " + std::string(what));
        });
    }
    void TearDown() override {
        engine::Transcript::SetSink(nullptr);
        GameFixture::TearDown();
    }
    // A finger on the button's centre; true when the button was there to be pressed.
    bool Press(const std::string& name) {
        GameObject* o = world->Find(name);
        if (!o) return false;
        engine::ui::Rect r;
        auto& ui = world->GetSystem<engine::ui::UiSystem>();
        // HitTest has to return this very object: a button covered by something else counts as not
        // pressable, which the consent pop-up check relies on. A missing screen rectangle gives
        // false too.
        if (!ui.ScreenRect(*o, r) || ui.HitTest(r.center()) != o) return false;
        script->Tap(r.center());
        world->AdvanceFrames(2);
        return true;
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene()->name; }
    bool Said(const std::string& line) const {
        return std::find(transcript.begin(), transcript.end(), line) != transcript.end();
    }
    // Dereferences without a check, so the main scene with its menu must be loaded.
    MainMenuhud& Menu() { return *world->FindObjectOfType<MainMenuhud>(); }

    std::shared_ptr<engine::input::ScriptedInputSource> script;
    std::vector<std::string> transcript;
};

TEST_F(StartUpMenuTest, ConsentStatesDecideWhetherThePopUpHoldsTheStart) {
    struct Case {
        int stored;  // -1: never written
        bool popup;
    };
    // Only the stored value 1 counts as consent; a key never written, 0 and an unknown 2 each
    // bring the pop-up.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stored);
        // The old world goes before the list is cleared, so that events sent while it is torn down
        // are not counted for the next case.
        world.reset();
        analytics->events.clear();
        engine::Prefs::Instance().DeleteKey("GDPR");
        if (c.stored >= 0) engine::Prefs::Instance().SetInt("GDPR", c.stored);
        world = std::make_unique<engine::World>();
        // A new world has its own input system, which knows nothing of the script until it is
        // added again.
        world->GetSystem<engine::input::InputSystem>().AddSource(script);
        world->LoadSceneNow("StartUp");
        // Long enough for the start scene to move on by itself when consent is stored; with the
        // pop-up it is still there after the same time.
        world->Advance(3.0);
        EXPECT_EQ(static_cast<bool>(world->Find("AcceptButton")), c.popup);
        const auto events = DesignEvents();
        const bool splash = std::find(events.begin(), events.end(), "splash") != events.end();
        EXPECT_EQ(splash, !c.popup);
        EXPECT_EQ(Active(), c.popup ? "StartUp" : "MainScene");
        if (c.popup) {
            EXPECT_EQ(events.front(), "GDPRpopup:show");
        }
    }
}

TEST_F(StartUpMenuTest, AcceptingMovesOnAtOnceInOrder) {
    world->LoadSceneNow("StartUp");
    world->Advance(0.5);
    ASSERT_TRUE(Press("AcceptButton"));
    world->AdvanceFrames(2);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("GDPR"), 1);
    EXPECT_EQ(Active(), "MainScene");
    const auto e = DesignEvents();
    // The splash event comes with the acceptance and is sent just before "accepted": the previous
    // test finds no splash while the pop-up waits.
    const std::vector<std::string> start(e.begin(), e.begin() + 3);
    EXPECT_EQ(start, (std::vector<std::string>{"GDPRpopup:show", "splash", "GDPRpopup:accepted"}));
    EXPECT_NE(std::find(e.begin(), e.end(), "mainmenu"), e.end());
    EXPECT_FALSE(world->Find("AcceptButton"));
}

TEST_F(StartUpMenuTest, PrivacyLinkAndRateUsOpenTheirAddresses) {
    world->LoadSceneNow("StartUp");
    world->Advance(0.2);
    ASSERT_TRUE(Press("PrivacyLink"));
    EXPECT_TRUE(Said("browser open https://wobbleton.example.com/privacy"));
    // The privacy link leaves the pop-up standing, so consent can still be given afterwards.
    ASSERT_TRUE(Press("AcceptButton"));
    world->Advance(0.5);
    ASSERT_TRUE(Press("RateUsButton"));
    EXPECT_EQ(DesignEvents().back(), "rateus:pressed");
    ASSERT_TRUE(Press("RateNowButton"));
    EXPECT_TRUE(Said("browser open https://play.google.com/store/apps/details?id=com.wobbleton.brawl"));
    EXPECT_EQ(DesignEvents().back(), "rateus:link");
    EXPECT_TRUE(world->Find("PlayButton"));  // back on the main panel
}

TEST_F(StartUpMenuTest, MenuShowsOncePerLaunchWithItsShowcaseBots) {
    world->LoadSceneNow("MainScene");
    world->AdvanceFrames(2);
    EXPECT_TRUE(world->Find("PlayButton"));
    // Showing the menu writes this mark, and the second load below depends on it: with 1 stored,
    // the scene skips the menu and starts a match.
    EXPECT_EQ(engine::Prefs::Instance().GetInt("mainMenuEnabler"), 1);
    auto* handler = world->FindObjectOfType<MainMenuHandler>();
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->activatedAnimalAi.size(), 4u);
    EXPECT_TRUE(handler->aiBotSpawnPoint.size() == 1u);  // five points, four taken
    EXPECT_EQ(Menu().coinsText->text(), "1000");
    // true includes inactive objects, which is needed because the driver waits switched off behind
    // the menu.
    auto* driver = world->FindObjectOfType<GameManager>(true);
    ASSERT_TRUE(driver);
    EXPECT_FALSE(driver->gameObject().activeSelf());

    // The next arrival (after a match) goes straight into the next match.
    world->LoadScene("MainScene");
    world->AdvanceFrames(3);
    EXPECT_FALSE(world->Find("PlayButton"));
    EXPECT_FALSE(world->FindObjectOfType<MainMenuHandler>());
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->gameObject().activeInHierarchy());
}

// A showcase bot that another carried and let go stands free in the scene, no longer under the
// menu's scenery; it goes with the menu all the same, into neither the tutorial nor a match.
TEST_F(StartUpMenuTest, NoShowcaseBotFollowsIntoTheTutorialOrAMatch) {
    // Level 0 sends Play to the tutorial, level 1 to a match.
    for (const int tutorialLevel : {0, 1}) {
        SCOPED_TRACE(tutorialLevel);
        engine::Prefs::Instance().SetInt("TutorialLevel", tutorialLevel);
        engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
        world->LoadScene("MainScene");
        world->AdvanceFrames(3);
        auto* handler = world->FindObjectOfType<MainMenuHandler>();
        ASSERT_TRUE(handler);
        ASSERT_GE(handler->activatedAnimalAi.size(), 2u);
        // A Ref reads false once its object is destroyed, so these can be tested after the menu
        // and its handler are gone.
        std::vector<engine::Ref<GameObject>> showcase;
        for (auto& bot : handler->activatedAnimalAi) showcase.emplace_back(&bot->gameObject());
        // Puts one bot in the state described above. The check that follows makes sure it really
        // has no parent, or the test would prove nothing about free-standing bots.
        handler->activatedAnimalAi[0]->DroppedByHolder();
        ASSERT_FALSE(showcase[0]->transform().parent());
        world->Advance(1.0);
        ASSERT_TRUE(Press("PlayButton"));
        world->Advance(3.0);  // past the match's own bots (if any) arriving
        for (size_t i = 0; i < showcase.size(); ++i) EXPECT_FALSE(showcase[i]) << "showcase bot " << i;
        // The tutorial has no bots of its own (its training dummy comes with its last lesson).
        if (tutorialLevel == 0) {
            // The search includes inactive objects, so a bot merely switched off would also be
            // found.
            EXPECT_TRUE(world->FindObjectsOfType<AnimalAiController>(true).empty());
        }
    }
}

TEST_F(StartUpMenuTest, PanelsAndTheirEvents) {
    world->LoadSceneNow("MainScene");
    world->AdvanceFrames(1);
    MainMenuhud& menu = Menu();
    analytics->events.clear();
    // Panel 0 is the rate-us panel and reports its opening; panel 2 opens without an event, so the
    // count below stays at one.
    menu.enablePanel(0);
    EXPECT_TRUE(menu.allPanels[0]->activeSelf());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"rateus:pressed"}));
    menu.enablePanel(2);
    EXPECT_FALSE(menu.allPanels[0]->activeSelf());
    EXPECT_TRUE(menu.allPanels[2]->activeSelf());
    EXPECT_EQ(DesignEvents().size(), 1u);
    // The event is the given text with ":closed" after it, so an empty name yields just ":closed".
    menu.closePanel("rateus");
    menu.closePanel("");
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"rateus:pressed", "rateus:closed", ":closed"}));
    menu.enableMainMenu();
    ASSERT_TRUE(Press("NoAdsButton"));
    EXPECT_EQ(DesignEvents().back(), "noAdsbutton:pressed");
    ASSERT_TRUE(Press("OkButton"));

    // Withdrawing consent: the panels close and the pop-up stands over the menu.
    ASSERT_TRUE(Press("PrivacyButton"));
    ASSERT_TRUE(Press("WithdrawButton"));
    // The default of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(engine::Prefs::Instance().GetInt("GDPR", -1), 0);
    for (auto& p : menu.allPanels)
        if (p) {
            EXPECT_FALSE(p->activeSelf()) << p->name;
        }
    ASSERT_TRUE(world->Find("AcceptButton"));
    EXPECT_FALSE(Press("PlayButton"));  // covered by the pop-up
    ASSERT_TRUE(Press("AcceptButton"));
    world->AdvanceFrames(2);
    EXPECT_EQ(engine::Prefs::Instance().GetInt("GDPR"), 1);
    EXPECT_FALSE(world->Find("AcceptButton"));
    EXPECT_EQ(Active(), "MainScene");

    // Play: the menu goes, the match starts.
    menu.enableMainMenu();
    ASSERT_TRUE(Press("PlayButton"));
    world->AdvanceFrames(2);
    const auto events = DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "mainmenu:play:pressed"), events.end());
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->gameObject().activeInHierarchy());
    EXPECT_FALSE(world->FindObjectOfType<MainMenuHandler>());
}

// ------------------------------------------------------------------ the character played

class CharacterChoiceTest : public StartUpMenuTest {
protected:
    void SetUp() override {
        StartUpMenuTest::SetUp();
        // The out-of-range warning is said once until reset, so an earlier test could have used it
        // up.
        CharacterChoice::ResetWarnings();
        // Kept out of "Players/", so that other suites' main scenes do not pick them up.
        for (const char* name : {"Dino", "Panda", "Penguin"})
            engine::Prefabs::Register(std::string("Test/Players/") + name, [name](GameObject& root) {
                // Played returns this name to tell which prefab was made. The lambda captures the
                // name by value, since the loop variable is gone when the prefab is built.
                root.name = std::string("Player") + name;
                root.AddComponent<PlayerController>();
            });
    }
    // The main scene with the menu up and the three players as the driver's candidates.
    void LoadMenu() {
        engine::Prefs::Instance().SetInt("mainMenuEnabler", 0);
        world->LoadSceneNow("MainScene");
        world->AdvanceFrames(1);
        auto* driver = world->FindObjectOfType<GameManager>(true);
        ASSERT_TRUE(driver);
        // The scene's own candidates are replaced, and the new order sets the index stored as the
        // choice: Dino 0, Panda 1, Penguin 2.
        driver->players.clear();
        for (const char* name : {"Dino", "Panda", "Penguin"})
            driver->players.push_back(engine::Prefab{std::string("Test/Players/") + name});
    }
    std::string SelectLabel() {
        // A missing button or label gives a placeholder text, so a comparison fails with a
        // readable message instead of a null dereference.
        GameObject* b = world->Find("SelectButton");
        auto* t = b ? b->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no label>";
    }
    // Moves the menu's focus with `step` until the select button has it.
    bool FocusSelect(const std::function<void()>& step) {
        auto& ui = world->GetSystem<engine::ui::UiSystem>();
        // The focus is looked at before each step, so the bound of eight allows seven useful
        // moves. If the focus never reaches the button, the helper gives up instead of looping for
        // ever.
        for (int i = 0; i < 8; ++i) {
            if (ui.focused() && ui.focused()->gameObject().name == "SelectButton") return true;
            step();
        }
        return false;
    }
    void KeyPress(engine::input::Key k) {
        script->PressKey(k);
        script->ReleaseKey(k);
        world->AdvanceFrames(2);
    }
    void Pad(engine::input::PadButton b) {
        script->Push(engine::input::InputEvent::PadPress(b, true));
        script->Push(engine::input::InputEvent::PadPress(b, false));
        world->AdvanceFrames(2);
    }
    std::string Played() {
        // Loading the menu again on each call lets tests start several matches in a row. playGame
        // is then called on the menu directly, without a tap on the button.
        LoadMenu();
        Menu().playGame();
        world->AdvanceFrames(1);
        EXPECT_TRUE(GameManager::instance && GameManager::instance->playerController);
        return GameManager::instance->playerController->name();
    }
};

TEST_F(CharacterChoiceTest, TheSelectedCharacterIsTheOnePlayed) {
    LoadMenu();
    ASSERT_TRUE(Press("CharactersButton"));
    ASSERT_TRUE(Press("PenguinTap"));
    // "Character" is the animal being looked at and changes with a tap; "selectedCharacter" is the
    // choice and is written only by the press that ends the count-down.
    EXPECT_EQ(engine::Prefs::Instance().GetInt("Character", -1), 2);
    // The penguin asks for two count-down presses before the one that takes it.
    EXPECT_EQ(SelectLabel(), "Select 2");
    for (const char* after : {"Select 1", "Select 0"}) {
        ASSERT_TRUE(Press("SelectButton"));
        EXPECT_EQ(SelectLabel(), after);
        EXPECT_FALSE(engine::Prefs::Instance().HasKey("selectedCharacter"));
    }
    ASSERT_TRUE(Press("SelectButton"));
    EXPECT_EQ(SelectLabel(), "Selected");
    EXPECT_EQ(engine::Prefs::Instance().GetInt("selectedCharacter", -1), 2);
    // Another animal shows its own count; back on the penguin it is the choice.
    ASSERT_TRUE(Press("PandaTap"));
    // The count belongs to the animal: the panda starts at 1, whatever was pressed on the penguin.
    EXPECT_EQ(SelectLabel(), "Select 1");
    ASSERT_TRUE(Press("PenguinTap"));
    EXPECT_EQ(SelectLabel(), "Selected");
    ASSERT_TRUE(Press("BackButton"));
    EXPECT_TRUE(world->Find("PlayButton"));
    ASSERT_TRUE(Press("PlayButton"));
    world->AdvanceFrames(1);
    ASSERT_TRUE(GameManager::instance->playerController);
    EXPECT_EQ(GameManager::instance->playerController->name(), "PlayerPenguin");
    // And on the next match too.
    EXPECT_EQ(Played(), "PlayerPenguin");
}

// The animals' names under the stage stay clear of the buttons below them, on a desktop window
// and on a phone held sideways.
TEST_F(CharacterChoiceTest, TheNamesClearTheButtonsBelowThem) {
    LoadMenu();
    ASSERT_TRUE(Press("CharactersButton"));
    GameObject* select = world->Find("SelectButton");
    GameObject* back = world->Find("BackButton");
    ASSERT_TRUE(select && back && select->transform().parent());
    std::vector<GameObject*> names;
    // The three labels share one object name, so Find could not tell them apart; they are picked
    // from the children next to the button.
    for (engine::Transform* t : select->transform().parent()->children())
        if (t->gameObject().name == "Name") names.push_back(&t->gameObject());
    ASSERT_EQ(names.size(), 3u);
    auto& ui = world->GetSystem<engine::ui::UiSystem>();
    auto& in = world->GetSystem<engine::input::InputSystem>();
    for (const engine::Vector2 screen : {engine::Vector2{1280, 720}, engine::Vector2{844, 390}}) {
        in.screenSize = screen;
        for (GameObject* button : {select, back}) {
            engine::ui::Rect b;
            ASSERT_TRUE(ui.ScreenRect(*button, b));
            for (GameObject* name : names) {
                engine::ui::Rect n;
                ASSERT_TRUE(ui.ScreenRect(*name, n));
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. A name from y 100 with height 30 and a button from y 130 just touch (130
                // <= 130) and pass.
                const bool apart =
                    n.x + n.w <= b.x || b.x + b.w <= n.x || n.y + n.h <= b.y || b.y + b.h <= n.y;
                EXPECT_TRUE(apart) << name->GetComponent<engine::ui::Text>()->text() << " over "
                                   << button->name << " at " << screen.x << "x" << screen.y;
            }
        }
    }
}

TEST_F(CharacterChoiceTest, KeyboardAndControllerPressTheSelectButtonThroughTheFocus) {
    using engine::input::Key;
    using engine::input::PadButton;
    struct Case {
        const char* name;
        std::function<void()> move, press;
    };
    const Case cases[] = {
        {"keyboard", [&] { KeyPress(Key::Down); }, [&] { KeyPress(Key::Return); }},
        {"controller", [&] { Pad(PadButton::DPadDown); }, [&] { Pad(PadButton::A); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with the panda selected; if that were kept, the label would read
        // "Selected" instead of "Select 1" in the second.
        engine::Prefs::Instance().DeleteKey("selectedCharacter");
        LoadMenu();
        ASSERT_TRUE(Press("CharactersButton"));
        ASSERT_TRUE(Press("PandaTap"));
        ASSERT_EQ(SelectLabel(), "Select 1");
        // The key or pad press goes to whatever has the focus, so the select button must have it
        // first.
        ASSERT_TRUE(FocusSelect(c.move));
        c.press();
        EXPECT_EQ(SelectLabel(), "Select 0");
        EXPECT_FALSE(engine::Prefs::Instance().HasKey("selectedCharacter"));
        c.press();
        EXPECT_EQ(SelectLabel(), "Selected");
        EXPECT_EQ(engine::Prefs::Instance().GetInt("selectedCharacter", -1), 1);
    }
}

TEST_F(CharacterChoiceTest, UnchosenIsRandomOutOfRangeIsTheDefaultSaidOnce) {
    std::set<std::string> seen;
    // Were the three equally likely, twelve equal results would come up once in 3^11 = 177147
    // runs.
    for (int i = 0; i < 12; ++i) seen.insert(Played());
    EXPECT_GT(seen.size(), 1u);  // none chosen: any of the three

    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level l, std::string_view m) {
        if (l == engine::Log::Level::Warn) warnings.emplace_back(m);
    });
    // Valid indexes here are 0 to 2, so 7 names no player; both matches fall back to the first,
    // Dino.
    engine::Prefs::Instance().SetInt("selectedCharacter", 7);
    EXPECT_EQ(Played(), "PlayerDino");
    EXPECT_EQ(Played(), "PlayerDino");
    engine::Log::SetSink(nullptr);
    // Two matches were started with the bad value, yet it is reported only for the first of them.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"selectedCharacter\" is 7"), std::string::npos) << warnings[0];
    EXPECT_EQ(engine::Prefs::Instance().GetInt("selectedCharacter"), 7);  // left as it was
    engine::Prefs::Instance().DeleteKey("selectedCharacter");
    // A tap writes only "Character"; without "selectedCharacter" nothing counts as a stored
    // choice.
    engine::Prefs::Instance().SetInt("Character", 1);  // tapped, its button still counting down
    EXPECT_FALSE(CharacterChoice::Stored());
}

}  // namespace

// The chosen character keeps its mark in the selection view wherever the focus goes, and the
// main panel shows that animal; before any choice neither shows.
TEST_F(CharacterChoiceTest, TheChosenCharacterIsMarkedAndShownOnTheMenu) {
    LoadMenu();
    MainMenuhud& menu = Menu();
    ASSERT_EQ(menu.characterMarks.size(), 3u);
    ASSERT_EQ(menu.chosenCharacterModels.size(), 3u);
    // A place counts as shown only when it is filled and its object is active along with its
    // parents, so a mark on a closed view reads as hidden.
    auto shown = [](const std::vector<engine::Ref<GameObject>>& list) {
        std::vector<bool> out;
        for (const auto& o : list) out.push_back(o && o->activeInHierarchy());
        return out;
    };
    const std::vector<bool> none{false, false, false};
    // The models are read here on the main panel; the marks belong to the selection view and are
    // read after opening it.
    EXPECT_EQ(shown(menu.chosenCharacterModels), none);
    ASSERT_TRUE(Press("CharactersButton"));
    EXPECT_EQ(shown(menu.characterMarks), none);

    ASSERT_TRUE(Press("PandaTap"));
    // The panda asks for one count-down press before the one that takes it.
    ASSERT_TRUE(Press("SelectButton"));
    ASSERT_TRUE(Press("SelectButton"));
    EXPECT_EQ(shown(menu.characterMarks), (std::vector<bool>{false, true, false}));
    // Another card tapped but not confirmed: the mark stays with the chosen one.
    ASSERT_TRUE(Press("PenguinTap"));
    EXPECT_EQ(shown(menu.characterMarks), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(Press("BackButton"));
    EXPECT_EQ(shown(menu.chosenCharacterModels), (std::vector<bool>{false, true, false}));

    ASSERT_TRUE(Press("CharactersButton"));
    ASSERT_TRUE(Press("DinoTap"));
    // The dino has no count-down, so its first press takes it and moves the mark off the panda.
    ASSERT_TRUE(Press("SelectButton"));
    EXPECT_EQ(shown(menu.characterMarks), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Press("BackButton"));
    EXPECT_EQ(shown(menu.chosenCharacterModels), (std::vector<bool>{true, false, false}));
}
