#include "engine/sdk/MainThreadSystem.h"

#include "engine/sdk/MainThreadExecutor.h"

namespace engine::sdk {

void MainThreadSystem::Input() { MainThreadExecutor::RunPending(); }

}  // namespace engine::sdk
