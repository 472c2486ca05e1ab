#pragma once
// An engine layer that takes part in the frame (physics, animation, rendering, ...).
// A world creates each system on first use: world.GetSystem<PhysicsWorld>().
#include "engine/core/FrameProfile.h"

namespace engine {

class GameObject;

class System {
public:
    virtual ~System() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    // Where the profile counts this system's time.
    virtual ProfileGroup profileGroup() const { return ProfileGroup::Other; }
    // After every FixedUpdate of a physics step: simulate and deliver reports.
    virtual void FixedStep(float /*dt*/) {}
    // Once a frame, before Update.
    virtual void Input() {}
    // After Update and the routines: animation, tweens.
    virtual void Animate(float /*dt*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // End of the frame, after destruction and scene loading.
    virtual void EndOfFrame() {}
    // A scene has been built (the new scene's objects exist and are awake).
    virtual void SceneLoaded(int /*buildIndex*/) {}
    // The world was suspended or goes on again (World::SetSuspended).
    virtual void Suspended(bool /*on*/) {}
};

}  // namespace engine
