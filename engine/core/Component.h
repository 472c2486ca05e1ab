#pragma once
// Base class of every behaviour attached to a game object.
//
// Lifecycle: Awake (on creation, or at the first activation when created inactive),
// OnEnable, Start (before the first FixedUpdate/Update), FixedUpdate every physics step,
// Update every frame, LateUpdate after the frame's updates, OnDisable, OnDestroy.
// A disabled component gets no frame hooks but keeps its routines; deactivating the
// object stops them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/FrameProfile.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// The hooks called on every frame, which a component type may leave alone (see FrameHooksOf).
enum FrameHook : uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAnimatorMoveHook = 8
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Start has run: the frame hooks are called from then on.
    bool started() const { return started_; }
    // False when the component's type is known to leave that hook as Component's own.
    bool HasFrameHook(FrameHook hook) const { return (frameHooks_ & hook) != 0; }

    // Routines.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle& h);
    void StopRoutine(const RoutineHandle& h);
    bool IsRunning(RoutineHandle h) const;
    // Stops every routine of this component and cancels its pending delayed calls.
    void StopAllRoutines();

    // Delayed calls of a registered operation by name (see Callables.h).
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Sibling and hierarchy queries, forwarded to the object. (G only delays the lookup to the
    // point of use, where GameObject is complete: include engine/core/GameObject.h there.)
    template <class T, class G = GameObject>
    T* GetComponent() const {
        return static_cast<G*>(gameObject_)->template GetComponent<T>();
    }
    template <class T, class G = GameObject>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<G*>(gameObject_)->template GetComponentInChildren<T>(includeInactive);
    }
    template <class T, class G = GameObject>
    T* GetComponentInParent() const {
        return static_cast<G*>(gameObject_)->template GetComponentInParent<T>();
    }

    // Where the profile counts this component's hooks (game code: decisions, unless it says).
    virtual ProfileGroup profileGroup() const { return ProfileGroup::Decisions; }
    // Whether Update and LateUpdate still run while the world is suspended (World::SetSuspended):
    // what covers the game, and whoever is at its controls, not the game itself.
    virtual bool runsWhileSuspended() const { return false; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics reports (delivered to every component of both objects).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // Called by the animator instead of applying root motion, when a component overrides it.
    virtual bool OnAnimatorMove() { return false; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here: asked for all the time
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    // The frame hooks this component's own type overrides (see FrameHooksOf): the world only
    // calls those. All of them unless the component was added by type.
    uint8_t frameHooks_ = 0xff;
    // Where the component sits in the world's lists of each phase, -1 when not listed.
    int fixedIndex_ = -1;
    int updateIndex_ = -1;
    int lateIndex_ = -1;
};

// The frame hooks a component type overrides, worked out from its declarations: `&T::Update`
// names Component's own hook exactly when no class between T and Component declares one. Any
// doubt (a hook declared private or overloaded) counts as overridden. The one case this cannot
// see is a `using Component::Update;` hiding a base's override: don't write that.
template <class T>
constexpr uint8_t FrameHooksOf() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdateHook;
    } else {
        hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdateHook;
    } else {
        hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdateHook;
    } else {
        hooks |= kLateUpdateHook;
    }
    if constexpr (requires { &T::OnAnimatorMove; }) {
        if (!std::is_same_v<decltype(&T::OnAnimatorMove), bool (Component::*)()>) hooks |= kAnimatorMoveHook;
    } else {
        hooks |= kAnimatorMoveHook;
    }
    return hooks;
}

// dynamic_cast<T*> of a component, its answer kept per dynamic type: the game asks objects for
// their components by type all the time (every widget for its button, every fighter for its
// parts) and a dynamic_cast that fails walks the class chain comparing type names. Kept per
// thread, a few types per asked-for type; a type pushed out is simply worked out again.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (!requires(Component * p) { static_cast<T*>(p); }) {
        return dynamic_cast<T*>(c);  // not derived from Component, or only virtually
    } else {
        constexpr size_t kSlots = 32;
        struct Memo {
            const std::type_info* type[kSlots];
            bool is[kSlots];
        };
        thread_local Memo memo{};
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        const size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
        if (memo.type[slot] != type) {
            memo.is[slot] = dynamic_cast<T*>(c) != nullptr;
            memo.type[slot] = type;
        }
        return memo.is[slot] ? static_cast<T*>(c) : nullptr;
    }
}

// Style alias: game behaviours derive from Behaviour.
class Behaviour : public Component {};

}  // namespace engine
