/*
 * Turns a state table read from an asset into decisions on whether a fighter may change state.
 * Default loads the table through Load and Read, and the by-value ApplyState finds an entry and
 * passes it to the static overload. The fighter's property pointer aims into States, so the table
 * must outlive it and must not grow meanwhile.
 */
#include "game/fighters/StateHandler.h"

#include <mutex>

#include "engine/platform/Paths.h"
#include "game/match/Constant.h"

const StateProperty* StateHandler::GetState(CharacterStates state) const {
    // Bound by reference because the address returned must be that of the stored entry, not of a
    // copy.
    for (const auto& p : States)
        if (p.state == state) return &p;
    return nullptr;
}

bool StateHandler::ApplyState(const StateProperty& property, bool forced,
                              const StateProperty*& currentKidProperty, CharacterStates& currentState) {
    // Tested before currentState is overwritten. If Attack lists KnockDown, a knocked-down fighter
    // refuses an unforced Attack, but accepts it while it has no current property.
    if (currentKidProperty && property.IsNemesis(currentState) && !forced) return false;
    currentKidProperty = &property;
    currentState = property.state;
    return true;
}

bool StateHandler::ApplyState(CharacterStates state, bool forced, const StateProperty*& currentKidProperty,
                              CharacterStates& currentState) const {
    // This guard is only in the by-value overload; a forced call to the static one can still leave
    // Eliminated.
    if (currentState == CharacterStates::Eliminated) return false;
    Logger::Log("Applying State " + ToString(state));
    const StateProperty* p = GetState(state);
    if (!p) return false;  // a state the table lacks leaves the fighter as it was
    return ApplyState(*p, forced, currentKidProperty, currentState);
}

StateHandler StateHandler::Read(const engine::asset::Node& root) {
    if (!root.Has("States")) root.FailField("States", "a list of state entries");
    StateHandler h;
    for (const engine::asset::Node& entry : root["States"].Items())
        h.States.push_back(StateProperty::Read(entry));
    root.Only({"States"});
    return h;
}

StateHandler StateHandler::Load(const std::filesystem::path& file) {
    return Read(engine::asset::Node::Load(file));
}

std::shared_ptr<const StateHandler> StateHandler::Default() {
    static std::once_flag once;
    static std::shared_ptr<const StateHandler> table;
    // If Load throws, the flag stays unset: the caller gets the exception and the next call tries
    // again.
    std::call_once(once, [] {
        table = std::make_shared<const StateHandler>(
            Load(engine::platform::AssetsDir() / "states" / "StateTable.json"));
    });
    return table;
}
