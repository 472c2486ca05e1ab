/*
 * Runs a controller's layered state machines and writes the resulting pose to the transforms below
 * its object. Bind gives each animated property of each transform a slot, and the pose arrays are
 * indexed by slot from then on. Evaluate moves the layer clocks, gathers due events and picks
 * transitions; ApplyPose then mixes states and layers and writes the result, and the events are
 * sent last. Parameters of all types live as floats in values_, in the order of the controller's
 * parameter list. The clip tables are keyed by clip pointer, so a new controller has to pass
 * through Bind before it can be evaluated.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/asset/AssetError.h"
#include "engine/core/Callables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::anim {

namespace {
const char* TypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Trigger:
            return "trigger";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Tries the path as written first. A bare name such as "Hand" may then be found by a deep search,
// while a path with a slash, such as "Arm/Hand", must match as it stands.
Transform* Resolve(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    if (Transform* t = root.Find(path)) return t;
    if (path.find('/') == std::string::npos) return root.FindDeep(path);
    return nullptr;
}
}  // namespace

// From here on SetController binds at once; before this it only stores the controller, and this
// Bind picks it up.
void Animator::Awake() {
    world().GetSystem<AnimationSystem>().Add(*this);
    registered_ = true;
    Bind();
}

void Animator::OnEnable() {
    // A re-enabled animator starts over, as the traps that switch theirs on and off expect.
    if (everEnabled_ && !keepAnimatorStateOnDisable) Rebind();
    everEnabled_ = true;
}

// The system is looked up with FindSystem and tested, so destroying an animator when there is no
// such system is no error.
void Animator::OnDestroy() {
    if (registered_)
        if (auto* sys = world().FindSystem<AnimationSystem>()) sys->Remove(*this);
    registered_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    runtimeAnimatorController = std::move(controller);
    if (registered_) Bind();
}

// Rebuilds everything that depends on the controller. Curves that drive the same property of the
// same transform share one slot, whichever clip they are in, which is what lets two clips be
// blended. The bind pose is whatever the transforms hold at this moment, and slots a layer leaves
// out fall back to it.
void Animator::Bind() {
    // Shared by all animators, so no two bindings have the same number. That is how Find notices
    // that an id's cached index came from another animator or an earlier controller.
    static uint64_t bindings = 0;
    bound_ = runtimeAnimatorController.get();
    binding_ = ++bindings;
    bindings_.clear();
    curveBindings_.clear();
    layers_.clear();
    values_.clear();
    haveRootSample_ = false;
    // Without a controller everything stays empty, and Evaluate, Play and the lookups return early
    // on the null bound_.
    if (!bound_) return;
    for (const auto& clip : bound_->animationClips) {
        std::vector<int> idx;
        for (size_t c = 0; c < clip->curves.size(); ++c) {
            const AnimationCurve& curve = clip->curves[c];
            Transform* t = Resolve(transform(), curve.path);
            // A curve with no target stops the binding with an error that names the clip file and
            // the curve.
            if (!t)
                throw asset::AssetError(clip->sourceFile, "curves[" + std::to_string(c) + "].path",
                                        "expected a transform below \"" + gameObject().name +
                                            "\", none is at \"" + curve.path + "\"");
            int found = -1;
            for (size_t b = 0; b < bindings_.size(); ++b)
                if (bindings_[b].target.get() == t && bindings_[b].property == curve.property)
                    found = static_cast<int>(b);
            if (found < 0) {
                Binding b;
                b.target = t;
                b.property = curve.property;
                // Position and rotation of the animator's own object count as root motion, which a
                // component may take over. Its scale is written like that of any other transform.
                b.isRoot = t == &transform() && curve.property != CurveProperty::LocalScale;
                b.bindVector =
                    curve.property == CurveProperty::LocalPosition ? t->localPosition() : t->localScale();
                b.bindRotation = t->localRotation();
                bindings_.push_back(b);
                found = static_cast<int>(bindings_.size()) - 1;
            }
            idx.push_back(found);
        }
        // Entry c of this list is the slot of the clip's curve c, so sampling needs no search.
        curveBindings_[clip.get()] = std::move(idx);
    }
    const size_t n = bindings_.size();
    poseV_.assign(n, {});
    layerA_.assign(n, {});
    layerB_.assign(n, {});
    poseQ_.assign(n, {});
    layerQA_.assign(n, {});
    layerQB_.assign(n, {});
    // A slot counts as sampled when its stamp equals stamp_, which goes up for each layer; the
    // arrays need not be cleared in between.
    stampA_.assign(n, 0);
    stampB_.assign(n, 0);
    touched_.assign(n, 0);
    values_.resize(bound_->parameters.size());
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = bound_->parameters[i].defaultValue;
    layers_.resize(bound_->layers.size());
    ResetStates();
}

// Replaces each layer's whole record, so a fade in progress is dropped too. The layers must
// already match the bound controller.
void Animator::ResetStates() {
    for (size_t l = 0; l < layers_.size(); ++l) {
        layers_[l] = LayerRuntime{};
        layers_[l].state = bound_->layers[l].defaultState;
    }
}

// Starts over without resolving paths again: transforms go back to the bind pose, parameters to
// their defaults and layers to their default states. If the controller pointer was changed since
// the last binding, a full Bind is done instead.
void Animator::Rebind() {
    if (bound_ != runtimeAnimatorController.get()) {
        Bind();
        return;
    }
    for (auto& b : bindings_) {
        // The transform may have been destroyed since binding.
        if (!b.target) continue;
        if (b.property == CurveProperty::LocalPosition)
            b.target->SetLocalPosition(b.bindVector);
        else if (b.property == CurveProperty::LocalScale)
            b.target->SetLocalScale(b.bindVector);
        else
            b.target->SetLocalRotation(b.bindRotation);
    }
    if (!bound_) return;
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = bound_->parameters[i].defaultValue;
    ResetStates();
    // The jump back to the bind pose must not count as root motion in the next frame.
    haveRootSample_ = false;
}

// ---------------------------------------------------------------- parameters

int Animator::Param(const std::string& name, ParameterType expected, const char* op) const {
    return Checked(bound_ ? bound_->FindParameter(name) : -1, name, expected, op);
}

// Keeps the index inside the id, so repeated calls from one animator skip the search by name. A
// parameter that was not found is remembered as -1 in the same way.
int Animator::Find(const AnimatorParameterId& id) const {
    if (!bound_) return -1;
    if (id.binding_ != binding_) {
        id.index_ = bound_->FindParameter(id.name_);
        id.binding_ = binding_;
    }
    return id.index_;
}

// The gate for typed access: returns the index, or -1 after a warning. Asking for a float where
// the parameter is an int fails, while a bool and a trigger may stand in for each other.
int Animator::Checked(int i, const std::string& name, ParameterType expected, const char* op) const {
    bool ok = i >= 0;
    if (ok) {
        const ParameterType t = bound_->parameters[static_cast<size_t>(i)].type;
        // Bools and triggers are both flags; floats and ints are both numbers.
        const bool flag = expected == ParameterType::Bool || expected == ParameterType::Trigger;
        ok = flag ? (t == ParameterType::Bool || t == ParameterType::Trigger) : (t == expected);
    }
    if (!ok) {
        // The getters are const, yet the set of warnings already given must grow. Each pair of
        // operation and name warns once, so a call made every frame does not flood the log.
        auto* self = const_cast<Animator*>(this);
        const std::string key = std::string(op) + ":" + name;
        if (self->warned_.insert(key).second)
            Log::Warn("Animator on \"" + gameObject().name + "\": " + op + " \"" + name + "\": no " +
                      TypeName(expected) + " parameter of that name in controller \"" +
                      (bound_ ? bound_->name : std::string("(none)")) + "\"");
        return -1;
    }
    return i;
}

// The flag stays set until a transition that tests it is taken, or until ResetTrigger, SetBool or
// a rebind clears it.
void Animator::SetTrigger(const std::string& name) {
    if (int i = Param(name, ParameterType::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(name, ParameterType::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(name, ParameterType::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    // A failed lookup reads as false; the number getters give 0 in the same case.
    const int i = Param(name, ParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(name, ParameterType::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = Param(name, ParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
// Stored as a float, which is exact for whole numbers up to 16,777,216.
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Param(name, ParameterType::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const int i = Param(name, ParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
// Ignores the type and gives no warning, so it suits a check before a typed call.
bool Animator::HasParameter(const std::string& name) const {
    return bound_ && bound_->FindParameter(name) >= 0;
}
bool Animator::GetBool(const AnimatorParameterId& id) const {
    const int i = Checked(Find(id), id.name(), ParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
bool Animator::HasParameter(const AnimatorParameterId& id) const {
    return Find(id) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!bound_) return;
    // A negative layer means all of them are searched, and the first that has the state plays it;
    // the others carry on undisturbed.
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const AnimatorLayer& def = bound_->layers[l];
        const int s = def.FindState(stateName);
        if (s < 0) continue;
        LayerRuntime& rt = layers_[l];
        rt.state = s;
        // The clock is kept in seconds: 0.5 in a state 2 s long starts at 1 s.
        rt.time = normalizedTime * def.states[static_cast<size_t>(s)].length();
        // Lets an event lying exactly on the start time fire in the next Evaluate.
        rt.entered = true;
        // Cancels a fade in progress, which would otherwise replace the state just set.
        rt.next = -1;
        return;
    }
    if (warned_.insert("Play:" + stateName).second)
        Log::Warn("Animator on \"" + gameObject().name + "\": Play: no state \"" + stateName +
                  "\" in controller \"" + bound_->name + "\"");
}

// Chooses the layer as Play does, but fades from the current state unless the duration is zero or
// less.
void Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    if (!bound_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const int s = bound_->layers[l].FindState(stateName);
        if (s < 0) continue;
        StartTransition(layers_[l], s, duration);
        return;
    }
    if (warned_.insert("CrossFade:" + stateName).second)
        Log::Warn("Animator on \"" + gameObject().name + "\": CrossFade: no state \"" + stateName +
                  "\" in controller \"" + bound_->name + "\"");
}

// Without a duration the state changes at once. Otherwise the target runs beside the current state
// on its own clock until Evaluate finds the fade complete. Called during a fade, it drops the
// former target and fades from the current state anew.
void Animator::StartTransition(LayerRuntime& rt, int to, float duration) {
    if (duration <= 0) {
        rt.state = to;
        rt.time = 0;
        rt.entered = true;
        rt.next = -1;
        return;
    }
    rt.next = to;
    rt.nextTime = 0;
    rt.nextEntered = true;
    rt.fadeElapsed = 0;
    rt.fadeDuration = duration;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) const {
    if (!bound_ || layer < 0 || layer >= layerCount()) return {};
    return bound_->layers[static_cast<size_t>(layer)].name;
}

// An index out of range gives a default info. That covers a layer that is not fading, whose next
// state is -1.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    if (!bound_ || layer < 0 || layer >= layerCount() || state < 0) return info;
    const AnimatorState& st = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    info.name = st.name;
    info.length = st.length();
    // Not wrapped: 3 s into a looping state 2 s long gives 1.5, so the whole part counts the
    // finished passes.
    info.normalizedTime = time / info.length;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    return Info(layer, rt.state, rt.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    return Info(layer, rt.next, rt.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// Lists the clips of the current state only. During a fade their weights shrink and the incoming
// state's share is not listed.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!bound_ || layer < 0 || layer >= layerCount()) return out;
    const LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    const AnimatorState& st =
        bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(rt.state)];
    float w = 1;
    // 0.1 s into a fade of 0.4 s the current state still weighs 0.75.
    if (rt.next >= 0 && rt.fadeDuration > 0) w = 1 - std::min(1.0f, rt.fadeElapsed / rt.fadeDuration);
    if (st.clip) out.push_back({st.clip, w});
    if (st.blend) {
        std::vector<float> weights;
        BlendWeights(st, weights);
        for (size_t m = 0; m < weights.size(); ++m)
            if (weights[m] > 0) out.push_back({st.blend->motions[m].clip, w * weights[m]});
    }
    return out;
}

// Weights each motion by the inverse square of its distance from the parameter point, scaled to a
// sum of 1, and returns the weighted clip length. Motions at distances 1 and 2 get 1 and 0.25,
// which become 0.8 and 0.2.
float Animator::BlendWeights(const AnimatorState& st, std::vector<float>& weights) const {
    const BlendTree& tree = *st.blend;
    const float x = values_[static_cast<size_t>(tree.parameterX)];
    const float y = values_[static_cast<size_t>(tree.parameterY)];
    const size_t n = tree.motions.size();
    weights.assign(n, 0);
    float total = 0;
    for (size_t m = 0; m < n; ++m) {
        const float dx = tree.motions[m].x - x, dy = tree.motions[m].y - y;
        const float d2 = dx * dx + dy * dy;
        if (d2 < 1e-8f) {  // on a motion's point: that motion alone
            // Clears the weights that earlier motions were given before the exact match turned up.
            weights.assign(n, 0);
            weights[m] = 1;
            total = 1;
            break;
        }
        weights[m] = 1 / d2;
        total += weights[m];
    }
    float length = 0;
    for (size_t m = 0; m < n; ++m) {
        weights[m] /= total;
        length += weights[m] * tree.motions[m].clip->length;
        for (size_t k = 0; k < m; ++k)
            if (tree.motions[k].clip == tree.motions[m].clip) {
                // A clip placed at several points is gathered into its first entry, so it is
                // sampled and listed once. Its length was added above, before the weight moves, so
                // the sum is not affected.
                weights[k] += weights[m];
                weights[m] = 0;
                break;
            }
    }
    // Advance divides by this result, so it must not be zero.
    return length > 0 ? length : 1.0f;
}

// ---------------------------------------------------------------- evaluation

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold. An empty list holds too, which lets a transition depend on its
    // exit time alone.
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case ConditionMode::If:
                if (v == 0) return false;
                break;
            case ConditionMode::IfNot:
                if (v != 0) return false;
                break;
            case ConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case ConditionMode::Equals:
                if (v != c.threshold) return false;
                break;
            case ConditionMode::NotEqual:
                if (v == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Queues events for the stretch of clock just covered. States without a clip queue none, and
// neither does a clock that ran backwards.
void Animator::CollectEvents(const AnimatorState& st, float from, float to, bool inclusiveStart) {
    if (!st.clip || st.clip->events.empty() || to < from) return;
    const float len = st.clip->length;
    // Open at the start and closed at the end, so an event exactly on a frame boundary belongs to
    // the earlier frame and is not repeated. The start is included only in a state's first step,
    // for an event at time 0.
    auto due = [&](float e) { return (e > from || (inclusiveStart && e == from)) && e <= to; };
    if (!st.loop || len <= 0) {
        for (const auto& ev : st.clip->events)
            if (due(ev.time)) pending_.push_back({&ev, st.clip.get()});
        return;
    }
    // One firing per pass over the event's time, however many passes a frame covers.
    const long firstPass = static_cast<long>(std::floor(from / len));
    // The clock is not wrapped, so the floor gives the pass number. In a 1 s clip, a step from 0.9
    // to 2.3 covers passes 0 to 2, and an event at 0.2 fires twice, for 1.2 and 2.2.
    const long lastPass = static_cast<long>(std::floor(to / len));
    for (long k = firstPass; k <= lastPass; ++k) {
        const float base = static_cast<float>(k) * len;
        for (const auto& ev : st.clip->events) {
            // The end of one pass is the start of the next: count an event at the end once.
            if (ev.time >= len && k != lastPass) continue;
            if (due(base + ev.time)) pending_.push_back({&ev, st.clip.get()});
        }
    }
}

// Works on whichever clock it is handed, the current state's or the incoming one's.
void Animator::Advance(const AnimatorLayer& layer, int state, float& time, bool& entered, float dt) {
    const AnimatorState& st = layer.states[static_cast<size_t>(state)];
    const float before = time;
    float rate = 1;
    // The clock is scaled so that one pass takes as long as the blended motions do: with a state
    // length of 2 s and a blended length of 1 s it runs at double rate.
    if (st.blend) rate = st.length() / BlendWeights(st, blendWeights_);
    time += dt * speed * st.speed * rate;
    CollectEvents(st, before, time, entered);
    entered = false;
}

// One frame for all layers. The order matters: transitions are judged on the clock after it has
// moved, the pose shows the states chosen, and event handlers run once the pose is in place.
void Animator::Evaluate(float dt) {
    if (!bound_) return;
    pending_.clear();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        LayerRuntime& rt = layers_[l];
        const AnimatorState& cur = def.states[static_cast<size_t>(rt.state)];
        // Taken before the clock moves, so that crossing an exit time can be seen by comparing it
        // with the value afterwards.
        const float before = rt.time / cur.length();
        Advance(def, rt.state, rt.time, rt.entered, dt);
        if (rt.next >= 0) {
            Advance(def, rt.next, rt.nextTime, rt.nextEntered, dt);
            // Fades run on plain dt; the speeds that scale the state clocks do not shorten them.
            rt.fadeElapsed += dt;
            if (rt.fadeElapsed >= rt.fadeDuration) {
                // The incoming state keeps its clock as it becomes current, so its motion goes on
                // without a jump.
                rt.state = rt.next;
                rt.time = rt.nextTime;
                rt.entered = rt.nextEntered;
                rt.next = -1;
            }
            // The transition list is not consulted while a layer fades, nor in the frame in which
            // the fade ends.
            continue;
        }
        const float after = rt.time / cur.length();
        // The first transition that qualifies is taken, so list order is priority, and a layer
        // starts at most one per frame.
        for (const auto& t : def.transitions) {
            // A negative `from` matches every state. The next test then keeps such a transition
            // from restarting the state it leads to, unless it allows that.
            if (t.from >= 0 && t.from != rt.state) continue;
            if (t.from < 0 && t.to == rt.state && !t.canTransitionToSelf) continue;
            if (t.exitTime) {
                const float e = *t.exitTime;
                bool passed;
                // For a loop with exit time 0.75, moving from 0.7 to 0.8 lifts the floor from -1
                // to 0 and passes; the next chance comes at 1.75. In other cases the test stays
                // true once the time is reached, so the conditions may come true later.
                if (cur.loop && e < 1) {
                    // Looping states reach the exit time once per pass.
                    passed = std::floor(after - e) > std::floor(before - e) || (before == 0 && e == 0);
                } else {
                    passed = after >= e;
                }
                if (!passed) continue;
            }
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only by the transition that is taken. Parameters are shared, so
            // layers further down the list no longer see the flag.
            for (const auto& c : t.conditions)
                if (bound_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
                    values_[static_cast<size_t>(c.parameter)] = 0;
            StartTransition(rt, t.to, t.duration);
            break;
        }
    }
    ApplyPose();
    if (!pending_.empty()) {
        // Copy: a handler may change the controller and so the events' storage owner.
        auto keep = runtimeAnimatorController;
        std::vector<PendingEvent> events;
        // The list is moved out first: a handler that leads back into Evaluate would clear
        // pending_ during this loop.
        events.swap(pending_);
        for (const auto& p : events)
            Callables::SendRequired(gameObject(), p.event->functionName, p.event->argument,
                                    "animation event of clip \"" + p.clip->name + "\"");
    }
}

// Mixes all weighted motions of a blend state into one pose per slot, as a running average, so no
// motion needs a buffer of its own.
void Animator::SampleBlend(const AnimatorState& st, float time, std::vector<Vector3>& outV,
                           std::vector<Quaternion>& outQ, std::vector<unsigned>& stamps) {
    BlendWeights(st, blendWeights_);
    blendAcc_.resize(bindings_.size());
    float u = time / st.length();  // all motions in step, at the same fraction of a pass
    // A looping state at 1.25 passes samples at 0.25; one that does not loop holds its end pose.
    u = st.loop ? u - std::floor(u) : std::clamp(u, 0.0f, 1.0f);
    for (size_t m = 0; m < blendWeights_.size(); ++m) {
        const float w = blendWeights_[m];
        if (w <= 0) continue;
        const AnimationClip& clip = *st.blend->motions[m].clip;
        const float t = u * clip.length;
        const auto& idx = curveBindings_.at(&clip);
        for (size_t c = 0; c < clip.curves.size(); ++c) {
            const auto& curve = clip.curves[c];
            const size_t b = static_cast<size_t>(idx[c]);
            // The first motion to reach a slot in this layer resets its total, which still holds
            // the value of an earlier sampling.
            if (stamps[b] != stamp_) {
                stamps[b] = stamp_;
                blendAcc_[b] = 0;
            }
            // The share that keeps the average right at each step: weights 0.5, 0.3 and 0.2 are
            // mixed in with shares 1, 0.375 and 0.2.
            const float share = w / (blendAcc_[b] + w);
            if (curve.property == CurveProperty::LocalRotation) {
                const Quaternion q = curve.SampleRotation(t);
                outQ[b] = blendAcc_[b] > 0 ? math::Slerp(outQ[b], q, share) : q;
            } else {
                const Vector3 v = curve.SampleVector(t);
                outV[b] = blendAcc_[b] > 0 ? outV[b] + (v - outV[b]) * share : v;
            }
            blendAcc_[b] += w;
        }
    }
    // A transform that only some motions animate keeps its bind pose for the others' share.
    for (size_t b = 0; b < bindings_.size(); ++b) {
        // A total near 1 means that all the weighted motions animate this slot, so no bind pose is
        // mixed in.
        if (stamps[b] != stamp_ || blendAcc_[b] >= 0.9999f) continue;
        if (bindings_[b].property == CurveProperty::LocalRotation)
            outQ[b] = math::Slerp(bindings_[b].bindRotation, outQ[b], blendAcc_[b]);
        else
            outV[b] = bindings_[b].bindVector + (outV[b] - bindings_[b].bindVector) * blendAcc_[b];
    }
}

// Calls each active component that has the move hook, even after one has handled it, and reports
// whether at least one did.
bool Animator::SendAnimatorMove() {
    // Components added by a handler wait for the next pose, as if the list had been copied.
    const auto& components = gameObject().components();
    const size_t count = components.size();
    bool handled = false;
    // `count` leaves out components added by a handler, and the second bound covers a list that
    // has become shorter.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c == this || !c->HasFrameHook(kAnimatorMoveHook) || c->destroyPending() ||
            !c->isActiveAndEnabled())
            continue;
        if (c->OnAnimatorMove()) handled = true;
    }
    return handled;
}

// Builds the pose from the bind pose upwards, layer by layer, then works out the root motion and
// writes the slots that were animated.
void Animator::ApplyPose() {
    const size_t n = bindings_.size();
    // With nothing to animate the move hooks are still called; their answer does not matter, as
    // there is nothing to write.
    if (n == 0) {
        SendAnimatorMove();
        return;
    }
    for (size_t b = 0; b < n; ++b) {
        poseV_[b] = bindings_[b].bindVector;
        poseQ_[b] = bindings_[b].bindRotation;
        // Slots that no layer touches in this frame are not written, so other code may move those
        // transforms.
        touched_[b] = 0;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& def = bound_->layers[l];
        const LayerRuntime& rt = layers_[l];
        // The first layer counts in full whatever weight it declares; the others are laid over it
        // by theirs.
        const float w = l == 0 ? 1.0f : def.weight;
        if (w <= 0) continue;
        ++stamp_;
        auto sample = [&](int state, float time, std::vector<Vector3>& outV, std::vector<Quaternion>& outQ,
                          std::vector<unsigned>& stamps) {
            const AnimatorState& st = def.states[static_cast<size_t>(state)];
            if (st.blend) {
                SampleBlend(st, time, outV, outQ, stamps);
                return;
            }
            if (!st.clip) return;
            const float len = st.clip->length;
            float t = time;
            if (st.loop && len > 0) {
                t = std::fmod(time, len);
                // fmod keeps the sign of the time, which is negative when playing backwards past
                // the start: -0.5 s in a 2 s clip becomes 1.5 s.
                if (t < 0) t += len;
            } else {
                t = std::clamp(time, 0.0f, len);
            }
            const auto& idx = curveBindings_.at(st.clip.get());
            for (size_t c = 0; c < st.clip->curves.size(); ++c) {
                const auto& curve = st.clip->curves[c];
                const size_t b = static_cast<size_t>(idx[c]);
                if (curve.property == CurveProperty::LocalRotation)
                    outQ[b] = curve.SampleRotation(t);
                else
                    outV[b] = curve.SampleVector(t);
                stamps[b] = stamp_;
            }
        };
        // The two states of a fade use separate buffers and stamps, so a slot animated by one of
        // them is not mistaken for the other's.
        sample(rt.state, rt.time, layerA_, layerQA_, stampA_);
        float f = 0;
        if (rt.next >= 0) {
            sample(rt.next, rt.nextTime, layerB_, layerQB_, stampB_);
            f = rt.fadeDuration > 0 ? std::min(1.0f, rt.fadeElapsed / rt.fadeDuration) : 1.0f;
        }
        for (size_t b = 0; b < n; ++b) {
            const bool a = stampA_[b] == stamp_;
            const bool bb = rt.next >= 0 && stampB_[b] == stamp_;
            if (!a && !bb) continue;
            touched_[b] = 1;
            if (bindings_[b].property == CurveProperty::LocalRotation) {
                // If only one of the two states animates the slot, the pose from the layers below
                // stands in for the other, so the slot fades instead of jumping.
                const Quaternion qa = a ? layerQA_[b] : poseQ_[b];
                const Quaternion qb = bb ? layerQB_[b] : poseQ_[b];
                const Quaternion q = f > 0 ? math::Slerp(qa, qb, f) : qa;
                poseQ_[b] = w >= 1 ? q : math::Slerp(poseQ_[b], q, w);
            } else {
                const Vector3 va = a ? layerA_[b] : poseV_[b];
                const Vector3 vb = bb ? layerB_[b] : poseV_[b];
                const Vector3 v = va + (vb - va) * f;
                // Moves towards the layer's value by its weight: from 0 below and 8 in the layer,
                // a weight of 0.25 gives 2.
                poseV_[b] = poseV_[b] + (v - poseV_[b]) * w;
            }
        }
    }
    // Root motion: the object's own position/rotation curves. A component that handles
    // OnAnimatorMove takes the motion over and the transform is left alone.
    Vector3 rootPos = lastRootPosition_;
    // Starting from the last sample means that a root with only a position curve reports no turn,
    // and the other way round.
    Quaternion rootRot = lastRootRotation_;
    bool hasRoot = false;
    for (size_t b = 0; b < n; ++b) {
        if (!bindings_[b].isRoot || !touched_[b]) continue;
        hasRoot = true;
        if (bindings_[b].property == CurveProperty::LocalPosition)
            rootPos = poseV_[b];
        else
            rootRot = poseQ_[b];
    }
    // A difference needs two samples, so the first frame after binding or rebinding reports no
    // motion.
    if (hasRoot && haveRootSample_) {
        deltaPosition = rootPos - lastRootPosition_;
        // The turn that leads from the last rotation to this one when applied on its left: from 30
        // to 90 degrees about one axis it is 60.
        deltaRotation = rootRot * glm::inverse(lastRootRotation_);
    } else {
        deltaPosition = {0, 0, 0};
        deltaRotation = {1, 0, 0, 0};
    }
    lastRootPosition_ = rootPos;
    lastRootRotation_ = rootRot;
    haveRootSample_ = hasRoot;
    // Called once the deltas are set, so handlers can read them, and before the writes, because
    // the answer decides whether the root slots are written.
    const bool handled = SendAnimatorMove();

    for (size_t b = 0; b < n; ++b) {
        if (!touched_[b]) continue;
        const Binding& bind = bindings_[b];
        if (bind.isRoot && handled) continue;
        Transform* t = bind.target.get();
        // Tested again for each slot, since a transform may have been destroyed since binding.
        if (!t) continue;
        switch (bind.property) {
            case CurveProperty::LocalPosition:
                t->SetLocalPosition(poseV_[b]);
                break;
            case CurveProperty::LocalScale:
                t->SetLocalScale(poseV_[b]);
                break;
            case CurveProperty::LocalRotation:
                t->SetLocalRotation(poseQ_[b]);
                break;
        }
    }
}

}  // namespace engine::anim
