#pragma once
// Plays an AnimatorController on its object: per-layer state machines driven by trigger,
// bool, float and int parameters, clips posing the named transforms below the object,
// animation events sent by name to the object's components, and the root-motion hook.
// The AnimationSystem evaluates every enabled animator once a frame (headless too).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace engine::anim {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 at the end of the first pass; keeps growing afterwards
    float length = 0;          // seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;

    bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1;
    const std::string& name() const { return clip->name; }
};

// A parameter named once and found by its place in the controller from then on, for questions
// asked every step. Looked up again whenever the animator it is asked of binds a controller.
class AnimatorParameterId {
public:
    explicit AnimatorParameterId(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    friend class Animator;
    std::string name_;
    mutable uint64_t binding_ = 0;  // the binding the index was found in; 0: none yet
    mutable int index_ = -1;
};

class Animator : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Animation; }
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1;
    // When false (the default) re-enabling the animator starts it again from its default states.
    bool keepAnimatorStateOnDisable = false;

    // Replaces the controller and binds its clips to this object's transforms.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    bool GetBool(const AnimatorParameterId& id) const;
    bool HasParameter(const AnimatorParameterId& id) const;

    // Switches at once to the named state (layer -1: the first layer that has it).
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    // Cross-fades to the named state over `duration` seconds.
    void CrossFade(const std::string& stateName, float duration, int layer = -1);

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    // During a cross-fade the current state is the one being left; the next is the target.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    // Back to the bind pose, default parameter values and default states.
    void Rebind();

    // Root motion of the last update, for OnAnimatorMove handlers.
    Vector3 deltaPosition{0, 0, 0};
    Quaternion deltaRotation{1, 0, 0, 0};

    // One animation update; called by the AnimationSystem.
    void Evaluate(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct LayerRuntime {
        int state = -1;
        float time = 0;       // clip seconds played in the state
        bool entered = true;  // events at the state's start still due
        int next = -1;
        float nextTime = 0;
        bool nextEntered = true;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    struct Binding {
        Ref<Transform> target;
        CurveProperty property;
        Vector3 bindVector{0, 0, 0};
        Quaternion bindRotation{1, 0, 0, 0};
        bool isRoot = false;
    };
    struct PendingEvent {
        const AnimationEvent* event;
        const AnimationClip* clip;  // names the event in messages
    };

    void Bind();
    void ResetStates();
    int Param(const std::string& name, ParameterType expected, const char* op) const;
    int Checked(int index, const std::string& name, ParameterType expected, const char* op) const;
    int Find(const AnimatorParameterId& id) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Advance(const AnimatorLayer& layer, int state, float& time, bool& entered, float dt);
    void CollectEvents(const AnimatorState& st, float from, float to, bool inclusiveStart);
    void StartTransition(LayerRuntime& rt, int to, float duration);
    void ApplyPose();
    // OnAnimatorMove to the object's other enabled components that have it; true if one took
    // the root motion over.
    bool SendAnimatorMove();
    // Weights of a blend state's motions for the current parameters (summing to 1, motions
    // sharing a clip merged into the first), and the weighted length of one pass.
    float BlendWeights(const AnimatorState& st, std::vector<float>& weights) const;
    void SampleBlend(const AnimatorState& st, float time, std::vector<Vector3>& outV,
                     std::vector<Quaternion>& outQ, std::vector<unsigned>& stamps);
    AnimatorStateInfo Info(int layer, int state, float time) const;

    std::vector<float> values_;
    std::vector<LayerRuntime> layers_;
    std::vector<Binding> bindings_;
    std::unordered_map<const AnimationClip*, std::vector<int>> curveBindings_;
    std::vector<PendingEvent> pending_;
    std::set<std::string> warned_;
    const AnimatorController* bound_ = nullptr;
    uint64_t binding_ = 0;  // unique to each binding of a controller (by any animator)
    bool registered_ = false;
    bool everEnabled_ = false;
    Vector3 lastRootPosition_{0, 0, 0};
    Quaternion lastRootRotation_{1, 0, 0, 0};
    bool haveRootSample_ = false;
    // Scratch for pose blending.
    std::vector<Vector3> poseV_, layerA_, layerB_;
    std::vector<Quaternion> poseQ_, layerQA_, layerQB_;
    std::vector<unsigned> stampA_, stampB_;
    std::vector<unsigned char> touched_;
    std::vector<float> blendWeights_, blendAcc_;
    unsigned stamp_ = 0;
};

}  // namespace engine::anim
