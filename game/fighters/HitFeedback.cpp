#include "game/fighters/HitFeedback.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HitStop.h"
#include "game/shared/SoundManager.h"

namespace {

float HealthOf(const Controller& c) {
    return c.healthSystem ? c.healthSystem->currentHealth : 0;
}

bool PlaysFlyingKick(const Controller& c) {
    if (!c.myAnimator) return false;
    for (int layer = 0; layer < c.myAnimator->layerCount(); ++layer)
        if (c.myAnimator->GetCurrentAnimatorStateInfo(layer).IsName("FlyingKick")) return true;
    return false;
}

}  // namespace

HitFeedback::Before HitFeedback::Observe(const Controller& victim) {
    return Before{victim.isHealthNuetralized(), HealthOf(victim)};
}

bool HitFeedback::IsHeavy(const Controller& attacker, const Controller& victim, Before before, bool weapon) {
    const bool knockedOut = !before.neutral && victim.isHealthNuetralized();
    return weapon || knockedOut || PlaysFlyingKick(attacker);
}

void HitFeedback::BlowLanded(Controller& attacker, Controller& victim, Before before, engine::Vector3 at,
                             int damage, bool weapon) {
    // A blow the victim ignored (carrying, knocked down, rolled back) shows nothing.
    if (victim.healthSystem && HealthOf(victim) >= before.health && damage > 0) return;
    const bool heavy = IsHeavy(attacker, victim, before, weapon);

    // Recoil: every limb is thrown back from the blow; the joints pull the pose together again.
    engine::Vector3 away = victim.transform().position() - attacker.transform().position();
    away.y = 0;
    away = engine::math::Normalized(away) + engine::Vector3(0, 0.35f, 0);
    float recoil = heavy ? kHeavyLimbRecoil : kLimbRecoil;
    if (auto* ragdoll = victim.GetComponent<ActiveRagdoll>()) {
        // The body's own wobble kicks the trunk and softens the drives; the limbs only add a flinch.
        ragdoll->Wobble(attacker.transform().position(), heavy ? 1.0f : 0.45f);
        recoil *= 0.35f;
    }
    for (const auto& joint : victim.ragdollParts)
        if (joint)
            if (auto* limb = joint->GetComponent<engine::Rigidbody>(); limb && !limb->isKinematic())
                limb->AddForce(away * recoil, engine::ForceMode::VelocityChange);

    if (engine::Prefabs::Exists(kHitSparkPath))
        engine::World::Current().Instantiate(kHitSparkPath, at, engine::math::LookRotation(away));
    // The victim's "GotHit" clip sounds the blow; a fighter without one gets the sound here.
    const bool clipSounds = victim.myAnimator && victim.myAnimator->HasParameter("GotHit");
    if (!clipSounds && SoundManager::instance)
        SoundManager::instance->PlayGetHitSound(victim.controllerAudio.get());

    if (!heavy) return;
    HitStop::Freeze(attacker.myAnimator.get(), kHeavyFreezeFrames);
    HitStop::Freeze(victim.myAnimator.get(), kHeavyFreezeFrames);
    if (attacker.myPlayerType == PlayerType::Player || victim.myPlayerType == PlayerType::Player)
        CameraRequests::RequestKick(kKickDuration, kKickAmount);
}
