#pragma once
// The running game: objects, the frame loop, time, routines and the engine systems.
// One world is current at a time (the newest alive); the static fronts (Time, Instantiate,
// Destroy, SceneManager) act on it.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/System.h"

namespace engine {

struct WorldConfig {
    float maximumDeltaTime = 1.0f / 3.0f;  // a frame never advances scaled time by more
    int maxFixedStepsPerFrame = 20;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Objects.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templatePath);
    GameObject* Instantiate(const std::string& templatePath, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& templatePath, Transform* parent);
    // Copies an object by building again the template it was made from.
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame in which `delay` has passed (scaled time).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(const std::string& name) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* p = ComponentCast<T>(c.get()); p && !c->destroyPending()) out.push_back(p);
        }
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const;

    // Building many objects at once: lifecycle calls wait until the outermost scope ends,
    // so that builders can set fields before Awake runs.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w) : w_(w) { ++w_.constructionDepth_; }
        ~ConstructionScope() { w_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& w_;
    };

    // Frames.
    void Frame(float realDeltaTime);
    // Runs frames of `frameTime` until `seconds` of real time have passed.
    void Advance(double seconds, float frameTime = 1.0f / 60.0f);
    void AdvanceFrames(int frames, float frameTime = 1.0f / 60.0f);

    // Scenes.
    void LoadScene(const std::string& name);  // at the end of the frame
    void LoadScene(int buildIndex);
    void LoadSceneNow(const std::string& name);  // outside a frame: start-up, tests
    const SceneInfo* activeScene() const { return activeScene_; }

    // Clock.
    double time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    double unscaledTime() const { return realTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Holds the game as a phone holds an app that something covers (a full-screen ad): no
    // scaled time passes (no physics step, no timed wait, no delayed call), no routine resumes,
    // not even those waiting on real seconds, components get no Update or LateUpdate (unless
    // they run while suspended) and the systems see frames of no time (sound holds). Frames go
    // on for input, the interface, rendering and what runs on real time of its own (the ad
    // view); unscaledTime() keeps counting. Counted: each SetSuspended(true) needs its false.
    void SetSuspended(bool on);
    bool suspended() const { return suspendCount_ > 0; }
    static constexpr float fixedDeltaTime = 0.02f;

    RoutineScheduler& scheduler() { return scheduler_; }
    // The world's events: engine::Raise and engine::Listen below reach them.
    Signals& signals() { return signals_; }
    // State of the game's own that lives as long as this world (a session's options, the record
    // of the match being played), one value of each type, made on first use.
    template <class T>
    T& Local() {
        auto& held = locals_[std::type_index(typeid(T))];
        if (!held) held = std::make_shared<T>();
        return *std::static_pointer_cast<T>(held);
    }
    // The same for a value known by its `key` (a WorldLocal below), made from `initial`.
    template <class T>
    T& LocalAt(const void* key, const T& initial) {
        auto& held = keyedLocals_[key];
        if (!held) held = std::make_shared<T>(initial);
        return *std::static_pointer_cast<T>(held);
    }
    FrameProfile& profile() { return profile_; }
    // Time of the fixed steps so far: FixedUpdates, the systems' steps, fixed-step routines.
    // Always kept: two clock reads a step (engine/core/CostClock.h).
    struct FixedStepCost {
        long steps = 0;
        double seconds = 0;
    };
    const FixedStepCost& fixedStepCost() const { return fixedStepCost_; }
    void ResetFixedStepCost() { fixedStepCost_ = {}; }

    template <class T>
    T& GetSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        AddSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Called by GameObject/Component; not for game code.
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& root, bool nowActive);
    void OnEnabledChanged(Component& c);

private:
    void AddSystem(std::type_index type, std::unique_ptr<System> sys);
    std::vector<System*> Systems() const;
    void EndConstruction();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void RunPendingStarts();
    void EndOfFrame();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void PerformSceneLoad(const SceneInfo& scene);
    GameObject* BuildFromTemplate(const std::string& path, const Vector3* pos, const Quaternion* rot,
                                  Transform* parent);
    void CompactUpdateList();

    WorldConfig config_;
    // Declared before the objects, so it goes after them: they may read it as they go.
    std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
    std::unordered_map<const void*, std::shared_ptr<void>> keyedLocals_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Enabled components on active objects whose type has each frame hook, in order of enabling;
    // emptied slots are null until the end of the frame.
    std::vector<Component*> fixedList_, updateList_, lateList_;
    bool activeDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    int constructionDepth_ = 0;

    struct DelayedDestroy {
        double due;
        uint64_t seq;
        std::shared_ptr<ObjectHandle> target;
        bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<DelayedDestroy>>
        delayedDestroy_;
    std::vector<std::shared_ptr<ObjectHandle>> destroyQueue_;
    uint64_t destroySeq_ = 0;

    const SceneInfo* pendingScene_ = nullptr;
    const SceneInfo* activeScene_ = nullptr;
    int sceneCounter_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;

    RoutineScheduler scheduler_;
    Signals signals_;
    FrameProfile profile_;
    FixedStepCost fixedStepCost_;
    double time_ = 0;
    double realTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int suspendCount_ = 0;
    double routineRealTime_ = 0;  // the real time routines see: it stands while suspended
    long frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool tearingDown_ = false;
};

// Fronts on the current world, for game code.
GameObject* Instantiate(const std::string& templatePath);
GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject& object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
// A variable of the game's that the current world keeps, read and written as the variable:
// each world starts it from `initial` and it goes with its world, so a session (or a test)
// never sees another's. Outside any world it is a value of its own.
template <class T>
class WorldLocal {
public:
    WorldLocal() = default;
    explicit WorldLocal(T initial) : initial_(initial), outside_(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& get() const {
        World* w = World::CurrentOrNull();
        return w ? w->LocalAt<T>(this, initial_) : outside_;
    }
    operator T&() const { return get(); }
    T* operator->() const { return &get(); }
    WorldLocal& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    T initial_{};
    mutable T outside_{};
};

// Tells the current world's listeners of `Event`, in the order they connected; nobody hears it
// when there is no world or no listener. True when someone heard it.
template <class Event>
bool Raise(const Event& event) {
    World* w = World::CurrentOrNull();
    return w && w->signals().Of<Event>().Emit(event) > 0;
}
// Listens to `Event` on the current world until the connection goes.
template <class Event>
[[nodiscard]] Connection Listen(std::function<void(const Event&)> listener) {
    return World::Current().signals().Of<Event>().Connect(std::move(listener));
}

}  // namespace engine
