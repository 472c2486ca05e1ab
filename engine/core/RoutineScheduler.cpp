/*
 * Owns coroutine frames and named delayed calls in tables keyed by id. Start and StartChild file a
 * record and run the routine up to its first wait; the awaitables then put its id into a heap or
 * waiting list, and RunFrame and RunFixedStep take due ids out again and hand them to Resume.
 * Queues hold ids, not handles, so the entry of a stopped routine or cancelled call finds no
 * record later and does nothing. Exceptions gather in pendingError_ and leave at the end of a
 * pass. Due times are measured against the last SetClock, so the clock has to be set before
 * RunFrame.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Callables.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// Release() moved ownership of each frame from its Routine to this table, so frames still
// suspended are destroyed here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, r] : routines_)
        if (r.h) r.h.destroy();
}

// Removal overwrites the entry with the last one, so order is lost: taking 3 out of [3, 5, 8]
// leaves [8, 5]. An owner with no ids left loses its key.
void RoutineScheduler::Unindex(std::unordered_map<Component*, std::vector<uint64_t>>& index, Component* owner,
                               uint64_t id) {
    auto it = index.find(owner);
    if (it == index.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), id);
    if (pos != v.end()) {
        *pos = v.back();
        v.pop_back();
    }
    if (v.empty()) index.erase(it);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine) return {};
    // Ids start at 1, which leaves 0 free to mean "no routine" in handles and in parent and child
    // links.
    const uint64_t id = nextId_++;
    Routine::Handle h = routine.Release();
    h.promise().id = id;
    h.promise().scheduler = this;
    routines_[id] = Record{h, owner};
    routinesByOwner_[owner].push_back(id);
    // A routine that fails before its first wait fails its starter; a failure already
    // pending from another routine of this pass stays pending.
    std::exception_ptr earlier = std::exchange(pendingError_, nullptr);
    // The record must be filed before this, because the body may register a wait or look itself up
    // during its first run.
    Resume(id);
    std::exception_ptr own = std::exchange(pendingError_, earlier);
    if (own) std::rethrow_exception(own);
    return RoutineHandle{id};
}

bool RoutineScheduler::StartChild(Routine child, uint64_t parentId) {
    auto pit = routines_.find(parentId);
    if (pit == routines_.end()) return false;
    const uint64_t id = nextId_++;
    Routine::Handle h = child.Release();
    h.promise().id = id;
    h.promise().scheduler = this;
    // The child takes its parent's owner, so StopAllOf reaches it too.
    Component* owner = pit->second.owner;
    routines_[id] = Record{h, owner, parentId};
    routinesByOwner_[owner].push_back(id);
    // Linked before the first run: a child that finishes at once has this link cleared by
    // Finish(), and the check below depends on that.
    pit->second.child = id;
    Resume(id);
    // If the child already finished, Finish() cleared the parent's child link: go on at once.
    auto again = routines_.find(parentId);
    return again != routines_.end() && again->second.child == id;
}

void RoutineScheduler::Resume(uint64_t id) {
    auto it = routines_.find(id);
    // A routine that is executing must not be resumed again; resuming a coroutine that is not
    // suspended is undefined.
    if (it == routines_.end() || it->second.running) return;
    Routine::Handle h = it->second.h;
    it->second.running = true;
    h.resume();
    // The body may have started or stopped other routines and changed the map, so the old iterator
    // cannot be used.
    it = routines_.find(id);
    if (it == routines_.end()) return;  // cannot happen: running records are only marked
    it->second.running = false;
    if (it->second.cancelled) {
        DropRecord(id);
        return;
    }
    if (h.done()) {
        // The exception lives in the promise, inside the frame, so it is taken out before Finish()
        // destroys that frame. done() can be asked because final_suspend keeps the finished frame
        // alive.
        if (h.promise().error) Keep(h.promise().error);
        Finish(id);
    }
}

// Resuming the parent may finish it as well, so a whole chain of awaiting routines can unwind
// within one call.
void RoutineScheduler::Finish(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    const uint64_t parent = it->second.parent;
    DropRecord(id);
    if (parent) {
        auto pit = routines_.find(parent);
        if (pit != routines_.end() && pit->second.child == id) {
            pit->second.child = 0;
            // The parent is suspended in `co_await child` unless the child finished synchronously,
            // in which case StartChild tells the parent not to suspend.
            if (!pit->second.running) Resume(parent);
        }
    }
}

void RoutineScheduler::DropRecord(uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // The record is copied and removed from both tables before the frame is destroyed, so
    // destructors of the routine's locals that call back in find the id already gone.
    Record r = it->second;
    routines_.erase(it);
    Unindex(routinesByOwner_, r.owner, id);
    if (r.h) r.h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    // Children go first, down to the deepest. That changes the table, hence the second lookup.
    if (it->second.child) Stop(RoutineHandle{it->second.child});
    it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    if (it->second.running) {
        // Stopped from inside itself (or from a routine it awaits): finish it when it suspends.
        it->second.cancelled = true;
        return;
    }
    const uint64_t parent = it->second.parent;
    DropRecord(handle.id);
    if (parent) {
        auto pit = routines_.find(parent);
        if (pit != routines_.end() && pit->second.child == handle.id) pit->second.child = 0;
    }
}

// True for a waiting routine as well as an executing one; false as soon as a stop is marked, even
// while the record still exists.
bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    auto it = routines_.find(h.id);
    return it != routines_.end() && !it->second.cancelled;
}

void RoutineScheduler::StopAllOf(Component* owner) {
    auto it = routinesByOwner_.find(owner);
    if (it == routinesByOwner_.end()) return;
    // Works on a copy, since Stop() edits the indexed list. Sorting restores starting order, which
    // Unindex does not keep.
    std::vector<uint64_t> ids = it->second;
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) Stop(RoutineHandle{id});
}

// The pass stamp keeps RunHeap from resuming this in the pass that registered it, so a wait of 0
// seconds cannot loop within one frame. seq_ orders equal wake times by registration.
void RoutineScheduler::WaitScaled(uint64_t id, double s) {
    scaled_.push(Timed{scaledNow_ + s, seq_++, id, pass_, Kind::Routine});
}
void RoutineScheduler::WaitReal(uint64_t id, double s) {
    real_.push(Timed{realNow_ + s, seq_++, id, pass_, Kind::Routine});
}
void RoutineScheduler::WaitFrame(uint64_t id) {
    nextFrame_.push_back({id, pass_});
}
void RoutineScheduler::WaitFixed(uint64_t id) {
    nextFixed_.push_back({id, pass_});
}
void RoutineScheduler::WaitCondition(uint64_t id, std::function<bool()> cond) {
    conditions_.push_back({id, pass_, std::move(cond)});
}

uint64_t RoutineScheduler::Invoke(Component* owner, std::string name, double delay, double repeatRate) {
    const uint64_t id = nextId_++;
    invokes_[id] = InvokeRecord{owner, std::move(name), repeatRate};
    invokesByOwner_[owner].push_back(id);
    // A negative delay counts as 0. The heap entry has only the id; name and repeat rate stay in
    // the record.
    scaled_.push(Timed{scaledNow_ + std::max(0.0, delay), seq_++, id, pass_, Kind::Invoke});
    return id;
}

void RoutineScheduler::CancelInvokes(Component* owner, const std::string* name) {
    auto it = invokesByOwner_.find(owner);
    if (it == invokesByOwner_.end()) return;
    std::vector<uint64_t> ids = it->second;
    for (uint64_t id : ids) {
        auto rec = invokes_.find(id);
        if (rec == invokes_.end()) continue;
        if (name && rec->second.name != *name) continue;
        // Erasing the record is enough: the heap entry stays until due, and FireInvoke then
        // ignores it.
        invokes_.erase(rec);
        Unindex(invokesByOwner_, owner, id);
    }
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string* name) const {
    auto it = invokesByOwner_.find(const_cast<Component*>(owner));
    if (it == invokesByOwner_.end()) return false;
    if (!name) return !it->second.empty();
    for (uint64_t id : it->second) {
        auto rec = invokes_.find(id);
        if (rec != invokes_.end() && rec->second.name == *name) return true;
    }
    return false;
}

void RoutineScheduler::FireInvoke(uint64_t id, double wake) {
    auto it = invokes_.find(id);
    if (it == invokes_.end()) return;
    // Copied because the call below may cancel or add calls and so change the table.
    InvokeRecord rec = it->second;
    if (rec.repeat > 0) {
        // The next time is counted from the planned one, so lateness does not add up: due at 1.0
        // with a rate of 0.5 and fired at 1.03, it is next due at 1.5. Pushed before the call,
        // with the current pass, so it fires at most once a frame even when several periods
        // behind.
        scaled_.push(Timed{wake + rec.repeat, seq_++, id, pass_, Kind::Invoke});
    } else {
        invokes_.erase(it);
        Unindex(invokesByOwner_, rec.owner, id);
    }
    try {
        Callables::Call(*rec.owner, rec.name, CallArg{});
    } catch (...) {
        Keep(std::current_exception());
    }
}

void RoutineScheduler::Keep(std::exception_ptr error) {
    if (!pendingError_) {
        pendingError_ = error;
        return;
    }
    // Only the first failure of a pass is thrown; the others are not lost from sight.
    try {
        // An exception_ptr does not expose its message; throwing and catching it here does.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine or delayed call failed as well: ") + e.what());
    } catch (...) {
        Log::Error("a routine or delayed call failed as well");
    }
}

void RoutineScheduler::RethrowPending() {
    if (!pendingError_) return;
    auto e = pendingError_;
    // Cleared before throwing, or the next pass would throw the same failure again.
    pendingError_ = nullptr;
    std::rethrow_exception(e);
}

void RoutineScheduler::RunHeap(Heap& heap, double now) {
    std::vector<Timed> deferred;
    // The tolerance absorbs rounding: 0.1 + 0.2 gives slightly more than 0.3, yet is due at 0.3.
    while (!heap.empty() && heap.top().wake <= now + 1e-9) {
        Timed t = heap.top();
        heap.pop();
        if (t.pass == pass_) {  // registered during this very pass: wait for the next frame
            deferred.push_back(t);
            continue;
        }
        if (t.kind == Kind::Routine)
            Resume(t.id);
        else
            FireInvoke(t.id, t.wake);
    }
    // Put back only after the loop, which would otherwise keep popping the same due entries.
    for (auto& t : deferred) heap.push(t);
}

// A failing routine or call does not hold up the others due in the same pass: they all run,
// then the first failure is thrown to the frame loop.
void RoutineScheduler::RunFrame() {
    ++pass_;
    // Routines waiting for the next frame.
    std::vector<Waiter> frame;
    // Swapped out first, so a routine that waits for a frame again lands in the fresh list and
    // runs next frame.
    frame.swap(nextFrame_);
    for (auto& w : frame) Resume(w.id);
    // Conditions are polled once a frame.
    if (!conditions_.empty()) {
        std::vector<CondWaiter> conds;
        conds.swap(conditions_);
        for (auto& c : conds) {
            // A stopped routine's condition is dropped without being called, as it may refer to
            // locals of the destroyed frame.
            if (!routines_.count(c.id)) continue;
            if (c.cond())
                Resume(c.id);
            else
                conditions_.push_back(std::move(c));
        }
    }
    RunHeap(scaled_, scaledNow_);
    RunHeap(real_, realNow_);
    RethrowPending();
}

// Only fixed-step waiters run here; timed waits and conditions are left to RunFrame. The new pass
// number lets timed waits registered earlier count as old there.
void RoutineScheduler::RunFixedStep() {
    ++pass_;
    std::vector<Waiter> fixed;
    fixed.swap(nextFixed_);
    for (auto& w : fixed) Resume(w.id);
    RethrowPending();
}

}  // namespace engine
