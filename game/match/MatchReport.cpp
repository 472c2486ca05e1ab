/*
 * Keeps one State per world and fills its record in match order: Begin clears it, Played adds the
 * level and arena, Out and Survivor append fighters, and Finish closes and sorts it. Until Finish,
 * `who` and the leaderboard are parallel lists, which is how TakenByShark finds the entry of a
 * fighter. The record stays readable after Finish, until the next Begin, so Doubled can still
 * amend it.
 */
#include "game/match/MatchReport.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/fighters/Controller.h"
#include "game/match/CharacterChoice.h"
#include "game/shared/GameOptions.h"

namespace {
// A null result means the fighter carries no cause, and Out then works one out from the fighter's
// other state.
const char* CauseName(EliminationCause c) {
    switch (c) {
        case EliminationCause::ThrownOut:
            return "thrown";
        case EliminationCause::Zone:
            return "zone";
        case EliminationCause::TrapLanding:
            return "ground";
        case EliminationCause::DeathZone:
            return "deathzone";
        case EliminationCause::Shark:
            return "shark";
        case EliminationCause::Survivor:
            return "survivor";
        case EliminationCause::None:
            break;
    }
    return nullptr;
}
struct State {
    MatchRecord record;
    std::vector<const Controller*> who;  // the fighter of each leaderboard entry
    double startedAt = 0;
    bool running = false;
    int finished = 0;
};
State& S() {
    return engine::World::Current().Local<State>();
}
}  // namespace

void MatchReport::Begin(bool tutorial, int level, double now) {
    State& s = S();
    s.record = MatchRecord{};
    s.who.clear();
    // Counts finished matches only: after 2 finished the number is 3, and it is 3 again if that
    // match is begun anew without a Finish.
    s.record.match = s.finished + 1;
    s.record.tutorial = tutorial;
    s.record.level = level;
    s.record.seed = GameOptions::Current().seed;
    s.startedAt = now;
    s.running = true;
}

// Replaces the level given to Begin. Arena index 0 is stored as 1, and a negative index leaves the
// environment unset.
void MatchReport::Played(int level, int environmentIndex) {
    State& s = S();
    s.record.level = level;
    if (environmentIndex >= 0) s.record.environment = environmentIndex + 1;
}

// Takes a snapshot: the kills and the time are those at the moment of the call.
FighterOutcome MatchReport::Outcome(const Controller& fighter, int rank, double now) {
    FighterOutcome o;
    o.rank = rank;
    o.name = fighter.name();
    o.player = fighter.myPlayerType == PlayerType::Player;
    o.character = CharacterChoice::Name(fighter.characterType);
    o.kills = fighter.noOfKills;
    o.at = now - S().startedAt;
    return o;
}

// A recorded cause wins over the guesses below it, which are tried in order: held by another
// fighter, then outside the zone, then the ground.
void MatchReport::Out(const Controller& fighter, int rank, double now) {
    FighterOutcome o = Outcome(fighter, rank, now);
    if (const char* cause = CauseName(fighter.eliminationCause)) {
        o.out = cause;
        if (!fighter.eliminatedBy.empty()) o.by = fighter.eliminatedBy;
    } else if (fighter.grabByOther) {
        // Nobody said otherwise: carried off by another fighter means thrown out by it.
        o.out = "thrown";
        o.by = fighter.grabByOther->name();
    } else if (fighter.isOutFromZone) {
        o.out = "zone";
    } else {
        o.out = "ground";
    }
    S().record.leaderboard.push_back(o);
    S().who.push_back(&fighter);
}

void MatchReport::Survivor(const Controller& fighter, int rank, double now) {
    FighterOutcome o = Outcome(fighter, rank, now);
    o.out = "survivor";
    S().record.leaderboard.push_back(o);
    S().who.push_back(&fighter);
}

// Must run before Finish, which empties `who` and so leaves nothing to match. `by` is cleared
// because no fighter gets the credit.
void MatchReport::TakenByShark(const Controller& fighter) {
    State& s = S();
    for (size_t i = 0; i < s.who.size() && i < s.record.leaderboard.size(); ++i) {
        FighterOutcome& o = s.record.leaderboard[i];
        if (s.who[i] != &fighter || o.out == "thrown" || o.out == "survivor") continue;
        o.out = "shark";
        o.by.reset();
    }
}

void MatchReport::Finish(double now, int prize, bool doubled, int total) {
    State& s = S();
    s.record.gameSeconds = now - s.startedAt;
    s.record.prize = prize;
    s.record.doubled = doubled;
    s.record.total = total;
    // Sorting moves the entries but not `who`, so the pairing by index ends here. Entries of equal
    // rank keep the order in which they were recorded.
    std::stable_sort(s.record.leaderboard.begin(), s.record.leaderboard.end(),
                     [](const FighterOutcome& a, const FighterOutcome& b) { return a.rank < b.rank; });
    // The fighters may be gone after the match: the entries no longer name them.
    s.who.clear();
    s.running = false;
    ++s.finished;
}

void MatchReport::Doubled(int total) {
    S().record.doubled = true;
    S().record.total = total;
}

const MatchRecord& MatchReport::current() {
    return S().record;
}

int MatchReport::finishedCount() {
    return S().finished;
}

std::optional<double> MatchReport::RunningFor(double now) {
    if (!S().running) return std::nullopt;
    return now - S().startedAt;
}
