#include "game/fighters/AttackHandler.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HitFeedback.h"
#include "game/fighters/WeaponHandler.h"
#include "game/shared/SoundManager.h"

void AttackHandler::OnTriggerEnter(engine::Collider& other) {
    // Blows land on bodies: another fighter's reach or sense volumes are not its body.
    if (other.isTrigger()) return;
    engine::GameObject& struck = other.gameObject();
    if (!interactableTags || !interactableTags->HasTag(struck.tag()) || !controller) return;
    Controller& attacker = *controller;
    // The volume sits inside its owner's own capsule at times: a fighter never strikes itself.
    if (&struck == &attacker.gameObject()) return;
    const engine::Vector3 at = transform().position();
    if (!attacker.isMeleeWeaponEquipped) {
        // Bare hands: damage - 3 up to damage + 2.
        if (auto* victim = struck.GetComponent<Controller>()) {
            const int blow = engine::Random::Range(damage - 3, damage + 3);
            const HitFeedback::Before before = HitFeedback::Observe(*victim);
            victim->GetHurt(blow);
            HitFeedback::BlowLanded(attacker, *victim, before, at, blow, false);
        }
        if (attacker.NormalAttackCollider) attacker.NormalAttackCollider->SetEnabled(false);
    } else if (auto* victim = struck.GetComponent<Controller>()) {
        const int blow = attacker.weaponHandler ? attacker.weaponHandler->weaponDamage : damage;
        const HitFeedback::Before before = HitFeedback::Observe(*victim);
        victim->GetHurt(blow);
        victim->ForcedBack(at);
        HitFeedback::BlowLanded(attacker, *victim, before, at, blow, true);
        if (attacker.MeleeWeaponCollider) attacker.MeleeWeaponCollider->SetEnabled(false);
    } else {
        // A loose object of a struck tag is drawn towards the weapon; the volume stays open.
        if (auto* body = struck.GetComponent<engine::Rigidbody>()) {
            const engine::Vector3 towards = engine::math::Normalized(at - struck.transform().position());
            body->AddForce(towards, engine::ForceMode::Impulse);
        }
        if (SoundManager::instance) SoundManager::instance->PlayRollBackHit(attacker.controllerAudio.get());
    }
    attacker.PlayTauntSound();
}
