/*
 * Manages the lifetime of a coroutine handle and turns each awaited wait into a request to the
 * scheduler stored in the waiting routine's promise, identified by its id. That scheduler must be
 * set before the first wait.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Clearing the source leaves one owner, so the frame is destroyed once.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    // By the coroutine rules, a false result resumes the parent at once.
    return p.scheduler->StartChild(std::move(*this), p.id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitScaled(h.promise().id, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitReal(h.promise().id, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitFrame(h.promise().id);
}
void NextFixedStep::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitFixed(h.promise().id);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().scheduler->WaitCondition(h.promise().id, std::move(condition));
}

}  // namespace engine
