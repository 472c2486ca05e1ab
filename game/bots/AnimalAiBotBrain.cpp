/*
 * Reads the bots' brains from a JSON asset, checks them and hands out pointers to single records.
 * Parse and Load both go through FromNode, and Default keeps one loaded copy to share. A random
 * brain is drawn in two steps, first a place in the pool and then the record it names, while the
 * tutorial getters take records by fixed position. The pointers stay good only while the brain
 * object lives and its record list is unchanged.
 */
#include "game/bots/AnimalAiBotBrain.h"

#include <mutex>

#include "engine/asset/AssetReader.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"

bool AnimalAiBot::HasProbability(AnimalActions animalActions) const {
    for (const auto& entry : animalActionProbabilites) {
        if (entry.actionName != animalActions) continue;
        // Range leaves out 100, so the draw is 0 to 99: a probability of 30 passes for 0 to 29.
        return engine::Random::Range(0, 100) < entry.probability;
    }
    return false;
}

const AnimalAiBot* AnimalAiBotBrain::GetRandomAiBotBrain() const {
    if (animalAiBotsProbability.empty()) return nullptr;
    const int k = engine::Random::Range(0, static_cast<int>(animalAiBotsProbability.size()));
    // With a pool of 0, 0, 1 record 0 comes up two times in three.
    const int j = animalAiBotsProbability[static_cast<size_t>(k)];
    // Both lists are public and can be filled without FromNode's checks, so the index is tested
    // here too.
    if (j < 0 || j >= static_cast<int>(animalAiBots.size())) return nullptr;
    return &animalAiBots[static_cast<size_t>(j)];
}

// Takes the first record whatever its type, so reordering the asset's records changes the
// tutorial's bot.
const AnimalAiBot* AnimalAiBotBrain::GetTutorialAiBotBrain() const {
    return animalAiBots.empty() ? nullptr : &animalAiBots[0];
}

const AnimalAiBot* AnimalAiBotBrain::GetTutorialAiBotBrainMatch2() const {
    return animalAiBots.size() < 2 ? nullptr : &animalAiBots[1];
}

namespace {

AnimalAiBotBrain FromNode(const engine::asset::Node& root) {
    root.Only({"animalAiBotsProbability", "animalAiBots"});
    AnimalAiBotBrain brain;
    for (const auto& record : root["animalAiBots"].Items()) {
        record.Only({"name", "animalBotType", "animalActionProbabilites"});
        AnimalAiBot bot;
        bot.name = record.String("name");
        bot.animalBotType =
            record.Enum<AnimalBotType>("animalBotType", {{"Dumb", AnimalBotType::Dumb},
                                                         {"Average", AnimalBotType::Average},
                                                         {"Intelligent", AnimalBotType::Intelligent}});
        for (const auto& entry : record["animalActionProbabilites"].Items()) {
            entry.Only({"actionName", "probability"});
            AnimalActionProbabilites p;
            p.actionName = entry.Enum<AnimalActions>("actionName", {{"Attack", AnimalActions::Attack},
                                                                    {"Grab", AnimalActions::Grab},
                                                                    {"Searching", AnimalActions::Searching},
                                                                    {"Chase", AnimalActions::Chase}});
            p.probability = entry.IntIn("probability", 0, 100);
            bot.animalActionProbabilites.push_back(p);
        }
        brain.animalAiBots.push_back(std::move(bot));
    }
    // The pool is read after the records because its indices are checked against their count.
    const auto pool = root["animalAiBotsProbability"];
    if (pool.size() == 0) pool.Fail("a list of at least one record index");
    const int records = static_cast<int>(brain.animalAiBots.size());
    // For 3 records the text reads 0 to 2; with none the range would read 0 to -1, hence the other
    // wording.
    const std::string which =
        records == 0 ? std::string("a record index, but animalAiBots is empty")
                     : "the index of a record of animalAiBots (0 to " + std::to_string(records - 1) + ")";
    for (const auto& index : pool.Items()) {
        if (!index.IsNumber()) index.Fail(which);
        const int j = index.Int();
        if (j < 0 || j >= records) index.Fail(which);
        brain.animalAiBotsProbability.push_back(j);
    }
    return brain;
}

}  // namespace

AnimalAiBotBrain AnimalAiBotBrain::Parse(std::string_view text, const std::string& fileName) {
    return FromNode(engine::asset::Node::Parse(text, fileName));
}

AnimalAiBotBrain AnimalAiBotBrain::Load(const std::filesystem::path& file) {
    return FromNode(engine::asset::Node::Load(file));
}

std::shared_ptr<const AnimalAiBotBrain> AnimalAiBotBrain::Default() {
    static std::once_flag once;
    static std::shared_ptr<const AnimalAiBotBrain> brain;
    // If loading throws, the flag stays unset and the exception reaches the caller, so the next
    // call tries again.
    std::call_once(once, [] {
        brain = std::make_shared<const AnimalAiBotBrain>(
            Load(engine::platform::AssetsDir() / "bots" / "AnimalAiBotBrain.json"));
    });
    return brain;
}
