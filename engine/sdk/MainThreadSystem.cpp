/*
 * Drains the posted service callbacks in the Input step, after an optional process-wide hook, so
 * work the hook posts still runs in the same call.
 */
#include "engine/sdk/MainThreadSystem.h"

#include "engine/sdk/MainThreadExecutor.h"

namespace engine::sdk {

namespace {
std::function<void(engine::World&)>& Hook() {
    static std::function<void(engine::World&)> h;
    return h;
}
}  // namespace

void MainThreadSystem::SetBeforeCallbacks(std::function<void(engine::World&)> hook) {
    Hook() = std::move(hook);
}

void MainThreadSystem::Input() {
    if (Hook()) Hook()(world_);
    MainThreadExecutor::RunPending();
}

}  // namespace engine::sdk
