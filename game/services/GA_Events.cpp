/*
 * Hands the event name unchanged to GameAnalytics as a design event.
 */
#include "game/services/GA_Events.h"

#include "engine/sdk/GameAnalytics.h"

void GA_Events::LogDesignEvent(const std::string& eventName) {
    engine::sdk::GameAnalytics::NewDesignEvent(eventName);
}
