#pragma once
// The clock of the current world. Scaled time stops at time scale 0; real time does not.
namespace engine {

class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static double time();          // scaled seconds since the world started
    static float deltaTime();      // scaled frame time; the fixed step inside FixedUpdate
    static double unscaledTime();  // real seconds since the world started
    static float unscaledDeltaTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double fixedTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static long frameCount();
};

}  // namespace engine
