#pragma once
// Impression listening of a mediation platform the game no longer uses; kept as a no-op.
#include <functional>
#include <string>

class GAMopubIntegration {
public:
    static void ListenForImpressions(const std::function<void(const std::string&)>& callback);
};
