/*
 * Turns the stored preference or a piece of text into a CharacterType. A missing preference gives
 * no value, while a number outside 0 to count - 1 gives the default character and a warning. An
 * empty result from Stored therefore means that nothing was stored, not that the value was bad.
 */
#include "game/match/CharacterChoice.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/PreferenceManager.h"

namespace {
std::set<std::string>& Warned() {
    static std::set<std::string> warned;
    return warned;
}

std::optional<CharacterType> Read(const std::string& key) {
    auto& prefs = engine::Prefs::Instance();
    if (!prefs.HasKey(key)) return std::nullopt;
    const int v = prefs.GetInt(key);
    if (v >= 0 && v < CharacterChoice::count) return static_cast<CharacterType>(v);
    // insert().second is true only when the key is new, so a bad preference is reported once and
    // not at each read, until ResetWarnings empties the set.
    if (Warned().insert(key).second)
        engine::Log::Warn("preference \"" + key + "\" is " + std::to_string(v) +
                          ", which names no character; playing the " +
                          CharacterChoice::Name(CharacterChoice::defaultCharacter) + " instead");
    return CharacterChoice::defaultCharacter;
}
}  // namespace

std::optional<CharacterType> CharacterChoice::Stored() {
    // Only the select button's choice counts: a model tapped while its button still counts down
    // ("Select 2") is not chosen yet.
    return Read(PreferenceManager::character);
}

const char* CharacterChoice::Name(CharacterType c) {
    switch (c) {
        case CharacterType::Dino:
            return "Dino";
        case CharacterType::Panda:
            return "Panda";
        case CharacterType::Penguin:
            return "Penguin";
    }
    return "Dino";
}

std::optional<CharacterType> CharacterChoice::FromName(std::string_view name) {
    for (int i = 0; i < count; ++i) {
        const auto c = static_cast<CharacterType>(i);
        // A part of the text is enough, with case respected: "Panda_02" gives Panda. If several
        // names occur in it, the lowest-numbered character wins.
        if (name.find(Name(c)) != std::string_view::npos) return c;
    }
    return std::nullopt;
}

void CharacterChoice::ResetWarnings() {
    Warned().clear();
}
