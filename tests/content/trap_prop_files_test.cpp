// The trap kinds and props are the files of assets/traps/, assets/props/ and assets/smallprops/: each is read
// and checked (a bad file names itself, the field and the value), what a file says is what is built, and an
// arena may place exactly the props that files declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/arenas/ArenaBuilder.h"
#include "content/arenas/ArenaLayout.h"
#include "content/arenas/PropKinds.h"
#include "content/arenas/TrapKinds.h"
#include "content/arenas/TrapTemplates.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/Bouncer.h"
#include "support/AssetsCopy.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::asset::AssetError;
using engine::asset::Node;

// Tests trap, shark and prop files in two ways. The refusal tests edit a shipped file's text in
// memory, parse it and inspect the AssetError. The others change a temporary copy of the assets,
// load it, and look at the loader's error or at the objects built from it. Placements and arenas
// are resolved against registries that keep what they last loaded, so a test must reload after
// editing a file and before parsing whatever refers to it, and the fixtures reload once more in
// TearDown.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only the first match is changed, so `from` has to be long enough to hit the intended spot. A
// shipped file that no longer contains it fails the test here, and its text is passed on unedited.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// `file` is given without folder or extension. An empty `field` skips the comparison of the path,
// and an empty `says` matches any message, leaving the file and field to decide.
struct BadFile {
    const char* name;
    const char* file;  // the shipped file the case edits
    const char* from;
    const char* to;
    const char* field;  // the field path the message names
    const char* says;   // and what else it says (the value, mostly)
};

// Each case one edit of a shipped file in `folder`, given to `parse`: the message names the file,
// the field (when the case gives one) and the value.
template <typename Parse>
void ExpectEachRefused(const char* folder, const std::vector<BadFile>& cases, Parse parse) {
    // The shipped files are only read; the edits never reach the disk, so these cases need neither
    // a copy nor a reload.
    const auto dir = engine::platform::AssetsDir() / folder;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // The same string opens the file and labels the parsed text, which is why e.file() can be
        // compared with it exactly.
        const std::string file = (dir / (std::string(c.file) + ".json")).string();
        // A file that cannot be opened reads as empty text, and that shows up as a failed search
        // in Replaced.
        const std::string text = Replaced(ReadText(file), c.from, c.to);
        try {
            parse(Node::Parse(text, file));
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), file) << what;
            // Tests the first character: an empty string starts with its terminating zero.
            if (*c.field) EXPECT_EQ(e.field(), c.field) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(TrapFiles, ABadFileNamesItselfTheFieldAndTheValue) {
    // Paths join keys with dots and number list entries from 0, as in parts.Cap.looks[0].material.
    // Renaming a required key, Rod to Wheel or trigger to fist, creates both an unknown key and a
    // missing one, and the rows expect the unknown one to be reported. The missing parameter row
    // cuts its leading comma too, so the text stays valid JSON and the parser of the kind is what
    // refuses it. Some rows include line breaks and indents and so depend on the layout of the
    // shipped file.
    const std::vector<BadFile> cases = {
        {"unknown parameter", "Bouncer", "\"bounceForce\": {",
         "\"wobble\": {\"default\": 1}, \"bounceForce\": {", "parameters.wobble", "is not a known field"},
        {"missing parameter", "Spinner", ",\n  \"spinSpeed\": {\"default\": 50, \"min\": -360, \"max\": 360}",
         "", "parameters.spinSpeed", ""},
        {"default out of range", "Bouncer", "\"default\": 1, \"min\": 0.3", "\"default\": 9, \"min\": 0.3",
         "parameters.radius.default", "found 9"},
        {"whole parameter given a fraction", "PuncherRoller", "\"default\": 4,", "\"default\": 2.5,",
         "parameters.arms.default", "2.5"},
        {"colour out of range", "Bouncer", "[0.98, 0.35, 0.6]", "[0.98, 3.5, 0.6]",
         "materials.BouncerCap.colour", "3.5"},
        {"unknown texture", "Spinner", "\"texture\": \"Stripes\"", "\"texture\": \"Polka\"",
         "materials.TrapHazard.texture", "Polka"},
        {"unknown material", "Bouncer", "\"material\": \"BouncerCap\"", "\"material\": \"Purple\"",
         "parts.Cap.looks[0].material", "Purple"},
        {"unknown part", "Spinner", "\"Rod\": {", "\"Wheel\": {", "parts.Wheel", "is not a known field"},
        {"missing collider", "GroundPunchers", "\"trigger\": {\"shape\"", "\"fist\": {\"shape\"",
         "parts.Glove.colliders.fist", "is not a known field"},
        {"trigger volume made solid", "GroundPunchers", "\"trigger\": true, \"enabled\"", "\"enabled\"",
         "parts.Glove.colliders.trigger.trigger", "trigger volume"},
        {"punch of another shape", "PuncherRoller", "{\"shape\": \"Box\", \"size\": [0.8, 0.8, 0.8]",
         "{\"shape\": \"Sphere\", \"radius\": 0.4", "parts.Fist.colliders.punch.shape", "Box"},
        {"collider of no shape", "SpringTrap", "\"solid\": {\"shape\": \"Box\"",
         "\"solid\": {\"shape\": \"Cone\"", "parts.Housing.colliders.solid.shape", "Cone"},
        {"measure of no parameter", "Bouncer", "{\"times\": \"radius\", \"by\": 0.55}",
         "{\"times\": \"width\", \"by\": 0.55}", "parts.Bouncer.looks[0].pieces[0].radius.times", "width"},
        {"length below zero", "Spinner", "\"radius\": 0.18", "\"radius\": -0.18",
         "parts.Rod.looks[0].pieces[0].radius", "-0.18"},
        {"placed part given a place", "Bouncer", "\"Bouncer\": {\n", "\"Bouncer\": {\"at\": [0, 1, 0],\n",
         "parts.Bouncer.at", "where the placement puts it"},
        {"unknown particle preset", "PuncherRoller", "\"particles\": \"PunchBurst\"",
         "\"particles\": \"Glitter\"", "burst.particles", "Glitter"},
        {"unknown top-level field", "SpringTrap", "\"clipSeconds\": 3,", "\"clipSeconds\": 3, \"colour\": 1,",
         "colour", "is not a known field"},
        {"animator that is not there", "GroundPunchers", "\"glove.controller.json\"",
         "\"gone.controller.json\"", "animator", "gone.controller.json"},
        {"kind's own field missing", "SpringTrap", "\"clipSeconds\": 3,", "", "clipSeconds", "clipSeconds"},
    };
    // The parsed kind is thrown away; only the exception counts.
    ExpectEachRefused("traps", cases, [](const Node& n) { content::ParseTrapKind(n); });
}

TEST(TrapFiles, ABadSharkFileNamesItselfTheFieldAndTheValue) {
    // The last row shows that a limit applies after scaling: a radius of 900 is below the 1000 in
    // the message, but at the file's size of 1.3 it becomes 1170.
    const std::vector<BadFile> cases = {
        {"a shark that takes no one", "Shark", "\"tags\": \"Fighters\",", "", "biting.tags", "tag list"},
        {"a mouth of another name", "Shark", "\"mouth\": {", "\"jaws\": {",
         "biting.parts.MouthTrigger.colliders.jaws", "is not a known field"},
        {"a giant", "Shark", "\"size\": 1.3", "\"size\": 130", "biting.size", "130"},
        {"a body part too big once sized", "Shark", "\"radius\": 0.7", "\"radius\": 900",
         "body[0].pieces[0].radius", "1000"},
    };
    // Shark.json lies in the traps folder but has a parser and a layout of its own.
    ExpectEachRefused("traps", cases, [](const Node& n) { content::ParseShark(n); });
}

TEST(TrapFiles, EveryFileIsAKindAndEveryKindHasItsFile) {
    testing_support::AssetsCopy assets;
    const auto traps = assets.path() / "traps";
    // A file named after no kind of trap is refused by its name.
    std::filesystem::copy(traps / "Bouncer.json", traps / "Catapult.json");
    // The content is that of a valid Bouncer, so the name is all there is to refuse.
    try {
        content::LoadTrapKinds(traps);
        ADD_FAILURE() << "accepted Catapult.json";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.file()).find("Catapult.json"), std::string::npos) << e.what();
        // The message lists the kinds in this order, so adding, renaming or reordering a kind
        // changes the text expected here. The shark is not among them although its file is in the
        // same folder.
        EXPECT_NE(std::string(e.what()).find("GroundPunchers, SpringTrap, PuncherRoller, Bouncer, Spinner"),
                  std::string::npos)
            << e.what();
    }
    // The extra file has to go first, or its refusal could be the error caught below in place of
    // the missing spinner's.
    std::filesystem::remove(traps / "Catapult.json");
    std::filesystem::remove(traps / "Spinner.json");
    try {
        content::LoadTrapKinds(traps);
        ADD_FAILURE() << "accepted a folder without the spinner";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Spinner.json"), std::string::npos) << e.what();
    }
}

class TrapFileBuilds : public testing_support::GameFixture {
protected:
    void TearDown() override {
        // TearDown runs after the test body's locals are destroyed, also when an ASSERT cut the
        // body short, so the AssetsCopy is gone by now.
        content::LoadTrapRegistry();  // the shipped files again, for whoever comes next
        GameFixture::TearDown();
    }
};

// The defaults, sizes and colours a file gives are the ones a placed trap gets.
TEST_F(TrapFileBuilds, WhatTheFileSaysIsWhatAPlacedTrapIs) {
    testing_support::AssetsCopy assets;
    const auto file = assets.path() / "traps" / "Bouncer.json";
    std::string text = ReadText(file);
    // Three edits for three routes from file to trap: a parameter's default, a material's colour,
    // and a measure worked out from a parameter.
    text = Replaced(text, "\"default\": 100,", "\"default\": 77,");
    text = Replaced(text, "[0.98, 0.35, 0.6]", "[0.1, 0.2, 0.9]");
    text = Replaced(text, "{\"times\": \"radius\", \"by\": 2, \"atLeast\": 1.8}",
                    "{\"times\": \"radius\", \"by\": 3, \"atLeast\": 1.8}");
    std::ofstream(file) << text;
    // Needed before ParseTrap, which fills in absent parameters from the loaded kinds; otherwise
    // the force would be the shipped 100.
    content::LoadTrapRegistry();

    // The path is only a label for error messages; the placement is the text given here. It sets a
    // radius but no bounceForce, so one value comes from the placement and the other from the
    // file.
    const content::TrapPlacement placed = content::ParseTrap(
        Node::Parse(R"({"kind": "Bouncer", "at": [0, 0, 0], "radius": 1.5})", "levels/Levels.json"));
    EXPECT_EQ(placed.bounceForce, 77) << "a placement that gives no force takes the file's default";
    engine::World::ConstructionScope scope(*world);
    GameObject* root = world->CreateGameObject("Traps");
    GameObject* bouncer = content::BuildTrap(*root, placed);
    ASSERT_NE(bouncer, nullptr);
    // The same 77 as in the placement, now on the component: the first check covers parsing, this
    // one building.
    EXPECT_EQ(bouncer->GetComponent<Bouncer>()->bounceForce, 77);
    const auto* capsule = bouncer->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->radius(), 1.5f);
    // 3 times 1.5 is 4.5, above the atLeast of 1.8, so the lower bound plays no part; the shipped
    // factor of 2 would give 3. Both expected values are exact in binary, which allows a plain
    // comparison.
    EXPECT_EQ(capsule->height(), 4.5f) << "three times the placement's radius";
    const GameObject* dome = nullptr;
    // The coloured piece is a child object, so it is searched for by name among the renderers
    // below the trap.
    for (auto* r : bouncer->GetComponentsInChildren<engine::render::MeshRenderer>(true))
        if (r->gameObject().name == "Dome") dome = &r->gameObject();
    ASSERT_NE(dome, nullptr);
    // The file gives three numbers for the colour; the fourth, alpha, is expected to be 1.
    EXPECT_EQ(dome->GetComponent<engine::render::MeshRenderer>()->material->color,
              engine::Color(0.1f, 0.2f, 0.9f, 1));
}

TEST(PropFiles, ABadFileNamesItselfTheFieldAndTheValue) {
    // The flat block has a zero in the middle of its size and is reported as blocks.size[1], the
    // index of the height. A material is either a known name or an object describing its own, and
    // such an object must carry a name: without one the path points at the absent field,
    // looks[1].material.name.
    const std::vector<BadFile> cases = {
        {"unknown material", "Tree", "\"material\": \"Trunk\"", "\"material\": \"Marble\"",
         "looks[0].material", "Marble"},
        {"unknown field", "Rock", "\"tint\": \"Stone\"", "\"tint\": \"Stone\", \"colour\": [1, 0, 0]",
         "looks[0].colour", "is not a known field"},
        {"unknown shape", "Crate", "\"shape\": \"RoundedBox\"", "\"shape\": \"Pyramid\"",
         "looks[0].pieces[0].shape", "Pyramid"},
        {"flat block", "Barrel", "\"size\": [1.0, 1.2, 1.0]", "\"size\": [1.0, 0, 1.0]", "blocks.size[1]",
         "above 0"},
        {"fixed size not a number", "Pool", "{\"fixed\": 0.04}", "{\"fixed\": \"thin\"}",
         "looks[0].pieces[0].height.fixed", "thin"},
        {"own material without a name", "Volcano", "\"material\": {\"name\": \"Lava\", ", "\"material\": {",
         "looks[1].material.name", ""},
    };
    // The parser is handed the material names a prop may refer to, and "Marble" is refused for not
    // being among them.
    ExpectEachRefused("props", cases,
                      [](const Node& n) { content::ParsePropKind(n, content::ArenaMaterialNames()); });
}

TEST(SmallPropFiles, ABadFileNamesItselfTheFieldAndTheValue) {
    // A small prop has a body, so its mass must be above 0 and its collider solid. The last row
    // gives the radius as a multiple of "scale", a measure that small props refuse.
    const std::vector<BadFile> cases = {
        {"weightless", "Ball", "\"mass\": 0.3", "\"mass\": 0", "body.mass", "found 0"},
        {"a trigger", "Crate", "\"shape\": \"Box\", \"size\"",
         "\"shape\": \"Box\", \"trigger\": true, \"size\"", "collider.trigger", "solid"},
        {"unknown material", "Cone", "\"material\": \"Carrot\"", "\"material\": \"Orange\"",
         "looks[0].material", "Orange"},
        {"a sized look", "Barrel", "\"radius\": 0.35", "\"radius\": {\"times\": \"scale\"}",
         "looks[0].pieces[0].radius.times", "scale"},
    };
    ExpectEachRefused("smallprops", cases,
                      [](const Node& n) { content::ParseSmallPropKind(n, content::ArenaMaterialNames()); });
}

class PropFolder : public testing_support::GameFixture {
protected:
    void TearDown() override {
        // Without this, later tests would find a Windmill among the props and no Volcano.
        content::LoadPropRegistry();
        GameFixture::TearDown();
    }
};

// An arena places the props the folder declares: without Volcano.json the arena with the volcano
// is refused, naming the arena's file and its field; a new file is a prop the arenas may place.
TEST_F(PropFolder, AnArenaMayPlaceExactlyThePropsThatFilesDeclare) {
    testing_support::AssetsCopy assets;
    std::filesystem::remove(assets.path() / "props" / "Volcano.json");
    // Arena files are checked against the loaded props, so deleting the file has no effect on them
    // until this call.
    content::LoadPropRegistry();
    try {
        content::LoadArenaLayouts(assets.path() / "arenas");
        ADD_FAILURE() << "an arena placed a volcano that no file declares";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        // The blame falls on the arena that asks for the prop, not on the props folder.
        EXPECT_NE(std::string(e.file()).find("EnvironmentFive.json"), std::string::npos) << what;
        // The index is left open on purpose: the start and the "].kind" below are checked
        // separately, so reordering the arena's props does not break the test.
        EXPECT_EQ(e.field().rfind("props[", 0), 0u) << what;
        EXPECT_NE(e.field().find("].kind"), std::string::npos) << what;
        EXPECT_NE(what.find("Volcano"), std::string::npos) << what;
    }

    // A windmill: a file, and an arena that places it.
    std::ofstream(assets.path() / "props" / "Windmill.json") << R"({
 "looks": [{"name": "Mast", "material": "Wall", "at": [0, 1.5, 0],
            "pieces": [{"shape": "Cylinder", "radius": 0.4, "height": 3, "at": [0, 0, 0]}]},
           {"name": "Sails", "material": {"name": "Sailcloth", "colour": [0.9, 0.9, 0.8]}, "at": [0, 3, 0.5],
            "pieces": [{"shape": "Box", "size": [3, 0.3, 0.05], "at": [0, 0, 0]}]}],
 "blocks": {"size": [1, 3, 1], "centre": [0, 1.5, 0]}})";
    // The volcano is still missing from the copy, which is why a single arena is loaded from here
    // on and not the whole folder.
    content::LoadPropRegistry();
    const auto one = assets.path() / "arenas" / "EnvironmentOne.json";
    // Written beside the original and then renamed over it. Opening the arena file itself for
    // writing would empty it before ReadText, on the right of the <<, had read it.
    std::ofstream(one.string() + ".tmp") << Replaced(ReadText(one), "\"Tree\"", "\"Windmill\"");
    std::filesystem::rename(one.string() + ".tmp", one);
    const content::ArenaLayout layout = content::LoadArenaLayout(one);
    // Guards the index on the next line.
    ASSERT_FALSE(layout.props.empty());
    // Confirms that the first "Tree" in the text was the kind of the first prop, on which the
    // "Prop0" check below relies.
    EXPECT_EQ(layout.props[0].kind, "Windmill");
    EnvironmentManager::EnvironmentSet set;
    engine::World::ConstructionScope scope(*world);
    GameObject* env = content::BuildEnvironment(*world, layout, 0, set);
    const GameObject* sails = nullptr;
    for (auto* r : env->GetComponentsInChildren<engine::render::MeshRenderer>(true))
        if (r->gameObject().name == "Sails") sails = &r->gameObject();
    ASSERT_NE(sails, nullptr) << "the windmill stands in the arena";
    // The look hangs directly under an object numbered by the prop's place in the layout, so index
    // 0 gives "Prop0".
    EXPECT_EQ(sails->transform().parent()->gameObject().name, "Prop0") << "in the tree's place";
    // Sailcloth is described inside the prop's own file, so this shows that such a material
    // reaches the renderer under its given name.
    EXPECT_EQ(sails->GetComponent<engine::render::MeshRenderer>()->material->name, "Sailcloth");
}

}  // namespace
