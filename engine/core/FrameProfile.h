#pragma once
// Where a world's wall time goes: the share per system over a run and the slowest frames.
// Off by default; when off the frame loop pays one branch per hook. On, each system phase and
// each component hook is timed with the steady clock (two reads), so a profiled run costs a
// few percent more than a plain one.
//
//   world.profile().SetEnabled(true);
//   ... frames ...
//   std::cout << world.profile().Report();
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a piece of frame work belongs to. Systems and components name theirs; game components
// default to Decisions.
enum class ProfileGroup : uint8_t {
    Physics = 0,
    Animation,
    Rig,
    Navigation,
    Decisions,
    Interface,
    Sound,
    Rendering,
    Services,
    Other,  // the world's own bookkeeping: starts, routines, destruction, scene loads
    Count
};

const char* ProfileGroupName(ProfileGroup g);

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kGroups = static_cast<size_t>(ProfileGroup::Count);
    static constexpr size_t kSlowest = 5;

    struct Frame {
        int64_t number = 0;
        double gameTime = 0;
        double seconds = 0;  // wall time of the whole frame
        std::array<double, kGroups> groups{};
    };

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    void Reset();

    // Called by the world's frame loop.
    void BeginFrame(int64_t number, double gameTime);
    void Add(ProfileGroup g, Clock::duration d) { current_.groups[static_cast<size_t>(g)] += Seconds(d); }
    void EndFrame();

    // Totals since the last reset, in seconds.
    double total() const { return total_; }
    double group(ProfileGroup g) const { return totals_[static_cast<size_t>(g)]; }
    int64_t frames() const { return frames_; }
    // The last finished frame, and a smoothed view of the last second or so, for the overlay.
    const Frame& last() const { return last_; }
    const std::array<double, kGroups>& recent() const { return recent_; }
    double recentFrame() const { return recentFrame_; }
    // Slowest frames so far, slowest first.
    const std::vector<Frame>& slowest() const { return slowest_; }

    // The run's summary: share per group and the slowest frames.
    std::string Report() const;
    // A few lines for the live overlay.
    std::string OverlayText() const;

private:
    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    bool enabled_ = false;
    Clock::time_point frameStart_{};
    Frame current_;
    Frame last_;
    std::array<double, kGroups> totals_{};
    std::array<double, kGroups> recent_{};
    double recentFrame_ = 0;
    double total_ = 0;
    int64_t frames_ = 0;
    std::vector<Frame> slowest_;
};

// Times one scope into a group while the profile is on.
class ProfileScope {
public:
    ProfileScope(FrameProfile& p, ProfileGroup g) : p_(p.enabled() ? &p : nullptr), g_(g) {
        if (p_) start_ = FrameProfile::Clock::now();
    }
    ~ProfileScope() {
        if (p_) p_->Add(g_, FrameProfile::Clock::now() - start_);
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    FrameProfile* p_;
    ProfileGroup g_;
    FrameProfile::Clock::time_point start_{};
};

}  // namespace engine
