#pragma once
// The bots' brains: records of percentages with which a bot takes its optional actions, and
// the index pool through which a record is drawn for each bot. One data asset shared
// read-only by every bot of the match and of the main menu.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class AnimalBotType : int { Dumb = 0, Average = 1, Intelligent = 2 };

enum class AnimalActions : int { Attack = 0, Grab = 1, Searching = 2, Chase = 3 };

struct AnimalActionProbabilites {
    AnimalActions actionName = AnimalActions::Attack;
    int probability = 0;  // percent: 0 never, 100 always
};

class AnimalAiBot {
public:
    std::string name;
    AnimalBotType animalBotType = AnimalBotType::Dumb;
    std::vector<AnimalActionProbabilites> animalActionProbabilites;

    // The first entry for the action decides; an action without an entry never passes.
    bool HasProbability(AnimalActions animalActions) const;
};

class AnimalAiBotBrain {
public:
    std::vector<int> animalAiBotsProbability;  // indices into animalAiBots; repeats weigh more
    std::vector<AnimalAiBot> animalAiBots;

    const AnimalAiBot* GetRandomAiBotBrain() const;
    const AnimalAiBot* GetTutorialAiBotBrain() const;
    const AnimalAiBot* GetTutorialAiBotBrainMatch2() const;

    // Validated on load: percentages in [0, 100], a pool that is not empty and names only
    // existing records. A bad file throws engine::asset::AssetError naming file and field.
    static AnimalAiBotBrain Parse(std::string_view text, const std::string& fileName);
    static AnimalAiBotBrain Load(const std::filesystem::path& file);
    // assets/bots/AnimalAiBotBrain.json, loaded once and shared.
    static std::shared_ptr<const AnimalAiBotBrain> Default();
};
