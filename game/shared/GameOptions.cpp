/*
 * Finds the session's options in the current world, and turns autoplay skills into their names and
 * back.
 */
#include "game/shared/GameOptions.h"

#include "engine/core/World.h"

GameOptions& GameOptions::Current() {
    if (engine::World* world = engine::World::CurrentOrNull()) return world->Local<GameOptions>();
    // Outside any world (a command that only reads the assets) nothing was asked: the defaults.
    thread_local GameOptions none;
    // Reset on each call, so a change made through an earlier reference does not leak into the
    // next reader.
    none = GameOptions{};
    return none;
}

std::optional<AutoplaySkill> AutoplaySkillNamed(const std::string& name) {
    // Compares against AutoplaySkillName, so both directions share one spelling; a new skill must
    // join this list to be found.
    for (AutoplaySkill s :
         {AutoplaySkill::Bot, AutoplaySkill::Novice, AutoplaySkill::Casual, AutoplaySkill::Skilled})
        if (name == AutoplaySkillName(s)) return s;
    return std::nullopt;
}

const char* AutoplaySkillName(AutoplaySkill skill) {
    switch (skill) {
        case AutoplaySkill::Bot:
            return "bot";
        case AutoplaySkill::Novice:
            return "novice";
        case AutoplaySkill::Casual:
            return "casual";
        case AutoplaySkill::Skilled:
            return "skilled";
    }
    return "bot";
}
