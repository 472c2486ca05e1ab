#pragma once
// Hands work from service threads (the ads network, analytics answers, remote values) to the
// game thread. Posting is safe from any thread; the posted work runs on the game thread in
// the next frame, before Update, through MainThreadSystem.
#include <functional>

namespace engine::sdk {

class MainThreadExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> work);
    // Runs everything posted so far, in posting order (the game thread only). Returns how
    // many ran. Work posted while running waits for the next call.
    static int RunPending();
    static size_t PendingCount();
    static void Clear();
};

}  // namespace engine::sdk
