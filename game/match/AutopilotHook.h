#pragma once
// How a headless autoplayed run steers the player's fighter: the match driver hands every
// player fighter it creates to the installed hook, which attaches the in-match autopilot.
// Without a hook (a person playing) nothing happens.
#include <functional>

class PlayerController;

class AutopilotHook {
public:
    static inline std::function<void(PlayerController&)> onPlayerCreated;
};
