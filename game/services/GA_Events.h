#pragma once
// Sends a design event straight to the analytics service, past Constant's queue.
#include <string>

class GA_Events {
public:
    static void LogDesignEvent(const std::string& eventName);
};
