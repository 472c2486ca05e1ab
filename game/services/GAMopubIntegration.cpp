/*
 * Ignores the callback: it is neither stored nor called.
 */
#include "game/services/GAMopubIntegration.h"

void GAMopubIntegration::ListenForImpressions(const std::function<void(const std::string&)>&) {}
