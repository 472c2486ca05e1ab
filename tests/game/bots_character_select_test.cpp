// The character-select button: its press count-down and the choice it stores at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bots/CharacterDetection.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

// Builds a button with its caption two levels down, Button > Face > Caption. Nothing hands the
// label to CharacterDetection, so the component has to reach it through the hierarchy.
class CharacterDetectionTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::World::ConstructionScope scope(*world);
        GameObject* b = world->CreateGameObject("SelectButton");
        button = b->AddComponent<engine::ui::Button>();
        GameObject* face = world->CreateGameObject("Face", &b->transform());
        GameObject* caption = world->CreateGameObject("Caption", &face->transform());
        label = caption->AddComponent<engine::ui::Text>();
        // Added last, when the button and the caption's text already exist.
        detection = b->AddComponent<CharacterDetection>();
    }
    // The default of -1 tells "nothing stored" apart from character 0, which is a valid choice.
    int Stored() const { return engine::Prefs::Instance().GetInt("selectedCharacter", -1); }

    engine::ui::Button* button = nullptr;
    engine::ui::Text* label = nullptr;
    CharacterDetection* detection = nullptr;
};

TEST_F(CharacterDetectionTest, PressesCountDownAndOnlyTheLastStoresTheCharacter) {
    struct Case {
        int count;
        std::vector<std::string> labels;  // after each press
    };
    // A count of n takes n + 1 presses: with 2, the first two show "Select 1" and "Select 0", and
    // the third selects and stores.
    const Case cases[] = {
        {0, {"Selected"}},
        {1, {"Select 0", "Selected"}},
        {2, {"Select 1", "Select 0", "Selected"}},
        {3, {"Select 2", "Select 1", "Select 0", "Selected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The cases share one fixture, so the stored choice and the recorded writes of the
        // previous case must be cleared first.
        engine::Prefs::Instance().DeleteKey("selectedCharacter");
        prefWrites.clear();
        detection->CurrenSelectedID = 2;
        detection->currentRadCount = c.count;
        for (size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(Stored(), -1) << "nothing stored before the press after the count-down";
            button->Click();
            EXPECT_EQ(label->text(), c.labels[i]) << "press " << i + 1;
        }
        EXPECT_EQ(Stored(), 2);
        // The whole list is compared, so a second write of the same value would fail too.
        EXPECT_EQ(prefWrites, (std::vector<std::pair<std::string, int>>{{"selectedCharacter", 2}}));
        EXPECT_EQ(detection->currentRadCount, 0);
        EXPECT_TRUE(detection->selected());
    }
}

TEST_F(CharacterDetectionTest, ShowingACharacterSetsItsCountAndSaysWhenItIsTheChoice) {
    detection->ShowCharacter(1, 2);
    EXPECT_EQ(label->text(), "Select 2");
    EXPECT_EQ(detection->currentRadCount, 2);
    // A count of 0 shows plain "Select" without a number, and a single press is then enough to
    // store the character.
    detection->ShowCharacter(0, 0);
    EXPECT_EQ(label->text(), "Select");
    button->Click();
    EXPECT_EQ(label->text(), "Selected");
    EXPECT_EQ(Stored(), 0);
    // Back to a character that is not the choice, then to the one that is: no presses needed.
    detection->ShowCharacter(1, 2);
    EXPECT_EQ(label->text(), "Select 2");
    EXPECT_FALSE(detection->selected());
    // Character 0 is the stored choice by now, so the count of 3 passed in is dropped and 0 kept.
    detection->ShowCharacter(0, 3);
    EXPECT_EQ(label->text(), "Selected");
    EXPECT_EQ(detection->currentRadCount, 0);
}

TEST_F(CharacterDetectionTest, DestroyedItLeavesTheButtonAlone) {
    detection->currentRadCount = 1;
    engine::Destroy(detection);
    world->AdvanceFrames(1);
    // The listener has to go with the component; one left behind would be called on a destroyed
    // object by the next click.
    EXPECT_EQ(button->listenerCount(), 0u);
    button->Click();
    EXPECT_EQ(Stored(), -1);
}

}  // namespace
