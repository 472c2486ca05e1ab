/*
 * Collects the time each group used in a frame and folds it into run totals, a smoothed view and a
 * short list of slow frames. BeginFrame clears the working frame, timed scopes add to its groups,
 * and EndFrame closes it, so the calls must come in that order. The two text methods read only
 * what EndFrame has stored, so a frame still in progress does not show in them.
 */
#include "engine/core/FrameProfile.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* ProfileGroupName(ProfileGroup g) {
    switch (g) {
        case ProfileGroup::Physics:
            return "physics";
        case ProfileGroup::Animation:
            return "animation";
        case ProfileGroup::Rig:
            return "rig";
        case ProfileGroup::Navigation:
            return "navigation";
        case ProfileGroup::Decisions:
            return "decisions";
        case ProfileGroup::Interface:
            return "interface";
        case ProfileGroup::Sound:
            return "sound";
        case ProfileGroup::Rendering:
            return "rendering";
        case ProfileGroup::Services:
            return "services";
        case ProfileGroup::Other:
            return "other";
        // Count is a bound and not a group, so it falls out to the "?" that also covers values
        // outside the enum.
        case ProfileGroup::Count:
            break;
    }
    return "?";
}

// The working frame and its start time are left alone, so a reset in mid-frame still lets that
// frame end and count as the first of the new run.
void FrameProfile::Reset() {
    totals_ = {};
    recent_ = {};
    recentFrame_ = 0;
    total_ = 0;
    frames_ = 0;
    slowest_.clear();
    last_ = Frame{};
}

void FrameProfile::BeginFrame(int64_t number, double gameTime) {
    current_ = Frame{};
    current_.number = number;
    current_.gameTime = gameTime;
    frameStart_ = Clock::now();
}

void FrameProfile::EndFrame() {
    current_.seconds = Seconds(Clock::now() - frameStart_);
    double attributed = 0;
    // Other is left out of the sum because it receives the remainder: a 10 ms frame with 6 ms in
    // Physics and 1 ms already in Other gains 3 ms there. Nested scopes can count the same time
    // twice and push the sum past the frame time; the clamp at zero then keeps Other from
    // shrinking.
    for (size_t i = 0; i < kGroups; ++i)
        if (i != static_cast<size_t>(ProfileGroup::Other)) attributed += current_.groups[i];
    // Whatever no group claimed is the loop's own work.
    current_.groups[static_cast<size_t>(ProfileGroup::Other)] += std::max(
        0.0, current_.seconds - attributed - current_.groups[static_cast<size_t>(ProfileGroup::Other)]);
    for (size_t i = 0; i < kGroups; ++i) {
        totals_[i] += current_.groups[i];
        // The average starts from zero after a reset and climbs: a steady 10 ms reads 0.5 ms after
        // one frame and 0.975 ms after two.
        recent_[i] += (current_.groups[i] - recent_[i]) * 0.05;  // about the last 20 frames
    }
    recentFrame_ += (current_.seconds - recentFrame_) * 0.05;
    total_ += current_.seconds;
    ++frames_;
    last_ = current_;
    // The size test comes first, so back() is not reached on an empty list.
    if (slowest_.size() < kSlowest || current_.seconds > slowest_.back().seconds) {
        // The list is kept in descending order, and a tie goes behind the equal frames already
        // there. With 9, 7, 5, 4, 3 stored, a 6 goes in third and the 3 drops off.
        auto at = std::upper_bound(slowest_.begin(), slowest_.end(), current_.seconds,
                                   [](double s, const Frame& f) { return s > f.seconds; });
        slowest_.insert(at, current_);
        if (slowest_.size() > kSlowest) slowest_.pop_back();
    }
}

std::string FrameProfile::Report() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "profile: %lld frames, %.3f s wall, %.3f ms a frame\n",
                  static_cast<long long>(frames_), total_,
                  frames_ ? total_ * 1000 / static_cast<double>(frames_) : 0.0);
    out += line;
    for (size_t i = 0; i < kGroups; ++i) {
        const double share = total_ > 0 ? totals_[i] / total_ * 100 : 0;
        std::snprintf(line, sizeof line, "  %-11s %6.1f%%  %9.3f ms\n",
                      ProfileGroupName(static_cast<ProfileGroup>(i)), share, totals_[i] * 1000);
        out += line;
    }
    out += "slowest frames:\n";
    for (const Frame& f : slowest_) {
        // On a tie the lower group index wins, so a frame with no time in any group names the
        // first one.
        size_t top = 0;
        for (size_t i = 1; i < kGroups; ++i)
            if (f.groups[i] > f.groups[top]) top = i;
        std::snprintf(line, sizeof line, "  frame %lld at %.2f s: %.3f ms (most in %s, %.3f ms)\n",
                      static_cast<long long>(f.number), f.gameTime, f.seconds * 1000,
                      ProfileGroupName(static_cast<ProfileGroup>(top)), f.groups[top] * 1000);
        out += line;
    }
    return out;
}

std::string FrameProfile::OverlayText() const {
    std::string out;
    char line[96];
    std::snprintf(line, sizeof line, "frame %.2f ms\n", recentFrame_ * 1000);
    out += line;
    for (size_t i = 0; i < kGroups; ++i) {
        std::snprintf(line, sizeof line, "%-10s %5.2f ms\n", ProfileGroupName(static_cast<ProfileGroup>(i)),
                      recent_[i] * 1000);
        out += line;
    }
    return out;
}

}  // namespace engine
