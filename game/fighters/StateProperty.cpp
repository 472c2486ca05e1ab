#include "game/fighters/StateProperty.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/fighters/FighterAssetError.h"

namespace {

const nlohmann::json& Require(const nlohmann::json& j, const char* key, const std::string& file,
                              const std::string& where, const char* expected) {
    if (!j.contains(key))
        throw FighterAssetError(file, where + "." + key, std::string(expected) + ", found nothing");
    return j.at(key);
}

CharacterStates StateNamed(const nlohmann::json& v, const std::string& file, const std::string& field) {
    if (!v.is_string()) throw FighterAssetError(file, field, "a state name, found " + v.dump());
    const auto s = CharacterStatesFromString(v.get<std::string>());
    if (!s)
        throw FighterAssetError(
            file, field,
            "one of Idle, Searching, EnemySpotted, Attack, Grabbing, KnockDown, RunAwayFromEnemy, "
            "Chase, GotHit, Eliminated, GrabbedByOthers, MoveTowardsPointToThrow; found " +
                v.dump());
    return *s;
}

}  // namespace

bool StateProperty::IsNemesis(CharacterStates current) const {
    return std::find(nemesisStates.begin(), nemesisStates.end(), current) != nemesisStates.end();
}

StateProperty StateProperty::FromJson(const nlohmann::json& j, const std::string& file,
                                      const std::string& where) {
    if (!j.is_object())
        throw FighterAssetError(file, where, "an object describing a state, found " + j.dump());
    StateProperty p;
    p.state = StateNamed(Require(j, "state", file, where, "a state name"), file, where + ".state");
    const auto& nem = Require(j, "nemesisStates", file, where, "a list of state names (may be empty)");
    if (!nem.is_array())
        throw FighterAssetError(file, where + ".nemesisStates", "a list of state names, found " + nem.dump());
    for (size_t i = 0; i < nem.size(); ++i)
        p.nemesisStates.push_back(
            StateNamed(nem[i], file, where + ".nemesisStates[" + std::to_string(i) + "]"));
    auto number = [&](const char* key) {
        const auto& v = Require(j, key, file, where, "a number");
        if (!v.is_number()) throw FighterAssetError(file, where + "." + key, "a number, found " + v.dump());
        return v.get<float>();
    };
    auto flag = [&](const char* key) {
        const auto& v = Require(j, key, file, where, "true or false");
        if (!v.is_boolean())
            throw FighterAssetError(file, where + "." + key, "true or false, found " + v.dump());
        return v.get<bool>();
    };
    p.movementSpeed = number("movementSpeed");
    p.movementFactor = number("movementFactor");
    p.canJump = flag("canJump");
    p.canDecode = flag("canDecode");
    const auto& param = Require(j, "stateParameter", file, where, "an animator parameter name or \"\"");
    if (!param.is_string())
        throw FighterAssetError(file, where + ".stateParameter",
                                "an animator parameter name or \"\", found " + param.dump());
    p.stateParameter = param.get<std::string>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"state",   "nemesisStates", "movementSpeed", "movementFactor",
                                      "canJump", "canDecode",     "stateParameter"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            throw FighterAssetError(file, where + "." + it.key(), "no such field in a state entry");
    }
    return p;
}
