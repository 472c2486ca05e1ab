/*
 * Exercises the fighters' state rules and the loading of the JSON files behind them. The rule
 * tests fill a StateHandler by hand and apply states to a small holder, which keeps the current
 * state and its table entry between calls. The file tests write broken JSON into a temporary
 * directory, load it and check that the AssetError names the right file, field and reason. Each
 * file test ends by loading sound input, which shows that the refusals come from the planted
 * faults.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/asset/AssetError.h"
#include "game/fighters/InteractableTags.h"
#include "game/fighters/StateHandler.h"
#include "support/TempDir.h"

namespace {

using S = CharacterStates;

// Sets only the fields the rule tests look at; the rest keep their defaults. The nemesis list
// holds the states from which this one refuses entry: Prop(S::Searching, {S::KnockDown}) cannot be
// entered from KnockDown unless forced.
StateProperty Prop(S state, std::vector<S> nemesis, float speed = 1) {
    StateProperty p;
    p.state = state;
    p.nemesisStates = std::move(nemesis);
    p.movementSpeed = speed;
    return p;
}

// A fighter that keeps a state, as the bots do.
struct Keeper {
    // Null until a state has been applied, which is how a first application is told from a later
    // one.
    const StateProperty* currentKidProperty = nullptr;
    // Starting at Idle matters: Grabbing lists Idle as a nemesis, so the first case passes only if
    // nemeses are skipped while no property is held.
    CharacterStates currentState = S::Idle;
};

// One transition: the states that lead up to it, the call under test and what must hold
// afterwards.
struct ApplyCase {
    const char* name;
    std::vector<S> before;  // applied (unforced) first, in order
    S apply;
    bool forced;
    bool expected;
    S stateAfter;
};

TEST(StateRules, ApplyingStatesByValueFollowsTheTable) {
    StateHandler table;
    // GotHit is left out on purpose, for the case that applies a state the table lacks. Chase
    // names itself as a nemesis, while KnockDown does not, so re-entry is seen both refused and
    // allowed.
    table.States = {Prop(S::Searching, {S::KnockDown}), Prop(S::KnockDown, {}),
                    Prop(S::Chase, {S::Chase}),         Prop(S::Eliminated, {}),
                    Prop(S::Grabbing, {S::Idle}),       Prop(S::GrabbedByOthers, {})};
    // The nemesis list consulted is that of the state being entered, not of the one being left.
    // KnockDown has no nemeses, so the forced move from Eliminated to KnockDown can only be
    // refused by the rule that Eliminated is final.
    const std::vector<ApplyCase> cases = {
        {"first application ignores nemeses", {}, S::Grabbing, false, true, S::Grabbing},
        {"nemesis refuses", {S::KnockDown}, S::Searching, false, false, S::KnockDown},
        {"forced overrides a nemesis", {S::KnockDown}, S::Searching, true, true, S::Searching},
        {"own state as nemesis refuses re-entry", {S::Chase}, S::Chase, false, false, S::Chase},
        {"... unless forced", {S::Chase}, S::Chase, true, true, S::Chase},
        {"empty nemeses enter from anything",
         {S::Chase},
         S::GrabbedByOthers,
         false,
         true,
         S::GrabbedByOthers},
        {"re-applying the same state is allowed", {S::KnockDown}, S::KnockDown, false, true, S::KnockDown},
        {"Eliminated is final", {S::Eliminated}, S::Searching, false, false, S::Eliminated},
        {"Eliminated is final even forced", {S::Eliminated}, S::KnockDown, true, false, S::Eliminated},
        {"a state missing from the table is refused", {S::Searching}, S::GotHit, false, false, S::Searching},
    };
    for (const auto& c : cases) {
        Keeper k;
        // The lead-up is unforced, so each of its steps must itself be legal. A failed ASSERT ends
        // the whole test, because later checks would start from the wrong state.
        for (S s : c.before)
            ASSERT_TRUE(table.ApplyState(s, false, k.currentKidProperty, k.currentState)) << c.name;
        const StateProperty* before = k.currentKidProperty;
        const bool got = table.ApplyState(c.apply, c.forced, k.currentKidProperty, k.currentState);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(k.currentState, c.stateAfter) << c.name;
        // A refusal must leave the pointer as it was, not just the state. Otherwise the fighter
        // would keep one state while using the properties of another.
        if (!c.expected) {
            EXPECT_EQ(k.currentKidProperty, before) << c.name;
        } else {
            ASSERT_NE(k.currentKidProperty, nullptr) << c.name;
            EXPECT_EQ(k.currentKidProperty->state, c.apply) << c.name;
        }
    }
}

// Filling States directly allows a repeated state, which Load refuses, so the lookup order can be
// tested by itself.
TEST(StateRules, DuplicateEntriesYieldTheFirstInListOrder) {
    StateHandler table;
    // The speeds 4 and 9 tell the two Chase entries apart, and only the second has GotHit as a
    // nemesis.
    table.States = {Prop(S::Chase, {}, 4), Prop(S::GotHit, {}), Prop(S::Chase, {S::GotHit}, 9)};
    const StateProperty* p = table.GetState(S::Chase);
    ASSERT_NE(p, nullptr);
    // Comparing addresses shows that GetState hands out the table's own entry rather than a copy.
    EXPECT_EQ(p, &table.States[0]);
    EXPECT_FLOAT_EQ(p->movementSpeed, 4);
    EXPECT_EQ(table.GetState(S::Attack), nullptr);
    // The first entry has no nemesis, so the change from GotHit is taken.
    Keeper k;
    // GotHit has to come first: from there the second Chase entry would refuse, so success proves
    // that ApplyState uses the first one too.
    ASSERT_TRUE(table.ApplyState(S::GotHit, false, k.currentKidProperty, k.currentState));
    EXPECT_TRUE(table.ApplyState(S::Chase, false, k.currentKidProperty, k.currentState));
}

TEST(StateRules, ShippedTableHasEveryStateTheBotsApply) {
    auto table = StateHandler::Default();
    for (S s :
         {S::Searching, S::Grabbing, S::KnockDown, S::Chase, S::GotHit, S::Eliminated, S::GrabbedByOthers})
        EXPECT_NE(table->GetState(s), nullptr) << ToString(s);
}

TEST(StateNames, RoundTripExactly) {
    // The bound is written by hand, so a state numbered above 11 is not covered until it is
    // raised.
    for (int i = 0; i <= 11; ++i) {
        const auto s = static_cast<S>(i);
        EXPECT_EQ(CharacterStatesFromString(ToString(s)), s);
    }
    // Names match by exact case, so a lowercase spelling gives an empty result rather than a near
    // match.
    EXPECT_FALSE(CharacterStatesFromString("knockdown"));
    EXPECT_EQ(ToString(static_cast<S>(42)), "");
}

// A faulty file and the error it must cause, shared by the state table and tag tests.
struct BadAsset {
    std::string text;
    // Path to the fault with list positions counted from zero: "States[1].state" is the state name
    // in the second entry. Faults in the file as a whole carry no path.
    std::string field;
    std::string says = "expected";  // part of the message after the field
};

class AssetFiles : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = dir.path() / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it.
        std::ofstream(p) << text;
        return p;
    }
};

// The fields of a valid entry without its state name or braces, so a case can put any state in
// front and add faults behind. Cases that break one of these fields spell out the entry in full.
const char* kGoodEntry =
    R"("nemesisStates": [], "movementSpeed": 1, "movementFactor": 1, "canJump": true, "canDecode": false, "stateParameter": "")";

TEST_F(AssetFiles, MalformedStateTablesStopWithFileAndField) {
    // A std::string is needed because a raw literal and a const char* cannot be joined with +.
    const std::string good = kGoodEntry;
    const std::vector<BadAsset> cases = {
        {"{ not json", "", "not valid JSON"},  // the file as a whole
        {"[1, 2]", ""},
        {R"({"States": 5})", "States"},
        {R"({"Entries": []})", "States"},
        {R"({"States": [{"state": "Chase", )" + good + R"(}], "Extra": 1})", "Extra",
         "is not a known field (known: States)"},
        // No state could ever be applied from an empty table.
        {R"({"States": []})", "States", "expected a list of at least one state entry, found []"},
        // The second entry of a state would never be read.
        {R"({"States": [{"state": "Chase", )" + good + R"(}, {"state": "Chase", )" + good + "}]}",
         "States[1].state", "\"Chase\" is repeated"},
        {R"({"States": [{"state": "Chase", "nemesisStates": [], "movementSpeed": -3, "movementFactor": 1, "canJump": true, "canDecode": false, "stateParameter": ""}]})",
         "States[0].movementSpeed", "expected a number from 0 to 100, found -3"},
        {R"({"States": [{"state": "Chase", "nemesisStates": [], "movementSpeed": 1, "movementFactor": -0.5, "canJump": true, "canDecode": false, "stateParameter": ""}]})",
         "States[0].movementFactor", "expected a number from 0 to 10, found -0.5"},
        {R"({"States": [7]})", "States[0]"},
        {R"({"States": [{"state": "Flying", )" + std::string(kGoodEntry) + "}]}", "States[0].state"},
        {R"({"States": [{"state": "Chase", "movementSpeed": 1, "movementFactor": 1, "canJump": true, "canDecode": false, "stateParameter": ""}]})",
         "States[0].nemesisStates"},
        {R"({"States": [{"state": "Chase", "nemesisStates": ["Chase", "Nope"], "movementSpeed": 1, "movementFactor": 1, "canJump": true, "canDecode": false, "stateParameter": ""}]})",
         "States[0].nemesisStates[1]"},
        {R"({"States": [{"state": "Chase", "nemesisStates": [], "movementSpeed": "fast", "movementFactor": 1, "canJump": true, "canDecode": false, "stateParameter": ""}]})",
         "States[0].movementSpeed"},
        {R"({"States": [{"state": "Chase", "nemesisStates": [], "movementSpeed": 1, "movementFactor": 1, "canJump": 1, "canDecode": false, "stateParameter": ""}]})",
         "States[0].canJump"},
        {R"({"States": [{"state": "Chase", )" + good + R"(, "speed": 3}]})", "States[0].speed",
         "is not a known field"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, so finding the path in the message proves the error
        // belongs to this case.
        const auto file = Write("table" + std::to_string(n++) + ".json", c.text);
        try {
            StateHandler::Load(file);
            // Reached only when Load returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::asset::AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            // The field must match exactly, while the reason need only appear somewhere in the
            // message.
            EXPECT_EQ(e.field(), c.field) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    // A file that cannot be opened raises the same error type as bad content, so callers need one
    // handler.
    EXPECT_THROW(StateHandler::Load(dir.path() / "missing.json"), engine::asset::AssetError);
    const auto ok = Write("ok.json", R"({"States": [{"state": "Chase", )" + good + "}]}");
    EXPECT_EQ(StateHandler::Load(ok).States.size(), 1u);
}

// A fault in the tag vocabulary is that file's, not the first tag list read against it.
TEST_F(AssetFiles, ABadTagVocabularyIsReportedAgainstItsOwnFile) {
    const std::vector<BadAsset> cases = {
        {R"({"tags": []})", "tags", "expected a list of at least one tag name, found []"},
        {R"({"tags": ["Player", ""]})", "tags[1]", "expected a tag name that is not empty"},
        {R"({"tags": ["Player", "Ground", "Player"]})", "tags[2]", "\"Player\" is repeated"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Attaches the JSON text to any failure in this round, since the checks below print only
        // the error.
        SCOPED_TRACE(c.text);
        const auto file = Write("Tags" + std::to_string(n++) + ".json", c.text);
        try {
            InteractableTags::LoadKnownTags(file);
            ADD_FAILURE() << "accepted";
        } catch (const engine::asset::AssetError& e) {
            EXPECT_EQ(e.file(), file.string()) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(InteractableTags::LoadKnownTags(Write("good.json", R"({"tags": ["Player", "Ground"]})")).size(),
              2u);
}

TEST_F(AssetFiles, TagListsAcceptOnlyKnownTagsAndMatchExactly) {
    // A small vocabulary of its own keeps this test independent of the shipped one. Its order
    // matters, as the error message lists the known tags in it.
    const std::vector<std::string> known = {"Untagged", "Player", "AnimalBot", "Ground"};
    const std::vector<BadAsset> cases = {
        {R"({"TagsToInteract": ["Player", "Goblin"]})", "TagsToInteract[1]",
         "expected a known tag (Untagged, Player, AnimalBot, Ground), found \"Goblin\""},
        {R"({"TagsToInteract": "Player"})", "TagsToInteract"},
        {R"({"TagsToInteract": [3]})", "TagsToInteract[0]"},
        {R"({"Tags": ["Player"]})", "TagsToInteract"},
        {R"({"TagsToInteract": [], "More": 1})", "More", "is not a known field (known: TagsToInteract)"},
        {"", "", "not valid JSON"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fault at "TagsToInteract[1]" means that the tag at position 0 was accepted first:
        // Player passes and Goblin is reported.
        const auto file = Write("tags" + std::to_string(n++) + ".json", c.text);
        try {
            InteractableTags::Load(file, known);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::asset::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    auto tags =
        InteractableTags::Load(Write("good.json", R"({"TagsToInteract": ["Player", "AnimalBot"]})"), known);
    EXPECT_TRUE(tags.HasTag("Player"));
    EXPECT_TRUE(tags.HasTag("AnimalBot"));
    // Neither case nor trailing spaces are forgiven.
    EXPECT_FALSE(tags.HasTag("player"));
    EXPECT_FALSE(tags.HasTag("Player "));
    // Ground is in the vocabulary but not in this list, so being a known tag is not enough to
    // match.
    EXPECT_FALSE(tags.HasTag("Ground"));
    // The shipped lists load against the shipped vocabulary.
    EXPECT_TRUE(InteractableTags::Named("Fighters")->HasTag("AnimalBot"));
    EXPECT_FALSE(InteractableTags::Named("Fighters")->HasTag("Ground"));
    // An unknown list name throws instead of giving a list that matches nothing.
    EXPECT_THROW(InteractableTags::Named("NoSuchList"), engine::asset::AssetError);
}

}  // namespace
