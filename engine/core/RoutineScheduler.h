#pragma once
// Runs the routines and delayed calls of one world. Waiting entries sit in time-ordered
// heaps, so a frame costs nothing for routines that are not due yet.
#include <cstdint>
#include <exception>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle h);
    bool IsRunning(RoutineHandle h) const;
    void StopAllOf(Component* owner);  // routines only

    uint64_t Invoke(Component* owner, std::string name, double delay, double repeatRate);
    void CancelInvokes(Component* owner, const std::string* name);  // null: all
    bool IsInvoking(const Component* owner, const std::string* name) const;

    // Frame phases, called by the world.
    void SetClock(double scaledTime, double realTime) {
        scaledNow_ = scaledTime;
        realNow_ = realTime;
    }
    void RunFrame();  // due waits, next-frame waits, conditions, delayed calls
    void RunFixedStep();

    size_t RoutineCount() const { return routines_.size(); }

    // Used by the awaitables.
    void WaitScaled(uint64_t id, double seconds);
    void WaitReal(uint64_t id, double seconds);
    void WaitFrame(uint64_t id);
    void WaitFixed(uint64_t id);
    void WaitCondition(uint64_t id, std::function<bool()> cond);
    bool StartChild(Routine child, uint64_t parentId);  // true: parent must suspend

private:
    struct Record {
        Routine::Handle h;
        Component* owner = nullptr;
        uint64_t parent = 0;
        uint64_t child = 0;
        bool running = false;
        bool cancelled = false;
    };
    struct InvokeRecord {
        Component* owner = nullptr;
        std::string name;
        double repeat = -1;
        bool cancelled = false;
    };
    enum class Kind : uint8_t { Routine, Invoke };
    struct Timed {
        double wake;
        uint64_t seq;
        uint64_t id;
        uint64_t pass;
        Kind kind;
        bool operator>(const Timed& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };
    using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
    struct Waiter {
        uint64_t id;
        uint64_t pass;
    };
    struct CondWaiter {
        uint64_t id;
        uint64_t pass;
        std::function<bool()> cond;
    };

    void Resume(uint64_t id);
    void Finish(uint64_t id);
    void DropRecord(uint64_t id);
    void RunHeap(Heap& heap, double now);
    void FireInvoke(uint64_t id, double now);
    void Keep(std::exception_ptr error);  // the first failure of a pass is thrown at its end
    void RethrowPending();

    void Unindex(std::unordered_map<Component*, std::vector<uint64_t>>& index, Component* owner, uint64_t id);

    std::unordered_map<uint64_t, Record> routines_;
    std::unordered_map<Component*, std::vector<uint64_t>> routinesByOwner_;
    std::unordered_map<Component*, std::vector<uint64_t>> invokesByOwner_;
    std::unordered_map<uint64_t, InvokeRecord> invokes_;
    Heap scaled_;
    Heap real_;
    std::vector<Waiter> nextFrame_;
    std::vector<Waiter> nextFixed_;
    std::vector<CondWaiter> conditions_;
    uint64_t nextId_ = 1;
    uint64_t seq_ = 0;
    uint64_t pass_ = 1;
    double scaledNow_ = 0;
    double realNow_ = 0;
    std::exception_ptr pendingError_;
};

}  // namespace engine
