#include "game/fighters/StateHandler.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "game/fighters/FighterAssetError.h"
#include "game/match/Constant.h"

const StateProperty* StateHandler::GetState(CharacterStates state) const {
    for (const auto& p : States)
        if (p.state == state) return &p;
    return nullptr;
}

bool StateHandler::ApplyState(const StateProperty& property, bool forced,
                              const StateProperty*& currentKidProperty, CharacterStates& currentState) {
    if (currentKidProperty && property.IsNemesis(currentState) && !forced) return false;
    currentKidProperty = &property;
    currentState = property.state;
    return true;
}

bool StateHandler::ApplyState(CharacterStates state, bool forced, const StateProperty*& currentKidProperty,
                              CharacterStates& currentState) const {
    if (currentState == CharacterStates::Eliminated) return false;
    Logger::Log("Applying State " + ToString(state));
    const StateProperty* p = GetState(state);
    if (!p) return false;  // a state the table lacks leaves the fighter as it was
    return ApplyState(*p, forced, currentKidProperty, currentState);
}

StateHandler StateHandler::FromJson(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw FighterAssetError(file, "(top level)", "an object with a \"States\" list");
    if (!j.contains("States"))
        throw FighterAssetError(file, "States", "a list of state entries, found nothing");
    const auto& list = j.at("States");
    if (!list.is_array())
        throw FighterAssetError(file, "States", "a list of state entries, found " + list.dump());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "States") throw FighterAssetError(file, it.key(), "no such field in a state table");
    StateHandler h;
    for (size_t i = 0; i < list.size(); ++i)
        h.States.push_back(StateProperty::FromJson(list[i], file, "States[" + std::to_string(i) + "]"));
    return h;
}

StateHandler StateHandler::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw FighterAssetError(file.string(), "(file)", "a readable state table file");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw FighterAssetError(file.string(), "(file)", std::string("valid JSON (") + e.what() + ")");
    }
    return FromJson(j, file.string());
}

std::shared_ptr<const StateHandler> StateHandler::Default() {
    static std::once_flag once;
    static std::shared_ptr<const StateHandler> table;
    std::call_once(once, [] {
        table = std::make_shared<const StateHandler>(
            Load(engine::platform::AssetsDir() / "states" / "StateTable.json"));
    });
    return table;
}
