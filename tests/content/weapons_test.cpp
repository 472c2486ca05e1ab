// The weapons are the files of assets/weapons/: each one is read and checked, and a file added to
// the folder is a weapon that fighters carry and that the arena scatters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

#include "content/weapons/WeaponTemplates.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponHandler.h"
#include "game/match/EnvironmentManager.h"
#include "game/match/GameManager.h"
#include "support/AssetsCopy.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using engine::GameObject;
using engine::asset::AssetError;
using engine::asset::Node;

// A complete weapon that the parser accepts, and the base text for the tests that follow. They
// spoil or vary it by exact substring, so a change to its spacing or number format also has to be
// made in the strings they search for.
const char* kGoodWeapon = R"({
 "id": 0, "hands": "OneHanded", "damage": 20,
 "look": {"colour": [0.5, 0.5, 0.5],
          "pieces": [{"shape": "Capsule", "radius": 0.06, "height": 0.42, "segments": 14, "at": [0, 0.6, 0]}],
          "trail": [1, 1, 1, 0.8]},
 "hit": {"centre": [0, 0.6, 0], "size": [0.16, 0.5, 0.16]}})";

// Swaps the first occurrence only. Text that is not found fails the test without stopping it and
// comes back unchanged, so a case whose search string has gone out of date is reported instead of
// quietly testing the good file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A file that cannot be opened gives an empty string here; the caller's search for an expected
// field is what turns that into a failure.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WeaponFiles, AGoodFileIsNamedAfterItselfAndGivesWhatItSays) {
    // The JSON has no name field: "Mallet" can only come from the stem of the path passed to
    // Parse. Switching to TwoHanded shows that the type is read from the text.
    const content::WeaponKind k = content::ParseWeaponKind(
        Node::Parse(Replaced(kGoodWeapon, "\"OneHanded\"", "\"TwoHanded\""), "weapons/Mallet.json"));
    EXPECT_EQ(k.name, "Mallet");
    EXPECT_EQ(k.id, 0);
    EXPECT_EQ(k.damage, 20);
    EXPECT_EQ(k.type, WeaponType::TwoHanded);
    EXPECT_EQ(k.hitSize, engine::Vector3(0.16f, 0.5f, 0.16f));
    EXPECT_FLOAT_EQ(k.trail.a, 0.8f);
}

TEST(WeaponFiles, ABadFileNamesItselfTheFieldAndTheValue) {
    // One edit to the good weapon and what the error must report. `to` doubles as the trace label,
    // and `found` is a piece of the message, either the offending value or the complaint.
    struct Case {
        const char* from;
        const char* to;
        const char* field;
        const char* found;
    };
    // The edits cover wrong values, unknown fields, short arrays and missing parts, at the top
    // level and nested. The capsule height of 0.1, for instance, is less than the 0.12 that two
    // radii of 0.06 take up, and the error is placed at look.pieces[0].height.
    const Case cases[] = {
        {"\"damage\": 20", "\"damage\": -5", "damage", "-5"},
        {"\"OneHanded\"", "\"ThreeHanded\"", "hands", "ThreeHanded"},
        {"\"damage\": 20", "\"damage\": 20, \"reach\": 2", "reach", "is not a known field"},
        {"\"Capsule\"", "\"Pyramid\"", "look.pieces[0].shape", "Pyramid"},
        {"\"segments\": 14", "\"segments\": 14, \"rings\": 3", "look.pieces[0].rings",
         "is not a known field"},
        {"\"height\": 0.42", "\"height\": 0.1", "look.pieces[0].height", "0.1"},
        {"\"segments\": 14", "\"segments\": 2", "look.pieces[0].segments", "2"},
        {"[0.5, 0.5, 0.5]", "[2, 0.5, 0.5]", "look.colour", "2"},
        {"[1, 1, 1, 0.8]", "[1, 1, 1]", "look.trail", "[1,1,1]"},
        {"{\"shape\": \"Capsule\", \"radius\": 0.06, \"height\": 0.42, \"segments\": 14, \"at\": [0, 0.6, "
         "0]}",
         "", "look.pieces", "[]"},
        {"\"size\": [0.16, 0.5, 0.16]", "\"size\": [0.16, 0, 0.16]", "hit.size", "0"},
        {"\"id\": 0, ", "", "id", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        try {
            content::ParseWeaponKind(Node::Parse(Replaced(kGoodWeapon, c.from, c.to), "weapons/Bad.json"));
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the very start, so this requires the message
            // to begin with the file's name.
            EXPECT_EQ(what.rfind("weapons/Bad.json", 0), 0u) << what;
            EXPECT_EQ(e.field(), c.field) << what;
            EXPECT_NE(what.find(c.found), std::string::npos) << what;
        }
    }
}

TEST(WeaponFiles, IdsCountFromZeroOnceEachAndTheFolderMustHoldWeapons) {
    testing_support::TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the folder is loaded. Writing the same name again replaces the earlier file.
    auto write = [&](const char* name, int id) {
        std::ofstream(dir.path() / name)
            << Replaced(kGoodWeapon, "\"id\": 0", "\"id\": " + std::to_string(id));
    };
    EXPECT_THROW(content::LoadWeaponKinds(dir.path()), AssetError) << "an empty folder";
    // Written out of id order on purpose: the result must have each weapon at the index equal to
    // its id, Axe at 0 and Zed at 1.
    write("Zed.json", 1);
    write("Axe.json", 0);
    const auto kinds = content::LoadWeaponKinds(dir.path());
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].name, "Axe");
    EXPECT_EQ(kinds[1].name, "Zed");
    // With Axe at 0 and Zed at 1 in place, Zoo first repeats id 1 and then, overwritten, takes id
    // 3. Three files allow ids 0 to 2, so 3 leaves a gap. Both times Zoo.json gets the blame.
    for (const auto& [name, id, says] :
         {std::tuple{"Zoo.json", 1, "Zed.json has it"}, std::tuple{"Zoo.json", 3, "an id from 0 to 2"}}) {
        write(name, id);
        try {
            content::LoadWeaponKinds(dir.path());
            ADD_FAILURE() << "accepted id " << id;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.file()).find("Zoo.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.field(), "id");
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

class AddedWeaponTest : public testing_support::GameFixture {};

TEST_F(AddedWeaponTest, AFileAddedToTheFolderIsCarriedByFightersAndScatteredOverTheArena) {
    testing_support::AssetsCopy assets;
    const std::string fish = ReadText(assets.path() / "weapons" / "Fish.json");
    ASSERT_NE(fish.find("\"id\": 3"), std::string::npos);
    // Boot is Fish with the next id and another damage. Id 4 continues the run that the loader
    // demands, and 17 tells the two apart later. The file has to exist before the templates are
    // registered on the next line.
    std::ofstream(assets.path() / "weapons" / "Boot.json")
        << Replaced(Replaced(fish, "\"id\": 3", "\"id\": 4"), "\"damage\": 12", "\"damage\": 17");
    content::RegisterWeaponTemplates();

    engine::Prefs::Instance().SetInt("TutorialLevel", 1);
    world->LoadSceneNow("MainScene");
    world->Advance(2.5);  // the pick-ups are scattered 2 s into the match
    GameManager* driver = GameManager::instance.get();
    ASSERT_NE(driver, nullptr);
    WeaponHandler* hands = driver->playerController->weaponHandler.get();
    ASSERT_NE(hands, nullptr);
    // Ids 0 to 4 make five weapons, and the new one sits at the index equal to its id.
    ASSERT_EQ(hands->weaponsInHand.size(), 5u) << "the player carries the new weapon, hidden";
    EXPECT_EQ(hands->weaponsInHand[4]->templatePath(), "Weapons/InHand/Boot");

    EnvironmentManager* env = driver->environmentManager.get();
    // Each scattering draws among the templates; a few more make the new one's turn certain.
    const Weapon* boot = nullptr;
    // Looks first at what the match has scattered and spawns again only while no Boot is found, so
    // a lucky first draw ends the loop at once. The bound keeps a weapon that never appears from
    // hanging the test.
    for (int round = 0; round < 20 && !boot; ++round) {
        for (GameObject* o : world->RootObjects())
            if (o->templatePath() == "Weapons/Boot") boot = o->GetComponent<Weapon>();
        if (!boot) env->WeaponSpawner();
    }
    ASSERT_NE(boot, nullptr) << "the new weapon lies in the arena";
    // The id and damage written into the JSON have come through the template to the component on
    // the spawned object.
    EXPECT_EQ(boot->weaponID, 4);
    EXPECT_EQ(boot->weaponDamage, 17);
}

}  // namespace
