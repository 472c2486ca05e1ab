// The particle effects are the files of assets/particles/: each is read and checked, looked up by
// its name, and a file added to the folder is an effect the builders can ask for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/fighters/AnimalBody.h"
#include "content/looks/ParticlePresets.h"
#include "engine/asset/AssetReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/render/ParticleSystem.h"
#include "support/AssetsCopy.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

using engine::asset::AssetError;
using engine::asset::Node;
using engine::render::ParticleShape;
using engine::render::ParticleSystem;

// Checks particle presets at three depths: text parsed in memory, presets looked up by name, and a
// fighter built from them. The in-memory tests start from this one valid text and change a single
// piece of it, so whatever differs in the outcome comes from that piece. The folder tests work on
// a temporary copy of the assets and call LoadParticleRegistry after writing, because lookups
// answer from what was last loaded. That loaded state outlives a test, so those tests also load
// the real files again on the way out.
const char* kGoodPreset = R"({
 "about": "A test burst.",
 "looping": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 14}], "duration": 0.5,
 "maxParticles": 64, "coneAngle": 70, "startLifetime": 0.32, "startSpeed": 4.5,
 "speedRandomness": 0.5, "startSize": 0.4, "endSizeFactor": 0.3, "gravityModifier": -0.3,
 "drag": 4, "shape": "Star", "startColor": [1, 0.97, 0.6, 1], "endColor": [1, 0.45, 0.1, 0]})";

// Swaps the first occurrence only. If the wanted text is absent the test is marked failed and the
// text goes back unchanged; the second check is needed because replace throws when given npos as
// its position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ParticleFiles : public testing_support::GameFixture {};

TEST_F(ParticleFiles, AGoodFileIsNamedAfterItselfAndSetsWhatItSaysAndNothingElse) {
    // The text has no name field: "Pop" can only come from the path handed to Node::Parse, with
    // folder and extension taken off.
    const content::looks::ParticlePreset p =
        content::looks::ParseParticlePreset(Node::Parse(kGoodPreset, "particles/Pop.json"));
    EXPECT_EQ(p.name, "Pop");
    engine::GameObject* o = world->CreateGameObject("Pop");
    auto* ps = o->AddComponent<ParticleSystem>();
    const float defaultRadius = ps->shapeRadius;
    const uint32_t defaultSeed = ps->seed;
    // Moved off its default on purpose. Had ApplyTo written defaults for fields the file leaves
    // out, the radius would fall back to defaultRadius, and this offset makes that visible.
    ps->shapeRadius = defaultRadius + 1;
    p.ApplyTo(*ps);
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->rateOverTime, 0);
    // An ASSERT, since the next line indexes the first burst and an empty list must stop the test
    // here.
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 14);
    EXPECT_EQ(ps->maxParticles, 64);
    EXPECT_EQ(ps->startLifetime, 0.32f) << "the literal of the file, to the bit";
    EXPECT_EQ(ps->gravityModifier, -0.3f);
    EXPECT_EQ(ps->shape, ParticleShape::Star);
    EXPECT_EQ(ps->startColor.g, 0.97f);
    EXPECT_EQ(ps->endColor.a, 0);
    EXPECT_EQ(ps->shapeRadius, defaultRadius + 1) << "a setting the file leaves out is not touched";
    EXPECT_EQ(ps->seed, defaultSeed);
}

TEST(ParticleFile, ABadFileNamesItselfTheFieldAndTheValue) {
    // One edit of kGoodPreset: `from` must occur in it, `field` is the complete path the error
    // must carry, and `found` is a piece of its message.
    struct Case {
        const char* from;
        const char* to;
        const char* field;
        const char* found;
    };
    // Each row breaks one rule and leaves the rest valid. Limits differ by field: a rateOverTime
    // of 0 is fine (the good preset has it) and -1 is not, while duration, startLifetime and
    // maxParticles refuse 0 as well. Entries of a list are named by index, as in bursts[0].count,
    // but a bad colour is reported under the colour's own name. The three-number colour is
    // expected back as [1,0.97,0.6], without the spaces of the source, so the message prints the
    // parsed value.
    const Case cases[] = {
        {"\"drag\": 4", "\"drag\": 4, \"sparkle\": 1", "sparkle", "is not a known field"},
        {"\"looping\": false", "\"looping\": \"no\"", "looping", "no"},
        {"\"rateOverTime\": 0", "\"rateOverTime\": -1", "rateOverTime", "-1"},
        {"\"count\": 14", "\"count\": -3", "bursts[0].count", "-3"},
        {"\"count\": 14", "\"count\": 1.5", "bursts[0].count", "1.5"},
        {"\"time\": 0", "\"time\": -0.5", "bursts[0].time", "-0.5"},
        {"\"count\": 14}", "\"count\": 14, \"every\": 2}", "bursts[0].every", "is not a known field"},
        {"[{\"time\": 0, \"count\": 14}]", "14", "bursts", "14"},
        {"\"startLifetime\": 0.32", "\"startLifetime\": -0.32", "startLifetime", "-0.32"},
        {"\"startLifetime\": 0.32", "\"startLifetime\": 0", "startLifetime", "0"},
        {"\"duration\": 0.5", "\"duration\": 0", "duration", "0"},
        {"\"maxParticles\": 64", "\"maxParticles\": 0", "maxParticles", "0"},
        {"\"coneAngle\": 70", "\"coneAngle\": 200", "coneAngle", "200"},
        {"\"speedRandomness\": 0.5", "\"speedRandomness\": 1.5", "speedRandomness", "1.5"},
        {"\"startSize\": 0.4", "\"startSize\": -0.4", "startSize", "-0.4"},
        {"\"startSpeed\": 4.5", "\"startSpeed\": \"fast\"", "startSpeed", "fast"},
        {"\"Star\"", "\"Blob\"", "shape", "Blob"},
        {"[1, 0.97, 0.6, 1]", "[1, 0.97, 0.6]", "startColor", "[1,0.97,0.6]"},
        {"[1, 0.45, 0.1, 0]", "[1, 0.45, 2, 0]", "endColor", "2"},
    };
    for (const Case& c : cases) {
        // All rows share one loop, so the edited text is what tells a failing row from the others.
        SCOPED_TRACE(c.to);
        try {
            content::looks::ParseParticlePreset(
                Node::Parse(Replaced(kGoodPreset, c.from, c.to), "particles/Bad.json"));
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string what = e.what();
            // A search backwards from position 0 can match only at the very start, so this means
            // "begins with the file's name".
            EXPECT_EQ(what.rfind("particles/Bad.json", 0), 0u) << what;
            EXPECT_EQ(e.field(), c.field) << what;
            EXPECT_NE(what.find(c.found), std::string::npos) << what;
        }
    }
}

TEST(ParticleFolder, ANameThatNoFileDeclaresIsAnErrorNamingIt) {
    // Loaded here so that the test holds when run alone or in another order.
    content::looks::LoadParticleRegistry();
    EXPECT_EQ(content::looks::ParticlePresetNamed("FootDust").name, "FootDust");
    try {
        // One letter too many: a near miss has to throw, not yield an empty or similar preset that
        // would hide the typing error.
        content::looks::ParticlePresetNamed("FootDusst");
        ADD_FAILURE() << "a preset nobody declared was found";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"FootDusst\""), std::string::npos) << what;
        EXPECT_NE(what.find("particles"), std::string::npos) << "names the folder: " << what;
    }
}

// Reads the presets again from the real assets once a test's copy is gone (declared before it).
struct RegistryReadAfterwards {
    // Runs however the test ends, a failed ASSERT included. Locals are destroyed in reverse order,
    // so an object declared ahead of the AssetsCopy outlives it, and this load no longer sees the
    // copy.
    ~RegistryReadAfterwards() { content::looks::LoadParticleRegistry(); }
};

TEST(ParticleFolder, AFileAddedToTheFolderIsAPresetFoundByItsName) {
    // Fills the registry before the new file exists, which gives the "not read yet" check below
    // something to prove.
    content::looks::LoadParticleRegistry();
    RegistryReadAfterwards reread;
    testing_support::AssetsCopy assets;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the registry reads it.
    std::ofstream(assets.path() / "particles" / "Confetti.json")
        << Replaced(kGoodPreset, "\"Star\"", "\"Ring\"");
    EXPECT_THROW(content::looks::ParticlePresetNamed("Confetti"), AssetError) << "not read yet";
    content::looks::LoadParticleRegistry();
    const content::looks::ParticlePreset& p = content::looks::ParticlePresetNamed("Confetti");
    // Ring comes from the edit and the lifetime below from the untouched part, so the new file was
    // read and not some preset already there.
    EXPECT_EQ(p.shape, ParticleShape::Ring);
    EXPECT_EQ(p.startLifetime, 0.32f);
    EXPECT_EQ(content::looks::ParticlePresetNamed("FootDust").name, "FootDust") << "the others stay";
}

class EditedPresetTest : public testing_support::GameFixture {};

TEST_F(EditedPresetTest, AFighterKicksUpTheDustItsFileDescribes) {
    RegistryReadAfterwards reread;
    testing_support::AssetsCopy assets;
    // Opening the stream empties the shipped FootDust.json, leaving these three fields as the
    // whole preset.
    std::ofstream(assets.path() / "particles" / "FootDust.json")
        << R"({"rateOverTime": 7, "startColor": [0.2, 0.4, 0.6, 0.5], "shape": "Spark"})";
    // Has to come before Instantiate: the fighter's dust gets its settings while it is being
    // built, and a later load would not show in it.
    content::looks::LoadParticleRegistry();
    world->Instantiate(content::kDinoPlayerPath);
    const ParticleSystem* dust = nullptr;
    for (const ParticleSystem* ps : world->FindObjectsOfType<ParticleSystem>(true))
        if (ps->gameObject().name == "DustParticles") dust = ps;
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->rateOverTime, 7);
    EXPECT_EQ(dust->startColor.b, 0.6f);
    EXPECT_EQ(dust->shape, ParticleShape::Spark);
}

}  // namespace
