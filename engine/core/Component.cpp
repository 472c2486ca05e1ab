/*
 * Gives a component access to its object, its world and the world's scheduler. Routines and
 * delayed calls are filed in the scheduler under the component's address, which is how they are
 * stopped or queried together. Apart from the destructor, the methods that reach the object or
 * world need the component to be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // A component never attached has no world to clean up in. Otherwise nothing may stay scheduled
    // under an address about to go away.
    if (gameObject_) {
        auto& s = gameObject_->world().scheduler();
        s.StopAllOf(this);
        s.CancelInvokes(this, nullptr);
    }
}

World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // Set before the world is told, so that isActiveAndEnabled already gives the new answer there.
    enabled_ = e;
    world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine r) {
    // Only the object's activity counts: a disabled component on an active object can still start
    // routines.
    if (!gameObject_->activeInHierarchy()) {
        Log::Warn("routine not started: \"" + gameObject_->name + "\" is inactive");
        return {};
    }
    return world().scheduler().Start(std::move(r), this);
}

void Component::StopRoutine(RoutineHandle& h) {
    if (h) world().scheduler().Stop(h);
    // Clears the caller's handle too, which the const overload cannot do.
    h = {};
}
void Component::StopRoutine(const RoutineHandle& h) {
    if (h) world().scheduler().Stop(h);
}
bool Component::IsRunning(RoutineHandle h) const {
    return h && world().scheduler().IsRunning(h);
}

void Component::StopAllRoutines() {
    world().scheduler().StopAllOf(this);
    world().scheduler().CancelInvokes(this, nullptr);
}

// A misspelt name fails here, at the call that names it, not silently when it comes due.
void Component::Invoke(const std::string& name, float delay) {
    Callables::Require(*this, name, "Invoke");
    world().scheduler().Invoke(this, name, delay, -1);
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
    Callables::Require(*this, name, "InvokeRepeating");
    // A rate of 0 or less becomes -1, the value Invoke passes, so the operation is scheduled just
    // as a plain Invoke would be.
    world().scheduler().Invoke(this, name, delay, rate > 0 ? rate : -1);
}
void Component::CancelInvoke() {
    world().scheduler().CancelInvokes(this, nullptr);
}
void Component::CancelInvoke(const std::string& name) {
    Callables::Require(*this, name, "CancelInvoke");
    world().scheduler().CancelInvokes(this, &name);
}
bool Component::IsInvoking() const {
    return world().scheduler().IsInvoking(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    // Unlike CancelInvoke, this does not check the name, so an unregistered one does not throw
    // here.
    return world().scheduler().IsInvoking(this, &name);
}

}  // namespace engine
