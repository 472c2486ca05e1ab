#pragma once
// How the app asked the game to play this session (game/Game.h takes them). The world keeps
// them, so they go with it: a test's world starts from the defaults.
#include <functional>
#include <optional>
#include <string>

struct MatchRecord;

// Who plays the player's fighter under --autoplay: the plain autopilot (`Bot`, which sees the
// whole arena and answers at once) or a person of some skill (interface/autoplay/).
enum class AutoplaySkill { Bot, Novice, Casual, Skilled };

// "bot", "novice", "casual", "skilled"; none for any other text.
std::optional<AutoplaySkill> AutoplaySkillNamed(const std::string& name);
const char* AutoplaySkillName(AutoplaySkill skill);

struct GameOptions {
    // The run's seed, printed with every match's record.
    unsigned long long seed = 0;
    // The match scene's autopilot plays the player's fighter.
    bool autoplay = false;
    // --autoplay-skill: which pilot the match scene switches on under autoplay.
    AutoplaySkill autoplaySkill = AutoplaySkill::Bot;
    // Whole-game autoplay: a player that presses through the consent pop-up, the menu, the
    // tutorial and the leaderboards (the fights are the autopilot's), taking the doubled reward
    // whenever the leaderboard offers it when `takeDoubledReward`.
    bool playFrontEnd = false;
    bool takeDoubledReward = false;
    // A gameplay level (index from 0) for the next match: it is played as a gameplay match and
    // leaves the stored progress as it was.
    std::optional<int> level;
    // With whole-game autoplay, told of every finished match once its results have been looked
    // at, before the game leaves it; false holds the game on that match's last panel.
    std::function<bool(const MatchRecord&)> onMatchFinished;

    // The options of the current world's session.
    static GameOptions& Current();
};
