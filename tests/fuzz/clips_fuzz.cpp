// Animation clips (assets/anim/**/*.clip.json), read and then sampled as an animator would.
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// One NaN or infinite component is enough to fail the vector.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Tests for finite components and not for unit length, so an unnormalized quaternion passes.
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::anim::CurveProperty;
    using engine::asset::AssetError;
    fuzz::Expect<AssetError>(
        [&] {
            const auto clip = engine::anim::AnimationClip::Read(
                engine::asset::Node::Parse(fuzz::Text(data, size), "fuzz.clip.json"));
            fuzz::Require(std::isfinite(clip->length) && clip->length >= 0,
                          "a clip length that is not a time");
            // A clip that loads must animate: every sample is a finite pose.
            for (const auto& curve : clip->curves) {
                // Stands before the sampling so that an empty curve is reported as such, and not
                // as whatever a sampler makes of it.
                fuzz::Require(!curve.keys.empty(), "a curve without keys");
                // The times reach past both ends: a clip of length 2 is sampled at -1, 0, 0.74, 2
                // and 3. A length of 0 is allowed and gives -1, 0, 0, 0 and 1.
                for (float t : {-1.0f, 0.0f, clip->length * 0.37f, clip->length, clip->length + 1}) {
                    if (curve.property == CurveProperty::LocalRotation)
                        fuzz::Require(Finite(curve.SampleRotation(t)), "a rotation sample is not finite");
                    else
                        fuzz::Require(Finite(curve.SampleVector(t)), "a sample is not finite");
                }
            }
            // Events with equal times are allowed. Starting at 1 keeps i - 1 valid and skips lists
            // of fewer than two events.
            for (size_t i = 1; i < clip->events.size(); ++i)
                fuzz::Require(clip->events[i - 1].time <= clip->events[i].time, "events out of order");
        },
        [](const std::exception& e) {
            const auto& error = static_cast<const AssetError&>(e);
            fuzz::Require(error.file() == "fuzz.clip.json" && fuzz::StartsWith(e.what(), error.file()),
                          std::string("error does not name the file: ") + e.what());
        });
    return 0;
}
