// What happens to the player's fighter: blows, the dizzy spell, knock-down and revival, being
// held by a bot, the traps' launches and roll-backs, the landing that kills, death, the shark.
#include <algorithm>

#include "engine/core/Callables.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/fighters/CameraRequests.h"
#include "game/fighters/FighterEvents.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"
#include "game/shared/Constant.h"
#include "game/shared/SoundManager.h"

ENGINE_CALLABLE(PlayerController, UnGrabBeforeHealthRevival);
ENGINE_CALLABLE(PlayerController, NeckActiveAfterDelay);
ENGINE_CALLABLE(PlayerController, CameraShakeDelay);

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- blows

void PlayerController::GetHurt(int damage) {
    // Knocked down, carrying or rolled back: the blow does not reach the fighter at all.
    if (isKnockDown || Grabbing || isRolledBack) return;
    Logger::Log("Gettingn hurt!!!!!!!!!!!!!!!");
    Controller::GetHurt(damage);
    if (myAnimator && !isPlayingOnAnyLayer("GotHit")) myAnimator->SetTrigger("GotHit");
    Constant::LogDesignEvent("Gameplay:player:playerGothit");
    if (healthSystem && healthSystem->isHealthNuetralized()) KnockDown();
}

engine::Routine PlayerController::DizzySparrow() {
    StartRoutine(Controller::DizzySparrow());
    while (true) {
        const bool still = healthSystem &&
                           healthSystem->currentHealth < static_cast<float>(dizzyEffectHealthLimit) &&
                           !isKnockDown && !GrabbedByOthers;
        co_await engine::WaitForSeconds(0.2);
        if (!still) break;
    }
    SetActive(dizzyEffectVfx, false);
}

// ---------------------------------------------------------------- knock-down and revival

void PlayerController::KnockDown() {
    Logger::Log("Player knocked down!!!!!!!!!!!!!!!");
    Controller::KnockDown();
    if (myAnimator) myAnimator->SetBool("KnockDown", true);
    isKnockDown = true;
    ragdollMode = true;
    if (bodyCollider && bouncyPhysicsmaterial) bodyCollider->SetMaterial(bouncyPhysicsmaterial);
    StartRoutine(StartReviving(0));
    Constant::LogDesignEvent("Gameplay:player:playerKnockedout");
}

engine::Routine PlayerController::StartReviving(float delay) {
    co_await engine::WaitForSeconds(delay);
    while (true) {
        const bool neutral = healthSystem && healthSystem->isHealthNuetralized();
        co_await engine::WaitForSeconds(0.2);
        if (!neutral) break;
    }
    Logger::Log("Revived ");
    if (GrabbedByOthers) {
        if (rigidBody) rigidBody->SetVelocity({0, 0, 0});
        transform().SetParent(nullptr, true);
        transform().SetRotation(engine::math::Identity());
        GrabSceneriosEnable(&transform(), false);
    }
    if (grabByOther && grabByOther->myPlayerType == PlayerType::Bot) {
        Logger::Log("grabPlayer");
        EscapeFromHoldingBot();
        grabByOther = nullptr;
    }
    if (myAnimator) {
        myAnimator->SetBool("KnockDown", false);
        myAnimator->ResetTrigger("GotHit");
    }
    Logger::Log("Knock Down False");
    isKnockDown = false;
    if (bodyCollider && normalPhysicsmaterial) bodyCollider->SetMaterial(normalPhysicsmaterial);
    if (!isRolledBack) Invoke("NeckActiveAfterDelay", 0.25f);
    isRolledBack = false;
    SetActive(dustParticlesVfx, true);
    ragdollMode = false;
}

// A spinner's bar or a glove from the ground switches the controls off for the flight and puts
// the close-up on; back on its feet the player plays on (left so, it would stand frozen and
// without its buttons for the rest of the match, also when the blow did not knock it down).
engine::Routine PlayerController::ControlsBackAfterTrap() {
    co_await engine::WaitForSeconds(1.5);  // the flight: the body collider is off this long
    while (isKnockDown || isRolledBack || GrabbedByOthers) co_await engine::WaitForSeconds(0.2);
    if (isDead || isEliminated) co_return;
    SetEnabled(true);
    EndTrapCloseUp();
}

// A trap's trigger volume puts the close-up on and hides the buttons as the player comes near;
// when its blow misses, nothing else would end them, and the player would play on blind and
// without buttons. On its feet and free for a moment, the player gets both back.
void PlayerController::WatchTrapCloseUp() {
    const MatchView match = AskMatch();
    const bool on = match.propHitCamera && match.propHitCamera->activeSelf();
    if (!on || isKnockDown || isRolledBack || GrabbedByOthers) {
        closeUpFor_ = 0;
        return;
    }
    closeUpFor_ += engine::Time::deltaTime();
    if (closeUpFor_ >= 1.5f) EndTrapCloseUp();
}

void PlayerController::EndTrapCloseUp() {
    const MatchView match = AskMatch();
    if (!match.propHitCamera || !match.propHitCamera->activeSelf()) return;
    if (match.fightersInPlay <= 1) return;  // the match is over: the leaderboard is next
    match.propHitCamera->SetActive(false);
    engine::Raise(HudAllPanels{true});
}

void PlayerController::NeckActiveAfterDelay() {
    NeckRotation(1);
    NeckRotation(0);
}

// ---------------------------------------------------------------- held by a bot

void PlayerController::OnPlayerGrab(engine::Transform* holder) {
    GrabSceneriosEnable(holder, true);
}

void PlayerController::GrabSceneriosEnable(engine::Transform* followTarget, bool held) {
    if (bodyCollider) bodyCollider->SetEnabled(!held);
    SetBodySpheresEnabled(!held);
    if (rigidBody) {
        // Held: carried by the holder's hold point. Free again: moved by velocity as before.
        rigidBody->SetKinematic(held);
        rigidBody->SetConstraints(held ? engine::RigidbodyConstraints::None
                                       : engine::RigidbodyConstraints::FreezeRotationX |
                                             engine::RigidbodyConstraints::FreezeRotationZ);
    }
    GrabbedByOthers = held;
    CameraRequests::RequestFollow(followTarget, !held);
}

void PlayerController::UnGrabBeforeHealthRevival() {
    if (GrabbedByOthers) {
        GrabbedByOthers = false;
        transform().SetParent(nullptr, true);
        if (rigidBody) rigidBody->SetKinematic(false);
        CameraRequests::RequestFollow(&transform(), true);
    }
    StartRoutine(StartReviving(0));
}

void PlayerController::SetBodySpheresEnabled(bool on) {
    if (!ragdollPlayer) return;
    if (auto* sphere = ragdollPlayer->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(on);
}

// ---------------------------------------------------------------- traps

void PlayerController::GetHurtWithHurdle(int damage) {
    if (isRolledBack) return;
    GetHurt(damage);
    Logger::Log("Player Roll back !!!!!!!!!!!!!!!");
    Controller::KnockDown();
    if (myAnimator) myAnimator->SetBool("KnockDown", true);
    isRolledBack = true;
    ragdollMode = true;
}

void PlayerController::RodOnHit(engine::Transform* rod, engine::Vector3 bounceDirection) {
    if (isKnockDown || isRolledBack) return;
    SetEnabled(false);
    StopRoutine(_controlsBack);
    _controlsBack = StartRoutine(ControlsBackAfterTrap());
    Controller::RodOnHit(rod, bounceDirection);
    // Away from the bar, level, as the bots fly: the rod's own forward turns with the spinner and
    // could throw the player sideways or back into the bar, and the contact may lie high up the
    // post (the capsule swells as the bar comes) and send the player nowhere but up.
    if (rigidBody && rod) {
        engine::Vector3 away = transform().position() - rod->position();
        away.y = 0;
        if (glm::length(away) < 1e-3f) away = {bounceDirection.x, 0, bounceDirection.z};
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : engine::Vector3(0, 0, 1);
        rigidBody->AddForce(away * 20.0f + rod->up() * 20.0f, engine::ForceMode::Impulse);
    }
    if (SoundManager::instance) SoundManager::instance->PlayTauntSound(controllerAudio.get());
}

void PlayerController::PunchFromGroundHit(int angle, float springForce) {
    if (isKnockDown || isRolledBack) return;
    SetEnabled(false);
    StopRoutine(_controlsBack);
    _controlsBack = StartRoutine(ControlsBackAfterTrap());
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    Controller::PunchFromGroundHit(angle, springForce);
    GetHurtWithHurdle(100);
}

void PlayerController::RollBackBouncer(engine::Vector3 collisionPoint, engine::Vector3 bouncerPosition,
                                       float bounceForce) {
    if (isKnockDown || isRolledBack) return;
    Controller::RollBackBouncer(collisionPoint, bouncerPosition, bounceForce);
    const engine::Vector3 n = engine::math::Normalized(collisionPoint - bouncerPosition);
    if (rigidBody)
        rigidBody->AddForce({n.x * bounceForce, 0.45f * bounceForce, n.z * bounceForce},
                            engine::ForceMode::Impulse);
    if (SoundManager::instance && controllerAudio && SoundManager::instance->RollBackHit)
        controllerAudio->PlayOneShot(SoundManager::instance->RollBackHit);
    GetHurtWithHurdle(30);
    if (bodyCollider && bouncyPhysicsmaterial) bodyCollider->SetMaterial(bouncyPhysicsmaterial);
    Invoke("NeckActiveAfterDelay", 2.3f);
    StartRoutine(StartReviving(2));
}

void PlayerController::TrapCapsule(const CapsuleShape& shape) {
    auto* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) return;
    const auto reach = [](const CapsuleShape& c) { return std::max(c.radius, c.height * 0.5f); };
    const float feet = ownCapsule.center.y - reach(ownCapsule);
    capsule->SetCenter({shape.center.x, feet + reach(shape), shape.center.z});
    capsule->SetRadius(shape.radius);
    capsule->SetHeight(shape.height);
    StopRoutine(_undoTrapCapsule);
    _undoTrapCapsule = StartRoutine(UndoTrapCapsule());
}

engine::Routine PlayerController::UndoTrapCapsule() {
    for (float waited = 0; waited < 1 && !isKnockDown && !isRolledBack;
         waited += engine::Time::fixedDeltaTime)
        co_await engine::NextFixedStep();
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        capsule->SetCenter(ownCapsule.center);
        capsule->SetRadius(ownCapsule.radius);
        capsule->SetHeight(ownCapsule.height);
    }
}

// ---------------------------------------------------------------- landing and death

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    Controller::OnCollisionEnter(collision);
    if (!collideWithProp || !collision.gameObject->CompareTag("Ground")) return;
    if (SoundManager::instance && controllerAudio && SoundManager::instance->CollisionSfx)
        controllerAudio->PlayOneShot(SoundManager::instance->CollisionSfx);
    if (bodyCollider) bodyCollider->SetEnabled(false);
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
    if (rigidBody) rigidBody->SetKinematic(true);
    SetActive(bodyMesh, false);
    StartRoutine(DeathCameraCinematic(5));
    Invoke("CameraShakeDelay", 0.5f);
}

engine::Routine PlayerController::DeathCameraCinematic(float duration) {
    float t = 0, e = 0;
    const engine::Vector3 goal = transform().position() + engine::Vector3(0, 3, -3);
    Logger::Log("inside the camera Cooooooooooooooo");
    while (e < duration) {
        co_await engine::NextFrame();
        e = t / duration;
        if (engine::GameObject* closeUp = AskMatch().propHitCamera) {
            engine::Transform& cam = closeUp->transform();
            const float f = std::clamp(e * 0.1f, 0.0f, 1.0f);
            cam.SetPosition(cam.position() + (goal - cam.position()) * f);
        }
        t += engine::Time::deltaTime();
    }
}

void PlayerController::CameraShakeDelay() {
    CameraRequests::RequestPropHitShake(0, 0);
}

void PlayerController::Dead() {
    if (isDead) return;
    isDead = true;
    isActive = false;
    if (myAnimator) {
        myAnimator->ResetTrigger("Jump");
        myAnimator->SetBool("Dead", true);
    }
    Controller::Dead();
    Constant::LogDesignEvent("Gameplay:player:playerEliminated");
}

engine::Routine PlayerController::_Dead() {
    while (true) {
        if (healthSystem && healthSystem->isDead) {
            Dead();
            co_return;
        }
        Logger::Log("I am running!!!!!!!!!!!!!!!!!!!!!");
        co_await engine::WaitForSeconds(0.5);
    }
}

// Out of the match: thrown out, or reported out by a death zone on the way down.
bool PlayerController::SharkHasToSpawn() {
    const bool out = isEliminated || isAlreadyLeaderBoardListUpdated;
    Logger::Log(out ? "True" : "False");
    return out;
}

void PlayerController::SharkElimination(engine::Transform* mouth) {
    if (!SharkHasToSpawn()) return;
    if (rigidBody) rigidBody->SetKinematic(true);
    if (bodyCollider) bodyCollider->SetEnabled(false);
    Controller::SharkElimination(mouth);
}
