/*
 * Loads the state table and decides whether a fighter may change state. Read builds the table from
 * an asset node and rejects empty lists and repeated states; Load feeds it a file, and Default
 * keeps one shared copy. Applying by value looks the entry up, then hands over to the static
 * overload, which checks the nemesis rule and writes the caller's property pointer and state
 * together.
 */
#include "game/fighters/StateHandler.h"

#include <mutex>

#include "engine/platform/Paths.h"
#include "game/shared/Constant.h"

const StateProperty* StateHandler::GetState(CharacterStates state) const {
    for (const auto& p : States)
        if (p.state == state) return &p;
    return nullptr;
}

bool StateHandler::ApplyState(const StateProperty& property, bool forced,
                              const StateProperty*& currentKidProperty, CharacterStates& currentState) {
    // A fighter without a current property skips the nemesis check, so its first state is accepted
    // whatever currentState holds.
    if (currentKidProperty && property.IsNemesis(currentState) && !forced) return false;
    // The caller keeps a pointer to the entry, not a copy, so the table must outlive it and its
    // vector must not grow or be reordered.
    currentKidProperty = &property;
    currentState = property.state;
    return true;
}

bool StateHandler::ApplyState(CharacterStates state, bool forced, const StateProperty*& currentKidProperty,
                              CharacterStates& currentState) const {
    // Tested before the lookup, so even a forced change cannot leave Eliminated through this
    // overload.
    if (currentState == CharacterStates::Eliminated) return false;
    Logger::Log("Applying State " + ToString(state));
    const StateProperty* p = GetState(state);
    if (!p) return false;  // a state the table lacks leaves the fighter as it was
    return ApplyState(*p, forced, currentKidProperty, currentState);
}

StateHandler StateHandler::Read(const engine::asset::Node& root) {
    if (!root.Has("States")) root.FailField("States", "a list of state entries");
    const engine::asset::Node list = root["States"];
    // Without entries no state could ever be applied; a state given twice would make the second
    // entry dead text, since lookups stop at the first.
    if (list.size() == 0) list.Fail("a list of at least one state entry");
    StateHandler h;
    for (const engine::asset::Node& entry : list.Items()) {
        StateProperty p = StateProperty::Read(entry);
        if (h.GetState(p.state))
            entry["state"].Fail("a state not listed before, \"" + ToString(p.state) + "\" is repeated");
        h.States.push_back(std::move(p));
    }
    root.Only({"States"});
    return h;
}

StateHandler StateHandler::Load(const std::filesystem::path& file) {
    return Read(engine::asset::Node::Load(file));
}

std::shared_ptr<const StateHandler> StateHandler::Default() {
    static std::once_flag once;
    static std::shared_ptr<const StateHandler> table;
    // If Load throws, the flag stays unset, so the exception reaches the caller and the next call
    // tries again.
    std::call_once(once, [] {
        table = std::make_shared<const StateHandler>(
            Load(engine::platform::AssetsDir() / "states" / "StateTable.json"));
    });
    return table;
}
