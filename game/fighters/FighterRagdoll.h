#pragma once
// Limp and standing for an active-ragdoll fighter. Going limp slackens every limb's drive and
// frees the body's tilt, so the fighter falls over and flops; standing up restores the drives,
// sets the body upright on its heading and locks the tilt again. Kept on the fighter's own
// object; the player's and the bots' knock-downs and revivals share it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Joint.h"

class Controller;

class FighterRagdoll : public engine::Behaviour {
public:
    // Fraction of each limb drive's spring that stays while limp: enough that the limbs
    // stay attached in a heap, too little to hold a pose.
    float limpSpring = 0.04f;
    // Angular impulse that tips the body over backwards as it goes limp.
    float fallTorque = 2.5f;

    static void GoLimp(Controller& fighter);
    static void StandUp(Controller& fighter);
    bool isLimp() const { return limp_; }

private:
    static FighterRagdoll& Of(Controller& fighter);
    std::vector<engine::JointDrive> drives_;
    engine::JointDrive turnDrive_;
    bool limp_ = false;
};
