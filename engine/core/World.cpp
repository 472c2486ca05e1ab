/*
 * Holds the game's objects and drives them through a frame. Components attached to an active
 * object go through ActivateComponent, at once or when the outermost construction scope ends; it
 * wakes them, puts them in the lists of their frame hooks and queues their Start. Frame walks
 * those lists between the phases of the systems, and EndOfFrame then carries out the queued
 * destructions, a requested scene load and the tidying of the lists. Callbacks may build, switch
 * or destroy objects at nearly any point, so queues are swapped out before they are walked and
 * removal is put off.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/CostClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
// Every live world in creation order: worlds may end in any order, and the current one is
// always the newest still alive.
std::vector<World*>& LiveWorlds() {
    // Made on first use, so a world built during static initialisation finds the list ready.
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

World::World(WorldConfig config) : config_(config) {
    LiveWorlds().push_back(this);
    currentWorld = this;
}

World::~World() {
    tearingDown_ = true;
    // Objects first (their components may still talk to the systems), children before parents.
    for (auto* root : RootObjects()) {
        // The whole tree is disabled before the first OnDestroy in it. Indexes are used because a
        // callback that adds a component would invalidate iterators.
        std::vector<GameObject*> sub;
        CollectSubtree(*root, sub);
        for (auto* o : sub)
            for (size_t i = 0; i < o->components_.size(); ++i) DeactivateComponent(*o->components_[i]);
        for (auto* o : sub)
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
    }
    // Cutting the parent links first means no transform still points at a parent that goes before
    // it. The objects are then freed from the back of the list.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it) (*it)->transform().DetachFromParent();
    while (!objects_.empty()) objects_.pop_back();
    // These are plain pointers into systems_, so they go before their owner does.
    systemOrder_.clear();
    systems_.clear();
    auto& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // With A, B and C alive, ending B leaves C current; ending C then makes A current.
    currentWorld = live.empty() ? nullptr : live.back();
}

// Throws without a world; callers that have a fallback, such as WorldLocal and Raise, use
// CurrentOrNull.
World& World::Current() {
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}
World* World::CurrentOrNull() {
    return currentWorld;
}

std::vector<System*> World::Systems() const {
    // A copy: a system made during a phase (the first tween, started from a contact report
    // in the physics step) grows and re-sorts the list; it takes part from the next phase.
    return systemOrder_;
}

// The type must not be in the map yet, which GetSystem checks: emplace would keep the old entry
// and leave raw in the order without an owner.
void World::AddSystem(std::type_index type, std::unique_ptr<System> sys) {
    System* raw = sys.get();
    systems_.emplace(type, std::move(sys));
    systemOrder_.push_back(raw);
    // Stable, so systems of equal Order() run in the order they were made.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](System* a, System* b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    // The object's own slot in objects_, which lets DestroyNow remove it without a search. It must
    // be updated whenever the object moves.
    raw->worldIndex_ = objects_.size();
    raw->sceneId_ = sceneCounter_;
    objects_.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::BuildFromTemplate(const std::string& path, const Vector3* pos, const Quaternion* rot,
                                     Transform* parent) {
    const PrefabBuilder* builder = Prefabs::Find(path);
    if (!builder) throw std::runtime_error("no object template registered at resource path \"" + path + "\"");
    // Holds back Awake until this function returns, so components wake with the builder's fields,
    // the parent and the pose already set.
    ConstructionScope scope(*this);
    // The object is named after the last part of the path: "units/Tank" gives "Tank", and a path
    // without a slash is used whole.
    const auto slash = path.find_last_of('/');
    GameObject* root = CreateGameObject(slash == std::string::npos ? path : path.substr(slash + 1));
    root->templatePath_ = path;
    (*builder)(*root);
    // The parent is set before the pose, so no later SetParent here can disturb the position and
    // rotation asked for.
    if (parent) root->transform().SetParent(parent, false);
    if (pos) root->transform().SetPosition(*pos);
    if (rot) root->transform().SetRotation(*rot);
    return root;
}

GameObject* World::Instantiate(const std::string& path) {
    return BuildFromTemplate(path, nullptr, nullptr, nullptr);
}

GameObject* World::Instantiate(const std::string& path, const Vector3& p, const Quaternion& r,
                               Transform* parent) {
    return BuildFromTemplate(path, &p, &r, parent);
}

GameObject* World::Instantiate(const std::string& path, Transform* parent) {
    return BuildFromTemplate(path, nullptr, nullptr, parent);
}

// Changes made to the original since it was built are not carried over. A child that its builder
// made with CreateGameObject has no template path, so copying it throws.
GameObject* World::Instantiate(const GameObject& original, const Vector3& p, const Quaternion& r,
                               Transform* parent) {
    if (original.templatePath().empty())
        throw std::runtime_error("cannot copy \"" + original.name +
                                 "\": it was not built from an object template");
    return BuildFromTemplate(original.templatePath(), &p, &r, parent);
}

void World::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // An object with a delay is not marked as pending, so Find still returns it until it goes.
        // The sequence number keeps requests with the same due time in the order they were made.
        delayedDestroy_.push(DelayedDestroy{time_ + delay, destroySeq_++, object->handle()});
        return;
    }
    // The mark hides the object from Find and its like at once, while the pointer stays valid
    // until EndOfFrame. The queue keeps the handle, not the pointer, as the object may go earlier
    // with its parent.
    object->destroyPending_ = true;
    destroyQueue_.push_back(object->handle());
}

void World::Destroy(Component* component, float delay) {
    // A transform can't be removed alone: it holds the object's place in the tree, which the code
    // here reads without a check.
    if (!component || dynamic_cast<Transform*>(component)) return;
    if (delay > 0) {
        delayedDestroy_.push(DelayedDestroy{time_ + delay, destroySeq_++, component->handle()});
        return;
    }
    // From here on ActivateComponent refuses to enable the component again.
    component->destroyPending_ = true;
    destroyQueue_.push_back(component->handle());
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Marks the root because PerformSceneLoad tests only roots; keeping a child therefore keeps
    // its whole tree.
    object.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

// DestroyNow fills a gap with the last object, so among several of the same name the one found
// need not be the oldest.
GameObject* World::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && !o->destroyPending() && o->name == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const {
    return objects_.size();
}

// ---------------------------------------------------------------- lifecycle

void World::OnAttached(Component& c) {
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(Ref<Component>(&c));
        return;
    }
    // On an inactive object nothing happens yet; OnActiveChanged wakes the component when the
    // object is switched on.
    if (c.gameObject().activeInHierarchy()) ActivateComponent(c);
}

void World::EndConstruction() {
    // Inner scopes only count down. The depth is already 0 when the list runs, so an object
    // instantiated inside an Awake is itself awake when Instantiate returns.
    if (--constructionDepth_ > 0) return;
    while (!pendingAwake_.empty()) {
        std::vector<Ref<Component>> list;
        list.swap(pendingAwake_);
        for (auto& ref : list)
            if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) ActivateComponent(*c);
    }
}

// Can be called repeatedly: Awake runs once, even for a disabled component, and OnEnable once per
// enabling. Both run for one component before the next is handled, so an OnEnable can come before
// a sibling's Awake.
void World::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so an Awake that toggles its own enabled state doesn't wake the
        // component twice.
        c.awoken_ = true;
        c.Awake();
        // Awake may have switched its own object off.
        if (!c.gameObject().activeInHierarchy()) return;
    }
    if (!c.enabled_ || c.onEnableCalled_ || c.destroyPending()) return;
    c.onEnableCalled_ = true;
    auto list = [&c](std::vector<Component*>& v, int& index, uint8_t hook) {
        if (!(c.frameHooks_ & hook)) return;
        index = static_cast<int>(v.size());
        v.push_back(&c);
    };
    list(fixedList_, c.fixedIndex_, kFixedUpdateHook);
    list(updateList_, c.updateIndex_, kUpdateHook);
    list(lateList_, c.lateIndex_, kLateUpdateHook);
    // A component switched off and on again before its Start is still queued only once.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(&c));
    }
    // Comes last, so an OnEnable that disables its own component finds the list slots ready to be
    // emptied.
    c.OnEnable();
}

void World::DeactivateComponent(Component& c) {
    // Keeps OnDisable paired with an earlier OnEnable.
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    auto unlist = [this](std::vector<Component*>& v, int& index) {
        if (index < 0) return;
        // The slot is emptied, not erased: RunHook may be walking this list, and shifting the
        // entries would make it skip one.
        v[static_cast<size_t>(index)] = nullptr;
        index = -1;
        activeDirty_ = true;
    };
    unlist(fixedList_, c.fixedIndex_);
    unlist(updateList_, c.updateIndex_);
    unlist(lateList_, c.lateIndex_);
    c.OnDisable();
}

// Parents come before their children; DestroyNow walks the result backwards and relies on this.
void World::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) CollectSubtree(child->gameObject(), out);
}

void World::OnActiveChanged(GameObject& root, bool nowActive) {
    // Objects whose activeInHierarchy flips: the root and the descendants active by themselves.
    std::vector<GameObject*> affected;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A descendant that is switched off itself stays inactive either way, so its whole branch
        // is left out.
        if (o != &root && !o->activeSelf()) continue;
        affected.push_back(o);
        auto& ch = o->transform().children();
        // Pushed in reverse so that they are popped in order: for children A and B, A and its
        // branch are handled before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // All the flags change before the first callback, so callbacks see the whole tree in its new
    // state.
    for (GameObject* o : affected) o->activeInHierarchy_ = nowActive;
    std::vector<Ref<GameObject>> refs(affected.begin(), affected.end());
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (nowActive) {
                if (!o->activeInHierarchy_) break;                   // switched off again by a callback
                if (constructionDepth_ > 0 && !c.awoken_) continue;  // done when construction ends
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                // OnEnabledChanged has no such call: disabling a component leaves its routines
                // running, while switching off its object stops them.
                scheduler_.StopAllOf(&c);
            }
        }
    }
}

void World::OnEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy()) return;
    // Left to EndConstruction, which wakes the component and reads enabled_ as it is by then.
    if (constructionDepth_ > 0 && !c.awoken_) return;
    if (c.enabled_)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

void World::RunPendingStarts() {
    // Repeats until the queue is empty, so components enabled by a Start are started in the same
    // pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> list;
        list.swap(pendingStart_);
        for (auto& ref : list) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the test: a component that is disabled now drops out, and its next
            // activation can queue it again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Closes the gaps but keeps the order of enabling: [A, null, B] becomes [A, B], and B's index goes
// from 2 to 1. Must not run while RunHook walks a list; EndOfFrame calls it after the hooks.
void World::CompactUpdateList() {
    if (!activeDirty_) return;
    auto compact = [](std::vector<Component*>& v, int Component::*index) {
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            v[w] = v[r];
            v[w]->*index = static_cast<int>(w);
            ++w;
        }
        v.resize(w);
    };
    compact(fixedList_, &Component::fixedIndex_);
    compact(updateList_, &Component::updateIndex_);
    compact(lateList_, &Component::lateIndex_);
    activeDirty_ = false;
}

// ---------------------------------------------------------------- frame

namespace {

// One system phase, timed into its group when the profile is on.
template <class Fn>
void Timed(FrameProfile& profile, ProfileGroup group, Fn&& fn) {
    if (!profile.enabled()) {
        fn();
        return;
    }
    const auto start = FrameProfile::Clock::now();
    fn();
    profile.Add(group, FrameProfile::Clock::now() - start);
}

// One hook of the components listed for it, each timed into its group when the profile is on.
// Components listed during the phase wait for the next one. Suspended, only the components
// that run while suspended take part.
template <class Hook>
void RunHook(FrameProfile& profile, const std::vector<Component*>& list, Hook hook, bool suspended = false) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component enabled in an Update is already in lateList_ but has not started, so it
        // misses this frame's LateUpdate.
        if (!c || !c->started()) continue;
        if (suspended && !c->runsWhileSuspended()) continue;
        if (!profile.enabled()) {
            (c->*hook)();
            continue;
        }
        const auto start = FrameProfile::Clock::now();
        (c->*hook)();
        profile.Add(c->profileGroup(), FrameProfile::Clock::now() - start);
    }
}

}  // namespace

void World::Frame(float dt) {
    const bool profiling = profile_.enabled();
    if (profiling) profile_.BeginFrame(frameCount_ + 1, time_);
    inFrame_ = true;
    unscaledDeltaTime_ = dt;
    realTime_ += dt;
    const bool held = suspended();
    // The cap applies before the scale: with the default cap, a dt of 0.5 at time scale 2 gives
    // 1/3 * 2, about 0.667.
    const float scaled = held ? 0.0f : std::min(dt, config_.maximumDeltaTime) * timeScale_;
    deltaTime_ = scaled;
    time_ += scaled;
    ++frameCount_;
    if (!held) routineRealTime_ += dt;
    scheduler_.SetClock(time_, routineRealTime_);

    fixedAccumulator_ += scaled;
    int steps = 0;
    // At 1/60 s a frame, the first frame leaves 0.0167 and runs no step, the second reaches 0.0333
    // and runs one, keeping 0.0133; six frames make five steps. The tolerance keeps rounding from
    // delaying a step that is due.
    while (fixedAccumulator_ >= fixedDeltaTime - 1e-7 && steps < config_.maxFixedStepsPerFrame) {
        const double stepStart = cost_clock::Now();
        fixedAccumulator_ -= fixedDeltaTime;
        fixedTime_ += fixedDeltaTime;
        ++steps;
        // Makes deltaTime() return the fixed step for everything called in this block.
        inFixedStep_ = true;
        RunPendingStarts();
        RunHook(profile_, fixedList_, &Component::FixedUpdate);
        for (System* s : Systems()) Timed(profile_, s->profileGroup(), [s] { s->FixedStep(fixedDeltaTime); });
        scheduler_.RunFixedStep();
        inFixedStep_ = false;
        ++fixedStepCost_.steps;
        fixedStepCost_.seconds += cost_clock::Now() - stepStart;
    }
    // Drops the backlog after a slow frame. With 0.667 s due and the default limit, 20 steps use
    // 0.4 and the remaining 0.267 is cut to 0.02, so fixedTime_ falls behind time_.
    if (steps == config_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixedDeltaTime);

    for (System* s : Systems()) Timed(profile_, s->profileGroup(), [s] { s->Input(); });
    // Needed again here: there may have been no fixed step, and the steps or Input may have
    // enabled new components.
    RunPendingStarts();
    RunHook(profile_, updateList_, &Component::Update, held);
    if (!held) scheduler_.RunFrame();
    for (System* s : Systems()) Timed(profile_, s->profileGroup(), [s, scaled] { s->Animate(scaled); });
    RunHook(profile_, lateList_, &Component::LateUpdate, held);
    for (System* s : Systems()) Timed(profile_, s->profileGroup(), [s] { s->Render(); });
    EndOfFrame();
    inFrame_ = false;
    if (profiling) profile_.EndFrame();
}

void World::SetSuspended(bool on) {
    const bool was = suspended();
    // An extra false stops at zero and can't cancel a later hold. Systems hear only of real
    // changes: after true, true, false the world is still held and they were told once.
    suspendCount_ = std::max(0, suspendCount_ + (on ? 1 : -1));
    if (suspended() == was) return;
    for (System* s : Systems()) s->Suspended(suspended());
}

// Whole frames only, so it can overshoot: 1 s in frames of 0.3 takes four and ends near 1.2.
// frameTime must be above zero or the loop never ends.
void World::Advance(double seconds, float frameTime) {
    const double end = realTime_ + seconds - 1e-9;
    while (realTime_ < end) Frame(frameTime);
}

void World::AdvanceFrames(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) Frame(frameTime);
}

void World::EndOfFrame() {
    while (!delayedDestroy_.empty() && delayedDestroy_.top().due <= time_ + 1e-9) {
        destroyQueue_.push_back(delayedDestroy_.top().target);
        delayedDestroy_.pop();
    }
    // An OnDestroy may destroy more; those requests land in the emptied queue and are handled in
    // this same frame.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<ObjectHandle>> queue;
        queue.swap(destroyQueue_);
        for (auto& h : queue) {
            // Already gone, for example a child queued together with its parent.
            if (!h->ptr) continue;
            if (auto* go = dynamic_cast<GameObject*>(h->ptr))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(h->ptr))
                DestroyComponentNow(*c);
        }
    }
    if (pendingScene_) PerformSceneLoad(*pendingScene_);
    // Comes after the destructions and the scene load, as both empty slots.
    CompactUpdateList();
    for (System* s : Systems()) Timed(profile_, s->profileGroup(), [s] { s->EndOfFrame(); });
}

// Three passes: disable the whole tree, call OnDestroy, then free. Every OnDestroy thus runs
// before this function frees any object of the tree. Refs are used because a callback may remove
// an object first.
void World::DestroyNow(GameObject& object) {
    std::vector<GameObject*> sub;
    CollectSubtree(object, sub);
    std::vector<Ref<GameObject>> refs(sub.begin(), sub.end());
    for (auto& r : refs)
        if (GameObject* o = r.get())
            for (size_t i = 0; i < o->components_.size(); ++i) DeactivateComponent(*o->components_[i]);
    for (auto& r : refs)
        if (GameObject* o = r.get()) {
            o->destroyPending_ = true;
            // A component that never woke gets no OnDestroy.
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (o->components_[i]->awoken_) {
                    o->components_[i]->destroyPending_ = true;
                    o->components_[i]->OnDestroy();
                }
        }
    // Children first, so no transform outlives its parent.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        o->transform().DetachFromParent();
        // Children still here joined after the tree was collected; they are cut loose, not
        // destroyed. The list is copied because detaching changes it.
        for (Transform* ch : std::vector<Transform*>(o->transform().children())) ch->DetachFromParent();
        const size_t idx = o->worldIndex_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
        // The last object fills the gap: removing slot 1 of 5 moves the object in slot 4 there and
        // sets its index to 1. The last slot itself needs no move.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
        // Freed only once objects_ and the indexes agree again, so destructors that reach the
        // world find it consistent.
        doomed.reset();
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    DeactivateComponent(c);
    if (c.awoken_) c.OnDestroy();
    auto& list = o.components_;
    // Searched for after the callbacks, which may have changed the list.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break;
        }
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(const std::string& name) {
    const SceneInfo* s = SceneManager::Find(name);
    if (!s) throw std::runtime_error("no scene named \"" + name + "\"");
    // A later call in the same frame replaces this one. An unknown name throws at the call, not at
    // the end of the frame.
    pendingScene_ = s;
}

void World::LoadScene(int buildIndex) {
    const SceneInfo* s = SceneManager::Find(buildIndex);
    if (!s) throw std::runtime_error("no scene with build index " + std::to_string(buildIndex));
    pendingScene_ = s;
}

// Destroys the old scene's objects during the call, so a component of that scene must not call it
// from its own hooks.
void World::LoadSceneNow(const std::string& name) {
    LoadScene(name);
    PerformSceneLoad(*pendingScene_);
}

void World::PerformSceneLoad(const SceneInfo& scene) {
    // Cleared first, so a LoadScene called while this scene is being built is kept for a later
    // frame's end.
    pendingScene_ = nullptr;
    for (GameObject* root : RootObjects())
        if (!root->dontDestroyOnLoad_ && !root->destroyPending()) DestroyNow(*root);
    // Objects queued for destruction by the old scene are gone; drop stale entries.
    activeScene_ = &scene;
    // Raised before the build, so the new objects carry the new number in sceneId_.
    ++sceneCounter_;
    {
        ConstructionScope scope(*this);
        scene.build(*this);
    }
    // The scope has closed, so the Awake and OnEnable calls it held back have run; their Start
    // calls wait for the next RunPendingStarts.
    for (System* s : Systems()) s->SceneLoaded(scene.buildIndex);
}

// ---------------------------------------------------------------- fronts

GameObject* Instantiate(const std::string& path) {
    // Like the other fronts below, throws std::logic_error when there is no world.
    return World::Current().Instantiate(path);
}
GameObject* Instantiate(const std::string& path, const Vector3& p, const Quaternion& r, Transform* parent) {
    return World::Current().Instantiate(path, p, r, parent);
}
GameObject* Instantiate(const Prefab& prefab) {
    return World::Current().Instantiate(prefab.path);
}
GameObject* Instantiate(const Prefab& prefab, const Vector3& p, const Quaternion& r, Transform* parent) {
    return World::Current().Instantiate(prefab.path, p, r, parent);
}
void Destroy(GameObject* object, float delay) {
    World::Current().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    World::Current().Destroy(component, delay);
}
void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}

double Time::time() {
    return World::Current().time();
}
float Time::deltaTime() {
    return World::Current().deltaTime();
}
double Time::unscaledTime() {
    return World::Current().unscaledTime();
}
float Time::unscaledDeltaTime() {
    return World::Current().unscaledDeltaTime();
}
double Time::fixedTime() {
    return World::Current().fixedTime();
}
float Time::timeScale() {
    return World::Current().timeScale();
}
// Frame reads the scale once at its start, so a change made during a frame shows in deltaTime()
// from the next one.
void Time::SetTimeScale(float s) {
    World::Current().SetTimeScale(s);
}
long Time::frameCount() {
    return World::Current().frameCount();
}

}  // namespace engine
