/*
 * Loads keyframed clips from asset files, checks them while reading and samples their curves at a
 * given time. Load keeps one shared clip per file path and calls Read for a path it has not cached
 * yet. The samplers make no checks of their own: they rely on Read having given each curve at
 * least one key and strictly rising key times. A finished clip is handed out as const, so the
 * mutex has only the cache to guard.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/asset/AssetReader.h"
#include "engine/platform/Paths.h"

namespace engine::anim {

namespace {

// Index of the last key at or before `time` (keys are sorted, at least one).
size_t KeyBefore(const std::vector<Keyframe>& keys, float time) {
    // Finds the first key later than `time` and steps back one. With keys at 0, 0.5 and 1, a time
    // of 0.7 or of exactly 0.5 gives index 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // Before the first key there is nothing to step back to, and the unsigned subtraction would
    // wrap.
    if (it == keys.begin()) return 0;
    return static_cast<size_t>(it - keys.begin()) - 1;
}

// Shapes the fraction between two keys. Step stays at 0, which holds the earlier key until the
// next is reached; Smooth starts and ends with no slope, turning 0.25 into about 0.156.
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

// Stream output keeps messages short: "1.5 s", where std::to_string would give "1.500000".
std::string Seconds(float s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

}  // namespace

// Holds the first value before the first key and the last value after the last one. Looping is the
// caller's work: the time is not wrapped here.
Vector3 AnimationCurve::SampleVector(float time) const {
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    // The divisor is above zero because Read refuses keys that do not rise in time. Between keys
    // at 1 s and 3 s, a time of 1.5 s gives 0.25 before shaping.
    const float u = Blend(interpolation, (time - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * u;
}

// Follows SampleVector, but turns between the stored quaternions and does not blend the authored
// Euler angles.
Quaternion AnimationCurve::SampleRotation(float time) const {
    const size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].rotation;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    const float u = Blend(interpolation, (time - a.time) / (b.time - a.time));
    return math::Slerp(a.rotation, b.rotation, u);
}

// Length is read before curves and events because each of their times is checked against it. A
// clip is returned only once the whole document has passed.
std::shared_ptr<const AnimationClip> AnimationClip::Read(const asset::Node& j) {
    j.Only({"name", "length", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->sourceFile = j.file();
    clip->name = j.String("name");
    if (clip->name.empty()) j["name"].Fail("a non-empty clip name");
    if (!j.Has("length")) j.FailField("length", "a number of at least 0");
    clip->length = j["length"].Float();
    // Zero is allowed. The only time that then fits is 0, so each curve can hold just one key.
    if (clip->length < 0) j["length"].Fail("a number of at least 0");
    // A key or event time within the clip.
    auto timeOf = [&](const asset::Node& n) {
        if (!n.Has("time"))
            n.FailField("time", "a number from 0 to the clip's length " + Seconds(clip->length));
        const asset::Node t = n["time"];
        const float v = t.Float();
        if (v < 0 || v > clip->length)
            t.Fail("a number from 0 to the clip's length " + Seconds(clip->length));
        return v;
    };

    // A clip without curves moves nothing: the fighter would stand frozen in its rest pose.
    if (!j.Has("curves")) j.FailField("curves", "a list of at least one curve");
    const asset::Node curves = j["curves"];
    if (curves.size() == 0) curves.Fail("a list of at least one curve");
    for (const asset::Node& c : curves.Items()) {
        c.Only({"path", "property", "interpolation", "keys"});
        AnimationCurve curve;
        curve.path = c.String("path", "");
        curve.property = c.Enum<CurveProperty>("property", {{"localPosition", CurveProperty::LocalPosition},
                                                            {"localRotation", CurveProperty::LocalRotation},
                                                            {"localScale", CurveProperty::LocalScale}});
        curve.interpolation = c.Enum<Interpolation>("interpolation",
                                                    {{"linear", Interpolation::Linear},
                                                     {"step", Interpolation::Step},
                                                     {"smooth", Interpolation::Smooth}},
                                                    Interpolation::Linear);
        const asset::Node keys = c["keys"];
        if (keys.size() == 0) keys.Fail("at least one key");
        for (const asset::Node& k : keys.Items()) {
            k.Only({"time", "value"});
            Keyframe key;
            key.time = timeOf(k);
            // Equal times are refused too: two keys at 0.5 s would make the samplers divide by
            // zero.
            if (!curve.keys.empty() && key.time <= curve.keys.back().time)
                k["time"].Fail("a time after the previous key's " + Seconds(curve.keys.back().time));
            key.value = k.Vec3("value");
            // Converted once here, so sampling needs no Euler conversion each frame.
            key.rotation = math::Euler(key.value);
            curve.keys.push_back(key);
        }
        clip->curves.push_back(std::move(curve));
    }

    if (auto events = j.Find("events")) {
        for (const asset::Node& e : events->Items()) {
            e.Only({"time", "function", "int", "float", "string"});
            AnimationEvent ev;
            ev.time = timeOf(e);
            ev.functionName = e.String("function");
            if (ev.functionName.empty()) e["function"].Fail("an operation name");
            // Each Has counts as 0 or 1, so the sum is the number of arguments given. With none,
            // the argument keeps its default.
            if (e.Has("int") + e.Has("float") + e.Has("string") > 1)
                e.Fail("at most one of \"int\", \"float\", \"string\"");
            if (e.Has("int"))
                ev.argument = CallArg::Int(e.Int("int"));
            else if (e.Has("float"))
                ev.argument = CallArg::Float(e.Float("float"));
            else if (e.Has("string"))
                ev.argument = CallArg::String(e.String("string"));
            clip->events.push_back(std::move(ev));
        }
    }
    // Stable, so events at the same time stay in the order the file lists them.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
    const std::filesystem::path full = file.is_absolute() ? file : platform::AssetsDir() / file;
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    // Normalised, so "clips/../clips/run.json" and "clips/run.json" share one entry.
    const std::string key = full.lexically_normal().string();
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // Read without the lock, so a slow file does not hold up other lookups. Two threads may both
    // read the same file; each gets a complete clip and the later store stays cached. If reading
    // throws, nothing is cached.
    auto clip = Read(asset::Node::Load(key));
    std::lock_guard lock(mutex);
    cache[key] = clip;
    return clip;
}

}  // namespace engine::anim
