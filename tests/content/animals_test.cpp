// The animals are the files of assets/animals/: each one is read and checked, a bad one is refused
// naming the file, the field and the value, and what a file says is what the fighters are and
// what the picture shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/bots/BotTemplates.h"
#include "content/fighters/AnimalBody.h"
#include "content/fighters/AnimalKinds.h"
#include "content/fighters/FighterLineupScene.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/VirtualDisplay.h"
#include "game/fighters/Controller.h"
#include "support/AssetsCopy.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::GameObject;
using engine::asset::AssetError;
using engine::asset::Node;

// The least an animal needs: the five limbs the body hangs things on, and a tail bone without one.
const char* kGoodAnimal = R"({
 "kind": "Panda", "mass": 4, "holdHeight": 1.45, "hand": [0, -0.2, 0.02], "botNameColour": [0.45, 0.85, 1],
 "materials": {"Body": {"colour": [0.9, 0.9, 0.9], "outline": 0.025},
               "Flash": {"colour": [1, 0.25, 0.2], "outline": 0.025}},
 "skeleton": [
  {"bone": "Hips", "limb": "HipsBody", "at": [0, -0.22, 0], "mass": 1.5,
   "drive": {"spring": 320, "damper": 3.5, "maxForce": 4000}, "motion": "Limited", "limit": 60,
   "collider": {"shape": "Sphere", "radius": 0.24, "centre": [0, 0, 0]}, "follow": "EveryStep"},
  {"bone": "Spine", "limb": "SpineBody", "parent": "Hips", "at": [0, 0.1, 0], "mass": 1.2,
   "drive": {"spring": 140, "damper": 2.5, "maxForce": 4000}, "motion": "Free",
   "collider": {"shape": "Capsule", "radius": 0.1, "height": 0.3, "axis": "Z", "centre": [0, 0.2, 0]},
   "follow": "EveryFrame"},
  {"bone": "Neck", "limb": "HeadBody", "parent": "Spine", "at": [0, 0.5, 0], "mass": 0.6,
   "drive": {"spring": 25, "damper": 0.9, "maxForce": 600}, "motion": "Free",
   "collider": {"shape": "Sphere", "radius": 0.28, "centre": [0, 0.26, 0]}, "follow": "EveryStep"},
  {"bone": "LowerArmL", "limb": "ArmL", "parent": "Spine", "at": [-0.36, 0.4, 0], "mass": 0.3,
   "drive": {"spring": 20, "damper": 0.26, "maxForce": 300}, "motion": "Free",
   "collider": {"shape": "Sphere", "radius": 0.1, "centre": [0, -0.1, 0]}, "follow": "EveryStep"},
  {"bone": "LowerArmR", "limb": "ArmR", "parent": "Spine", "at": [0.36, 0.4, 0], "mass": 0.3,
   "drive": {"spring": 20, "damper": 0.26, "maxForce": 300}, "motion": "Free",
   "collider": {"shape": "Sphere", "radius": 0.1, "centre": [0, -0.1, 0]}, "follow": "EveryStep"},
  {"bone": "Tail", "parent": "Hips", "at": [0, 0.02, -0.24]}],
 "meshes": {"torso": [{"shape": "Sphere", "radius": 0.36, "segments": 24, "rings": 16, "at": [0, 0.2, 0]}]},
 "parts": [{"name": "Torso", "on": "Spine", "mesh": "torso", "material": "Body"},
           {"name": "Pupil", "on": "Neck", "mesh": "torso", "material": "Flash", "at": [0.12, 0.32, 0.315]}]})";

// Swaps only the first occurrence of `from`, so in kGoodAnimal a pattern that appears on several
// bones changes the one listed first. A pattern that is not found fails the test but returns the
// text unchanged, so the caller carries on with an unedited file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Returns the whole content as one string, and an empty string for a file that cannot be opened.
// The picture test uses it on PNG files too, to compare them byte by byte.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement and the next reader sees the full text.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Reads the animals again from the real assets once a test's copy is gone (declared before it).
struct RegistryReadAfterwards {
    // The registry outlives a test, so animals read from an edited copy would leak into later
    // tests. Locals are destroyed in reverse order, so this runs after the AssetsCopy declared
    // below it has gone, and also when an ASSERT leaves the test early.
    ~RegistryReadAfterwards() { content::LoadAnimalRegistry(); }
};

TEST(AnimalFiles, AGoodFileGivesWhatItSays) {
    const content::AnimalKind a = content::ParseAnimalKind(Node::Parse(kGoodAnimal, "animals/Panda.json"));
    EXPECT_EQ(a.kind, CharacterType::Panda);
    EXPECT_EQ(a.name, "Panda");
    EXPECT_EQ(a.mass, 4);
    EXPECT_EQ(a.holdHeight, 1.45f);
    // An ASSERT, because the lines below index the bones up to [5] and would read past the end of
    // a shorter list.
    ASSERT_EQ(a.skeleton.size(), 6u);
    EXPECT_EQ(a.skeleton[1].parent, "Hips");
    EXPECT_EQ(a.skeleton[1].collider.shape, content::AnimalCollider::Shape::Capsule);
    // The file names the axis by letter and the collider holds a number: "Z" is read as 2.
    EXPECT_EQ(a.skeleton[1].collider.axis, 2);
    EXPECT_EQ(a.skeleton[1].follow, content::AnimalBone::Follow::EveryFrame);
    EXPECT_EQ(a.skeleton[0].motion, engine::ConfigurableJointMotion::Limited);
    EXPECT_EQ(a.skeleton[0].limit, 60);
    EXPECT_EQ(a.skeleton[0].drive.positionDamper, 3.5f);
    EXPECT_TRUE(a.skeleton[5].limb.empty()) << "the tail is a bone only";
    ASSERT_EQ(a.parts.size(), 2u);
    EXPECT_EQ(a.parts[0].mesh, a.parts[1].mesh) << "one mesh named twice is one mesh";
    // A part holds the place of its material in the list, not the name: "Flash" is the second of
    // two, so 1.
    EXPECT_EQ(a.parts[1].material, 1u);
    EXPECT_EQ(a.parts[1].at, engine::Vector3(0.12f, 0.32f, 0.315f));
    EXPECT_EQ(a.Material("Flash").colour.g, 0.25f);
}

// Each case makes one change to the good animal and must be refused. Since the rest of the text
// stays good, the error can be matched to that single change.
TEST(AnimalFiles, ABadFileNamesItselfTheFieldAndTheValue) {
    struct Case {
        // Text to look for in kGoodAnimal. It must match exactly, spaces and line breaks included:
        // the pattern for a limit on a free joint spans a newline and its three spaces of indent,
        // so re-indenting the good text breaks it.
        const char* from;
        const char* to;
        // Expected path of the field: names joined by dots, list entries counted from 0, as in
        // skeleton[0].drive.spring.
        const char* field;
        // Text the message must contain: the bad value itself, "nothing" for a field left out, or
        // the phrase for an unknown field.
        const char* found;
    };
    // The index in a path follows from the first match: "mass": 1.5 belongs to Hips, the first
    // bone, hence skeleton[0].mass. Two cases use Tail as a bad parent: LowerArmL at index 3 names
    // it before it is listed, and Tip at index 6 names it after, but Tail has no limb. Renaming
    // Neck to Head must be reported on the skeleton, although a part that sits on Neck loses its
    // bone as well.
    const Case cases[] = {
        {"\"Panda\"", "\"Cat\"", "kind", "Cat"},
        {"\"mass\": 4,", "\"mass\": 4, \"wings\": 2,", "wings", "is not a known field"},
        {"\"mass\": 4,", "\"mass\": -4,", "mass", "-4"},
        {"\"holdHeight\": 1.45", "\"holdHeight\": \"high\"", "holdHeight", "high"},
        {"[0.9, 0.9, 0.9]", "[2, 0.9, 0.9]", "materials.Body.colour", "2"},
        {"[0.45, 0.85, 1]", "[0.45, 0.85]", "botNameColour", "[0.45,0.85]"},
        {"\"Flash\": {", "\"Flush\": {", "materials.Flash", "Flash"},
        {"\"outline\": 0.025}},", "\"outline\": 0.025, \"shine\": 1}},", "materials.Flash.shine",
         "is not a known field"},
        {"\"parent\": \"Hips\", \"at\": [0, 0.1, 0]", "\"parent\": \"Chest\", \"at\": [0, 0.1, 0]",
         "skeleton[1].parent", "Chest"},
        {"\"bone\": \"Neck\"", "\"bone\": \"Spine\"", "skeleton[2].bone", "Spine"},
        {"\"bone\": \"Neck\"", "\"bone\": \"Head\"", "skeleton", "Neck"},
        {"\"mass\": 1.5", "\"mass\": 0", "skeleton[0].mass", "0"},
        {"\"spring\": 320", "\"spring\": -320", "skeleton[0].drive.spring", "-320"},
        {"\"maxForce\": 4000}", "\"maxForce\": 4000, \"target\": 1}", "skeleton[0].drive.target",
         "is not a known field"},
        {"\"motion\": \"Limited\"", "\"motion\": \"Wobbly\"", "skeleton[0].motion", "Wobbly"},
        {"\"motion\": \"Limited\", \"limit\": 60", "\"motion\": \"Limited\"", "skeleton[0].limit", "nothing"},
        {"\"limit\": 60", "\"limit\": 600", "skeleton[0].limit", "600"},
        {"\"motion\": \"Free\",\n   \"collider\": {\"shape\": \"Capsule\"",
         "\"motion\": \"Free\", \"limit\": 30,\n   \"collider\": {\"shape\": \"Capsule\"",
         "skeleton[1].limit", "30"},
        {"\"Sphere\", \"radius\": 0.24", "\"Cube\", \"radius\": 0.24", "skeleton[0].collider.shape", "Cube"},
        {"\"radius\": 0.24", "\"radius\": -0.24", "skeleton[0].collider.radius", "-0.24"},
        {"\"axis\": \"Z\"", "\"axis\": \"W\"", "skeleton[1].collider.axis", "W"},
        {"\"radius\": 0.24, \"centre\": [0, 0, 0]",
         "\"radius\": 0.24, \"axis\": \"Y\", \"centre\": [0, 0, 0]", "skeleton[0].collider.axis",
         "is not a known field"},
        {"\"follow\": \"EveryFrame\"", "\"follow\": \"Sometimes\"", "skeleton[1].follow", "Sometimes"},
        {"\"parent\": \"Hips\", \"at\": [0, 0.02, -0.24]",
         "\"parent\": \"Hips\", \"at\": [0, 0.02, -0.24], \"mass\": 1", "skeleton[5].mass",
         "is not a known field"},
        {"\"bone\": \"LowerArmL\", \"limb\": \"ArmL\", \"parent\": \"Spine\"",
         "\"bone\": \"LowerArmL\", \"limb\": \"ArmL\", \"parent\": \"Tail\"", "skeleton[3].parent", "Tail"},
        {"\"at\": [0, 0.02, -0.24]}]",
         "\"at\": [0, 0.02, -0.24]}, {\"bone\": \"Tip\", \"limb\": \"TipBody\", \"parent\": \"Tail\", "
         "\"at\": [0, 0, -0.2], \"mass\": 0.3, \"drive\": {\"spring\": 1, \"damper\": 1, \"maxForce\": 1}, "
         "\"motion\": \"Free\", \"collider\": {\"shape\": \"Sphere\", \"radius\": 0.1, \"centre\": [0, 0, "
         "0]}, "
         "\"follow\": \"EveryStep\"}]",
         "skeleton[6].parent", "Tail"},
        {"\"limb\": \"ArmR\"", "\"limb\": \"ArmL\"", "skeleton[4].limb", "ArmL"},
        {"\"at\": [0, -0.22, 0]", "\"at\": [0, -0.22]", "skeleton[0].at", "[0,-0.22]"},
        {"\"Sphere\", \"radius\": 0.36", "\"Pyramid\", \"radius\": 0.36", "meshes.torso[0].shape", "Pyramid"},
        {"\"meshes\": {\"torso\": [{\"shape\": \"Sphere\", \"radius\": 0.36, \"segments\": 24, \"rings\": "
         "16, \"at\": [0, 0.2, 0]}]}",
         "\"meshes\": {}", "meshes", "{}"},
        {"\"on\": \"Spine\"", "\"on\": \"Tail\"", "parts[0].on", "Tail"},
        {"\"mesh\": \"torso\", \"material\": \"Body\"", "\"mesh\": \"nose\", \"material\": \"Body\"",
         "parts[0].mesh", "nose"},
        {"\"material\": \"Body\"}", "\"material\": \"Gold\"}", "parts[0].material", "Gold"},
        {"\"material\": \"Body\"}", "\"material\": \"Body\", \"glow\": 1}", "parts[0].glow",
         "is not a known field"},
    };
    // The failures inside are not fatal, so one wrong case does not hide the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        try {
            content::ParseAnimalKind(Node::Parse(Replaced(kGoodAnimal, c.from, c.to), "animals/Bad.json"));
            // Reached only when the parser threw nothing. It records a failure without throwing,
            // so the catch below does not swallow it.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // that the message begins with the file name.
            EXPECT_EQ(what.rfind("animals/Bad.json", 0), 0u) << what;
            EXPECT_EQ(e.field(), c.field) << what;
            EXPECT_NE(what.find(c.found), std::string::npos) << what;
        }
    }
}

// One copied folder goes through three states in order: as shipped, with a second penguin, and
// without a panda. Each step relies on the one before having been cleared away.
TEST(AnimalFolder, EveryKindHasOneFile) {
    testing_support::AssetsCopy assets;
    const auto dir = assets.path() / "animals";
    const std::vector<content::AnimalKind> kinds = content::LoadAnimalKinds(dir);
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].name, "Dino");
    EXPECT_EQ(kinds[2].kind, CharacterType::Penguin);

    // A second penguin: the later file is the one at fault.
    std::filesystem::copy_file(dir / "Penguin.json", dir / "PenguinToo.json");
    try {
        content::LoadAnimalKinds(dir);
        ADD_FAILURE() << "two penguins accepted";
    } catch (const AssetError& e) {
        // "Penguin.json" sorts before "PenguinToo.json", because '.' comes before 'T', so the
        // added file is the second to claim the kind.
        EXPECT_EQ(e.file(), (dir / "PenguinToo.json").string());
        EXPECT_EQ(e.field(), "kind");
        // The message must name the first file as well. "PenguinToo.json" does not contain
        // "Penguin.json", so the name of the faulty file alone cannot satisfy this.
        EXPECT_NE(std::string(e.what()).find("Penguin.json"), std::string::npos) << e.what();
    }
    // Left in place, the second penguin would still be an error of its own and could be reported
    // instead of the missing panda.
    std::filesystem::remove(dir / "PenguinToo.json");

    // No panda: the folder is at fault.
    std::filesystem::remove(dir / "Panda.json");
    try {
        content::LoadAnimalKinds(dir);
        ADD_FAILURE() << "no panda accepted";
    } catch (const AssetError& e) {
        // No single file can be blamed for a kind that is absent, so the error carries the
        // folder's path.
        EXPECT_EQ(e.file(), dir.string());
        EXPECT_NE(std::string(e.what()).find("Panda"), std::string::npos) << e.what();
    }
}

// The animals share the fighters' clips: an animal without a bone that a clip moves is refused,
// naming the clip and the animal.
TEST(AnimalFolder, AnAnimalWithoutABoneTheClipsMoveIsRefused) {
    RegistryReadAfterwards reread;
    testing_support::AssetsCopy assets;
    const auto penguin = assets.path() / "animals" / "Penguin.json";
    // Cuts the tail together with the comma before it, which keeps the JSON valid. The text has to
    // match Penguin.json to the space, or Replaced fails the test.
    Write(penguin,
          Replaced(ReadText(penguin),
                   ",\n   {\"bone\": \"Tail\", \"parent\": \"Hips\", \"at\": [0, 0.02, -0.24]}", ""));
    // Stands outside the try on purpose: a penguin without a tail is a valid animal by itself, and
    // an exception here fails the test. Only reading the clips below may refuse it.
    content::LoadAnimalRegistry();
    try {
        content::LoadFighterAnimations();
        ADD_FAILURE() << "a penguin without a tail accepted";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(".clip.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Penguin"), std::string::npos) << what;
        // Searched with its quotes, so that the bone has to be named as a word of its own.
        EXPECT_NE(what.find("\"Tail\""), std::string::npos) << what;
    }
}

// Adds nothing to GameFixture; it gives these tests a suite name of their own and the fixture's
// `world`.
class EditedAnimalTest : public testing_support::GameFixture {};

// What the file says is what the fighter is: its weight, how high a carrier holds it and the
// colour of a bot's name.
TEST_F(EditedAnimalTest, AFightersWeightAndHoldHeightAreItsFiles) {
    RegistryReadAfterwards reread;
    testing_support::AssetsCopy assets;
    const auto dino = assets.path() / "animals" / "Dino.json";
    const auto panda = assets.path() / "animals" / "Panda.json";
    // The new values 6.5, 1.75, 0.5 and 0.25 are exact in binary, so the checks below can compare
    // with plain equality.
    Write(dino, Replaced(ReadText(dino), "\"mass\": 4,", "\"mass\": 6.5,"));
    Write(panda, Replaced(Replaced(ReadText(panda), "\"holdHeight\": 1.45", "\"holdHeight\": 1.75"),
                          "\"botNameColour\": [0.45, 0.85, 1]", "\"botNameColour\": [0.5, 0.25, 0]"));
    // Has to follow the edits and come before the first Instantiate: the fighters are made from
    // what is registered here.
    content::RegisterAll();
    GameObject* fighter =
        world->Instantiate(content::kDinoPlayerPath, {0, 0.7f, 0}, engine::math::Identity());
    auto* c = fighter->GetComponent<Controller>();
    EXPECT_EQ(c->rigidBody->mass(), 6.5f);
    // The carrier is a dino, yet this height comes from Panda.json: a fighter has a hold position
    // for each kind it may carry, set by the carried animal's file.
    EXPECT_EQ(c->PandaGrabbedPos->transform().localPosition().y, 1.75f);
    EXPECT_EQ(c->DinoGrabbedPos->transform().localPosition().y, 1.42f) << "the others as they were";
    auto* bot = world->Instantiate(content::kBotPandaPath, {3, 0.7f, 0}, engine::math::Identity())
                    ->GetComponent<Controller>();
    // The file gives three numbers; the fourth, alpha, is expected to be 1.
    EXPECT_EQ(bot->nameColour, engine::Color(0.5f, 0.25f, 0, 1));
}

// ---------------------------------------------------------------- the picture

struct Picture {
    int width = 0, height = 0;
    // Three bytes a pixel, in the order red, green, blue. It stays empty when the picture could
    // not be read.
    std::vector<unsigned char> rgb;
    // Pixels of about this hue: the toon light bands shade a colour, but keep its kind.
    size_t Magenta() const {
        size_t n = 0;
        // Red and blue must both exceed 80 and green must be under half of each. The edited colour
        // 0.9, 0.1, 0.9 is about 230, 26, 230 and counts, since 26 < 115; shaded to 40% it is
        // about 92, 10, 92 and still counts. The dino's own green, about 56, 158, 51, fails at
        // once. Writing the bound as i + 2 < size also copes with an empty picture, where size - 2
        // would wrap round.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 80 && rgb[i + 2] > 80 && rgb[i + 1] < rgb[i] / 2 && rgb[i + 1] < rgb[i + 2] / 2) ++n;
        return n;
    }
};

Picture Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so an alpha channel is
    // dropped; `channels` receives the file's own count and is not used.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    // The cast comes first so that the whole product is computed as size_t. The bytes are copied
    // because the buffer belongs to stb and is freed on the next line.
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// Drawing needs an X display: the fixture uses the one at hand or starts a virtual one, and skips
// the test if neither works.
class AnimalPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read by Mesa, so it is set before anything is drawn: the pictures then come from the
        // software renderer and not from the machine's graphics card.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        if (!engine::render::VirtualDisplay::HaveDisplay())
            display = engine::render::VirtualDisplay::Start(error);
        // Asks again instead of trusting Start. A skip in SetUp keeps the test body from running,
        // but TearDown still runs.
        if (!engine::render::VirtualDisplay::HaveDisplay())
            GTEST_SKIP() << "no X server could be started: " << error;
    }
    void TearDown() override {
        // `display` is set only if this fixture started the server. DISPLAY is cleared only then,
        // so that it does not name a server that has gone, while a display that was there before
        // stays usable.
        if (display) {
            display.reset();
            unsetenv("DISPLAY");
        }
    }
    // The three animals side by side, as the assets named by WOBBLETON_ASSETS say.
    std::string Lineup(const std::string& name) {
        // Registered anew for each picture, so that the picture shows the assets in force at the
        // time of the call.
        content::RegisterAll();
        engine::World w;
        engine::render::ScreenshotOptions o;
        o.width = 640;
        o.height = 360;
        // SetUp has already seen to the display.
        o.startVirtualDisplay = false;
        const auto file = dir.path() / (name + ".png");
        const auto r = engine::render::Screenshot::Capture(w, content::FighterLineupSceneName, 1.0, file, o);
        // Not fatal: after a failed capture the path is still returned, and Load then gives an
        // empty picture.
        EXPECT_TRUE(r.ok) << r.error;
        return file.string();
    }
    // Belongs to the fixture, so the pictures outlast the asset copies they were drawn from.
    testing_support::TempDir dir;
    std::unique_ptr<engine::render::VirtualDisplay> display;
};

TEST_F(AnimalPictureTest, AnEditedColourIsSeenInTheFrameAndAnUneditedCopyDrawsTheOriginal) {
    RegistryReadAfterwards reread;
    const std::string original = Lineup("original");
    std::string unedited, edited;
    {
        // The block ends the copy's life before the next one is made, so the edited copy starts
        // from the real assets again.
        testing_support::AssetsCopy assets;
        unedited = Lineup("unedited");
    }
    {
        testing_support::AssetsCopy assets;
        const auto dino = assets.path() / "animals" / "Dino.json";
        Write(dino, Replaced(ReadText(dino), "\"Body\": {\"colour\": [0.22, 0.62, 0.2]",
                             "\"Body\": {\"colour\": [0.9, 0.1, 0.9]"));
        edited = Lineup("edited");
    }
    // Compares the PNG files themselves, so drawing and encoding must both give the same result on
    // every run.
    EXPECT_EQ(ReadText(unedited), ReadText(original)) << "the copy draws byte for byte what the assets draw";
    const Picture before = Load(original), after = Load(edited);
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    // With no magenta before the edit, whatever is counted afterwards comes from the changed
    // colour.
    EXPECT_EQ(before.Magenta(), 0u);
    // 40 by 50 is about 2000 pixels; the bound of 1000 leaves room for the parts of the dino in
    // other materials.
    EXPECT_GT(after.Magenta(), 1000u) << "most of the dino, about 40 by 50 pixels, is magenta";
}

}  // namespace
