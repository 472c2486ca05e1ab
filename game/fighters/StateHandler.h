#pragma once
// Data asset holding the state table shared by every bot, and the rule for applying a
// state to a fighter that keeps one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/fighters/StateProperty.h"

class StateHandler {
public:
    std::vector<StateProperty> States;

    // The first entry for `state` in list order, or null when the table lacks it.
    const StateProperty* GetState(CharacterStates state) const;

    // Applying an asset: refused (false, nothing changes) when the fighter already has a
    // current asset, `property` lists the current state as a nemesis, and it is not forced.
    static bool ApplyState(const StateProperty& property, bool forced,
                           const StateProperty*& currentKidProperty, CharacterStates& currentState);
    // Applying a state by value: refused from Eliminated whatever `forced` says, and when
    // the table has no entry for it (the fighter keeps its state).
    bool ApplyState(CharacterStates state, bool forced, const StateProperty*& currentKidProperty,
                    CharacterStates& currentState) const;

    // Throws engine::asset::AssetError naming the file and field.
    static StateHandler Read(const engine::asset::Node& root);
    static StateHandler Load(const std::filesystem::path& file);
    // The game's table (assets/states/StateTable.json), loaded once and shared read-only.
    static std::shared_ptr<const StateHandler> Default();
};
