#pragma once
// A state machine asset: parameters, layers of states that play clips, and the transitions
// between them. Read-only once loaded and shared by every animator that uses it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

enum class ParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;  // bools and triggers as 0/1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index on the layer; -1 is "any state"
    int to = -1;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;     // normalised time of the source state
    float duration = 0;                // cross-fade, in seconds
    bool canTransitionToSelf = false;  // for transitions from any state
};

// One clip of a blend state, placed at a point of the two parameters' plane.
struct BlendMotion {
    std::shared_ptr<const AnimationClip> clip;
    float x = 0;
    float y = 0;
};

// A state that mixes its motions by two float parameters (locomotion: idle in the middle,
// running all round). Motions weigh by inverse square distance to the parameters' point;
// all of them play in step, at the speed of their weighted length.
struct BlendTree {
    int parameterX = -1;  // indices into the controller's parameters
    int parameterY = -1;
    std::vector<BlendMotion> motions;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state then lasts one second
    std::optional<BlendTree> blend;             // instead of `clip`
    float speed = 1;
    bool loop = false;

    // Seconds of one pass; a blend state counts in its first motion's length.
    float length() const {
        if (blend)
            return blend->motions.front().clip->length > 0 ? blend->motions.front().clip->length : 1.0f;
        return clip && clip->length > 0 ? clip->length : 1.0f;
    }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // from-any transitions first, then in file order

    int FindState(const std::string& stateName) const;
};

class AnimatorController {
public:
    std::string name;
    std::string sourceFile;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    // Every distinct clip of the controller, in order of first use (layer by layer).
    std::vector<std::shared_ptr<const AnimationClip>> animationClips;

    int FindParameter(const std::string& parameterName) const;

    // Reads a controller document; clip files are resolved against `baseDir`. Throws
    // asset::AssetError naming the file and the field.
    static std::shared_ptr<const AnimatorController> Read(const asset::Node& root,
                                                          const std::filesystem::path& baseDir);
    // Loads (and caches) a controller file; relative paths are taken from the assets folder.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);
};

}  // namespace engine::anim
