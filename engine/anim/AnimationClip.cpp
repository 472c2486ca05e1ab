#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/anim/JsonFields.h"
#include "engine/platform/Paths.h"

namespace engine::anim {

namespace {

// Index of the last key at or before `time` (keys are sorted, at least one).
size_t KeyBefore(const std::vector<Keyframe>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys.begin()) return 0;
    return static_cast<size_t>(it - keys.begin()) - 1;
}

float Blend(Interpolation mode, float u) {
    switch (mode) {
        case Interpolation::Step:
            return 0;
        case Interpolation::Smooth:
            return u * u * (3 - 2 * u);
        case Interpolation::Linear:
            break;
    }
    return u;
}

}  // namespace

Vector3 AnimationCurve::SampleVector(float time) const {
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float u = Blend(interpolation, (time - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * u;
}

Quaternion AnimationCurve::SampleRotation(float time) const {
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].rotation;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float u = Blend(interpolation, (time - a.time) / (b.time - a.time));
    return math::Slerp(a.rotation, b.rotation, u);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                             const std::string& file) {
    using namespace json;
    if (!j.is_object()) throw AnimAssetError(file, "(file)", "expected a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->sourceFile = file;
    clip->name = String(j, "name", file, "");
    if (clip->name.empty()) throw AnimAssetError(file, "name", "expected a non-empty clip name");
    clip->length = NonNegative(j, "length", 0, true, file, "");

    const auto& curves = Array(j, "curves", false, file, "");
    for (size_t c = 0; c < curves.size(); ++c) {
        const std::string where = Index("", "curves", c);
        AnimationCurve curve;
        curve.path = StringOr(curves[c], "path", "", file, where);
        const std::string prop = String(curves[c], "property", file, where);
        if (prop == "localPosition")
            curve.property = CurveProperty::LocalPosition;
        else if (prop == "localRotation")
            curve.property = CurveProperty::LocalRotation;
        else if (prop == "localScale")
            curve.property = CurveProperty::LocalScale;
        else
            throw AnimAssetError(
                file, where + "property",
                "expected \"localPosition\", \"localRotation\" or \"localScale\", got \"" + prop + "\"");
        const std::string interp = StringOr(curves[c], "interpolation", "linear", file, where);
        if (interp == "linear")
            curve.interpolation = Interpolation::Linear;
        else if (interp == "step")
            curve.interpolation = Interpolation::Step;
        else if (interp == "smooth")
            curve.interpolation = Interpolation::Smooth;
        else
            throw AnimAssetError(file, where + "interpolation",
                                 "expected \"linear\", \"step\" or \"smooth\", got \"" + interp + "\"");
        const auto& keys = Array(curves[c], "keys", true, file, where);
        if (keys.empty()) throw AnimAssetError(file, where + "keys", "expected at least one key");
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string kw = Index(where, "keys", k);
            Keyframe key;
            key.time = NonNegative(keys[k], "time", 0, true, file, kw);
            if (key.time > clip->length)
                throw AnimAssetError(
                    file, kw + "time",
                    "expected a time within the clip's length " + std::to_string(clip->length));
            if (!curve.keys.empty() && key.time <= curve.keys.back().time)
                throw AnimAssetError(file, kw + "time", "expected times in increasing order");
            key.value = Vec3(Field(keys[k], "value", file, kw), file, kw + "value");
            key.rotation = math::Euler(key.value);
            curve.keys.push_back(key);
        }
        clip->curves.push_back(std::move(curve));
    }

    const auto& events = Array(j, "events", false, file, "");
    for (size_t e = 0; e < events.size(); ++e) {
        const std::string where = Index("", "events", e);
        AnimationEvent ev;
        ev.time = NonNegative(events[e], "time", 0, true, file, where);
        if (ev.time > clip->length)
            throw AnimAssetError(file, where + "time",
                                 "expected a time within the clip's length " + std::to_string(clip->length));
        ev.functionName = String(events[e], "function", file, where);
        if (ev.functionName.empty())
            throw AnimAssetError(file, where + "function", "expected an operation name");
        int kinds = 0;
        if (events[e].contains("int")) {
            const auto& v = events[e].at("int");
            if (!v.is_number_integer()) throw AnimAssetError(file, where + "int", "expected a whole number");
            ev.argument = CallArg::Int(v.get<int>());
            ++kinds;
        }
        if (events[e].contains("float")) {
            ev.argument = CallArg::Float(Number(events[e], "float", file, where));
            ++kinds;
        }
        if (events[e].contains("string")) {
            ev.argument = CallArg::String(String(events[e], "string", file, where));
            ++kinds;
        }
        if (kinds > 1)
            throw AnimAssetError(file, where + "int",
                                 "expected at most one of \"int\", \"float\", \"string\"");
        clip->events.push_back(std::move(ev));
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
    const std::filesystem::path full = file.is_absolute() ? file : platform::AssetsDir() / file;
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    const std::string key = full.lexically_normal().string();
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto clip = FromJson(json::ReadFile(full), key);
    std::lock_guard lock(mutex);
    cache[key] = clip;
    return clip;
}

}  // namespace engine::anim
