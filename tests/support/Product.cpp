// The tests run the engine under the game's own names, as the program does.
#include "engine/platform/Product.h"

namespace {
const bool kProductSet = [] {
    engine::platform::SetProduct({"Wobbleton", "wobbleton", "WOBBLETON"});
    return true;
}();
}  // namespace
