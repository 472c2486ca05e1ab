/*
 * Collects callables posted from other threads in one mutex-guarded deque and runs them when
 * RunPending is called. Posting appends under the lock; draining takes the whole deque out first
 * and runs it unlocked, in posting order.
 */
#include "engine/sdk/MainThreadExecutor.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(Q().mutex);
    Q().work.push_back(std::move(work));
}

int MainThreadExecutor::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(Q().mutex);
        // Taking the batch out lets callbacks run without the lock, so one that posts more work
        // does not deadlock; its work lands in the emptied queue.
        batch.swap(Q().work);
    }
    int n = 0;
    for (auto& w : batch) {
        // A failing callback must not take the frame (or the other callbacks) down with it.
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("service callback failed: ") + e.what());
        }
        // A callback that threw a std::exception is counted as well.
        ++n;
    }
    return n;
}

size_t MainThreadExecutor::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return Q().work.size();
}

void MainThreadExecutor::Clear() {
    // Declared before the lock, so the dropped callables are destroyed after the mutex is
    // released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(Q().mutex);
    dropped.swap(Q().work);
}

}  // namespace engine::sdk
