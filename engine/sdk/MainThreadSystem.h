#pragma once
// Runs the service callbacks posted to MainThreadExecutor once a frame, before Update.
#include "engine/core/System.h"

namespace engine {
class World;
}

namespace engine::sdk {

class MainThreadSystem : public engine::System {
public:
    explicit MainThreadSystem(engine::World&) {}
    int Order() const override { return -100; }
    void Input() override;
};

}  // namespace engine::sdk
