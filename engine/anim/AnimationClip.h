#pragma once
// A clip: keyframed local rotations, positions and scales of named transforms, plus
// animation events. Clips are read-only data shared by every animator that plays them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetReader.h"
#include "engine/core/Callables.h"
#include "engine/core/Math.h"

namespace engine::anim {

enum class CurveProperty { LocalPosition, LocalRotation, LocalScale };
enum class Interpolation { Linear, Step, Smooth };

struct Keyframe {
    float time = 0;
    Vector3 value{0, 0, 0};           // rotations are authored as Euler degrees
    Quaternion rotation{1, 0, 0, 0};  // filled for rotation curves
};

struct AnimationCurve {
    std::string path;  // transform path below the animator's object; "" is the object itself
    CurveProperty property = CurveProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time, at least one

    Vector3 SampleVector(float time) const;
    Quaternion SampleRotation(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    CallArg argument;  // none, int, float or string
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time
    std::string sourceFile;

    // Reads a clip document. Throws asset::AssetError naming the file and the field.
    static std::shared_ptr<const AnimationClip> Read(const asset::Node& root);
    // Loads (and caches) a clip file; relative paths are taken from the assets folder.
    static std::shared_ptr<const AnimationClip> Load(const std::filesystem::path& file);
};

}  // namespace engine::anim
