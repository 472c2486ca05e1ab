/*
 * Raises a request holding a reference to a local view, so handlers fill in the very object that
 * is returned.
 */
#include "game/bots/BotEvents.h"

#include "engine/core/World.h"

BotMatchView AskBotMatch() {
    BotMatchView view;
    engine::Raise(BotMatchViewWanted{view});
    return view;
}
