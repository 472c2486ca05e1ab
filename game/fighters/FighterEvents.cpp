/*
 * Raises a query that listeners answer by filling a local view.
 */
#include "game/fighters/FighterEvents.h"

#include "engine/core/World.h"

MatchView AskMatch() {
    MatchView view;
    engine::Raise(MatchViewWanted{view});
    return view;
}
