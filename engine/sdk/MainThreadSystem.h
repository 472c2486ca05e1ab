#pragma once
// Runs the service callbacks posted to MainThreadExecutor once a frame, before Update.
#include <functional>

#include "engine/core/System.h"

namespace engine {
class World;
}

namespace engine::sdk {

class MainThreadSystem : public engine::System {
public:
    explicit MainThreadSystem(engine::World& world) : world_(world) {}
    int Order() const override { return -100; }
    engine::ProfileGroup profileGroup() const override { return engine::ProfileGroup::Services; }
    void Input() override;

    // Runs every frame before the callbacks (the app lets services on the game clock catch up).
    static void SetBeforeCallbacks(std::function<void(engine::World&)> hook);

private:
    engine::World& world_;
};

}  // namespace engine::sdk
