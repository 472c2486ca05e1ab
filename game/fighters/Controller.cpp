/*
 * Carries out what happens to a fighter whoever drives it: blows, trap launches, being carried,
 * elimination and the effects that go with them. Awake gathers the body, collider, audio and
 * highlight that the later reactions use, and Start stores the neck's pose for NeckRotation. A
 * spring trap launches the body and sets collideWithProp, which makes the next touch of the ground
 * end in Dead. Dead lets go of a carried fighter and then raises the event that reports this one
 * out. Most references are optional, and a missing one skips its own step.
 */
#include "game/fighters/Controller.h"

#include "engine/core/Callables.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/fighters/CrownHandler.h"
#include "game/fighters/FighterEvents.h"
#include "game/shared/Constant.h"
#include "game/shared/SoundManager.h"

// Invoke("ColliderInvoke", ...) below names its method as text, so a rename has to be made in both
// places.
ENGINE_CALLABLE(Controller, ColliderInvoke);
ENGINE_CALLABLE(Controller, CheckCrownScenerio);
ENGINE_CALLABLE(Controller, ToggleWeaponTrailEffect);
ENGINE_CALLABLE(Controller, NeckRotation);
ENGINE_CALLABLE(Controller, ChangePlayerColor);
ENGINE_CALLABLE(Controller, LowHighlightedEffect);

namespace {

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    SetActive(o.get(), on);
}

// Switches on a scene object given as an object reference or as a component of it.
template <class T>
void SwitchOn(const T& thing) {
    // The choice is made at compile time from what the referenced type offers, so one call serves
    // both kinds of reference; a type offering neither compiles to nothing.
    if constexpr (requires { thing->SetActive(true); }) {
        if (thing) thing->SetActive(true);
    } else if constexpr (requires { thing->gameObject(); }) {
        if (thing) thing->gameObject().SetActive(true);
    }
}

// A reference to a type this file only knows by name: present while its target lives.
template <class T>
bool Present(const engine::Ref<T>& r) {
    return r.handle() && r.handle()->ptr;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Controller::Awake() {
    // A collider assigned beforehand is kept when the object has no capsule, and the highlight
    // below follows the same rule.
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) bodyCollider = capsule;
    if (ragdollPlayer) rigidBody = ragdollPlayer->GetComponent<engine::Rigidbody>();
    controllerAudio = GetComponent<engine::audio::AudioSource>();
    if (auto* h = GetComponent<engine::render::HighlightEffect>()) highlightEffect = h;
}

void Controller::Start() {
    if (!neckTransform) return;
    rotation = neckTransform->localRotation();
    localPosition = neckTransform->localPosition();
}

void Controller::Update() {
    GetInput();
}

// Landing elimination: a fighter launched by a trap dies on its first touch of "Ground".
void Controller::OnCollisionEnter(const engine::Collision& collision) {
    // Only PunchFromGroundHit sets this flag here, so ordinary contact with the ground is ignored.
    if (!collideWithProp) return;
    Logger::Log("Launched fighter touched " + collision.gameObject->name);
    if (!collision.gameObject->CompareTag("Ground")) return;
    // An earlier cause wins: a fighter already marked ThrownOut keeps that mark when it lands.
    if (eliminationCause == EliminationCause::None) eliminationCause = EliminationCause::TrapLanding;
    Dead();
    InstantiateMeshSprites();
    InstantiateVFX();
    if (SoundManager::instance) SoundManager::instance->PlayRollBackHit(controllerAudio.get());
    NeckRotation(1);
}

// ---------------------------------------------------------------- reactions

void Controller::GetHurt(int damage) {
    if (healthSystem) {
        healthSystem->TakeDamage(static_cast<float>(damage));
        healthSystem->RegenerateHealth();  // every blow restarts the pause
        // The limit is tested against the health left after the blow and is exclusive: with a
        // limit of 30, a fighter left with 30 is not dizzy and one left with 29 is.
        if (healthSystem->currentHealth < static_cast<float>(dizzyEffectHealthLimit))
            StartRoutine(DizzySparrow());
    }
    SetActive(hitEffectVfx, true);
}

// This base version only switches the effect on and never off.
engine::Routine Controller::DizzySparrow() {
    SetActive(dizzyEffectVfx, true);
    co_await engine::NextFrame();
}

void Controller::WeaponColliderActive(bool on) {
    // The volume is chosen by what is equipped at the moment of the call, for opening and closing
    // alike.
    engine::BoxCollider* volume =
        isMeleeWeaponEquipped ? MeleeWeaponCollider.get() : NormalAttackCollider.get();
    if (volume) volume->SetEnabled(on);
}

void Controller::PlayTauntSound() {
    // Range excludes its upper bound, so the draw is 0 to 99 and a tauntLaugh of 30 succeeds for 0
    // to 29, a 30 in 100 chance.
    const bool taunt = engine::Random::Range(0, 100) < tauntLaugh;
    if (taunt && SoundManager::instance) SoundManager::instance->PlayTauntSound(controllerAudio.get());
}

void Controller::KnockDown() {
    SetActive(dustParticlesVfx, false);
}

void Controller::Dead() {
    // Out of the match whichever way (a trap's landing, the zone): whoever it carried stays in.
    DropCarried();
    if (!isAlreadyLeaderBoardListUpdated) {
        engine::Raise(FighterOut{*this});
        isAlreadyLeaderBoardListUpdated = true;
    }
    Logger::Log("Dead >>>>>");
}

void Controller::DropCarried() {
    // A carried fighter is a child of one of the hold points (see PlayerGrabbingPositions), so
    // searching the hierarchy finds it. The search also returns this fighter, which must be passed
    // over.
    for (Controller* held : gameObject().GetComponentsInChildren<Controller>(true))
        if (held != this) held->DroppedByHolder();
}

engine::Routine Controller::StartReviving(float) {
    co_return;
}

engine::Routine Controller::_Dead() {
    co_return;
}

void Controller::SharkElimination(engine::Transform* mouth) {
    // The first mouth keeps the fighter; later calls change nothing.
    if (!mouth || inSharksMouth) return;
    inSharksMouth = true;
    // Parenting keeps the world pose, so the three local resets are what bring the fighter into
    // the mouth.
    transform().SetParent(mouth, true);
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::math::Identity());
    transform().SetLocalScale({1, 1, 1});
    // The match driver records how it left; without a match the fighter keeps it itself.
    if (engine::Raise(FighterTakenByShark{*this})) return;
    // A fighter that was thrown out, or is still held by another, does not get the shark as its
    // cause.
    if (eliminationCause != EliminationCause::ThrownOut && !grabByOther)
        eliminationCause = EliminationCause::Shark;
}

void Controller::StopForTrapLaunch() {
    for (auto* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
        // Kinematic bodies are not driven by velocity, so a caller that wants one stilled has to
        // release it first, as RodOnHit does.
        if (body->isKinematic()) continue;
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void Controller::RodOnHit(engine::Transform*, engine::Vector3) {
    if (rigidBody) rigidBody->SetKinematic(false);
    StopForTrapLaunch();
    if (bodyCollider) bodyCollider->SetEnabled(false);
    // The body collider stays off for a second and a half, then ColliderInvoke restores it.
    Invoke("ColliderInvoke", 1.5f);
    SetActive(flyParticleEffect, true);
    GetHurt(100);
}

void Controller::PunchFromGroundHit(int, float springForce) {
    const bool outside = HasThrowOutsideFromTraoProbability();
    // The world's up tilted about the world x axis, whichever way the fighter or trap faces.
    const float tilt = outside ? -15.0f : -4.0f;
    // Tilting up by -15 degrees gives about (0, 0.97, -0.26), and by -4 about (0, 1.00, -0.07), so
    // the first carries the fighter much further sideways for the same springForce.
    const engine::Vector3 direction = engine::math::AngleAxis(tilt, {1, 0, 0}) * engine::Vector3(0, 1, 0);
    InstantiateVFX();
    StopForTrapLaunch();
    if (rigidBody) rigidBody->AddForce(direction * springForce, engine::ForceMode::Impulse);
    SetActive(flyParticleEffect, true);
    if (bodyCollider) bodyCollider->SetEnabled(false);
    // Arms the landing check in OnCollisionEnter. The body collider is off for the first second,
    // so it cannot touch the ground during the take-off.
    collideWithProp = true;
    if (SoundManager::instance) SoundManager::instance->SpringTrapSound(controllerAudio.get());
    if (bodyCollider) bodyCollider->ClearMaterial();
    Invoke("ColliderInvoke", 1);
}

// The base version gives no push of its own: it frees and stills the body and ignores all three
// arguments.
void Controller::RollBackBouncer(engine::Vector3, engine::Vector3, float) {
    if (rigidBody) rigidBody->SetKinematic(false);
    StopForTrapLaunch();
    InstantiateVFX();
}

void Controller::weaponCollider(engine::GameObject* weapon) {
    if (!weapon) return;
    // Both references are replaced together, and a weapon lacking either component leaves that one
    // empty, which the users of these fields check for.
    MeleeWeaponCollider = weapon->GetComponent<engine::BoxCollider>();
    meleeWeapon = weapon->GetComponent<AttackHandler>();
}

// ---------------------------------------------------------------- other operations

engine::Vector3 Controller::StandingAt(const engine::Vector3& place) const {
    const auto* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) return place;
    // Lifts the origin by half the height less the centre's offset: a capsule 1.8 high centred 0.1
    // above the origin goes 0.9 - 0.1 = 0.8 above the place.
    return place + engine::Vector3{0, capsule->height() * 0.5f - capsule->center().y, 0};
}

void Controller::PlayerGrabbingPositions(Controller* grabbed) {
    if (!grabbed) return;
    engine::GameObject* hold = nullptr;
    // The carried fighter's type picks the hold point, but the point belongs to this fighter. If
    // it is unassigned, the grabbed one is not attached at all.
    switch (grabbed->characterType) {
        case CharacterType::Dino:
            hold = DinoGrabbedPos.get();
            break;
        case CharacterType::Panda:
            hold = PandaGrabbedPos.get();
            break;
        case CharacterType::Penguin:
            hold = PenguinGrabbedPos.get();
            break;
    }
    if (!hold) return;
    grabbed->transform().SetParent(&hold->transform(), true);
    grabbed->transform().SetLocalPosition({0, 0, 0});
    grabbed->transform().SetLocalRotation(engine::math::Identity());
}

bool Controller::isHealthNuetralized() const {
    return healthSystem && healthSystem->isHealthNuetralized();
}

void Controller::StartDeadRoutine() {
    // _Dead is virtual, so the kind of fighter decides what runs; the base version ends at once.
    // The handle is kept for StopDeadRoutine.
    dieRoutine = StartRoutine(_Dead());
}

void Controller::StopDeadRoutine() {
    if (dieRoutine) StopRoutine(dieRoutine);
}

void Controller::SetPosition(engine::Transform* target) {
    if (target) transform().SetPosition(target->position());
}

void Controller::SetRotation(engine::Transform* target) {
    if (target) transform().SetRotation(target->rotation());
}

void Controller::ToggleWeaponTrailEffect(int toggleState) {
    if (!meleeWeapon || !meleeWeapon->trailEffect) return;
    meleeWeapon->trailEffect->SetActive(toggleState == 1);
}

void Controller::ColliderInvoke() {
    if (bodyCollider) bodyCollider->SetEnabled(true);
}

void Controller::ChangePlayerColor() {
    StartRoutine(_ChangePlayerColor());
}

engine::Routine Controller::_ChangePlayerColor() {
    for (auto& mesh : playerMesh)
        if (mesh) mesh->material = colorToChange;
    // Each mesh is checked again after the wait, as it may have gone in that quarter second. What
    // returns is defaultMat, not whatever material the mesh wore before.
    co_await engine::WaitForSeconds(0.25);
    for (auto& mesh : playerMesh)
        if (mesh) mesh->material = defaultMat;
}

void Controller::NeckRotation(int value) {
    if (!neckTransform) return;
    engine::GameObject& neck = neckTransform->gameObject();
    if (myPlayerType == PlayerType::Player) {
        if (value == 0) {
            neck.SetActive(true);
        } else {
            neck.SetActive(false);
            // The hidden neck is put back to the pose stored in Start, so it reappears in its
            // original position when 0 is passed.
            neckTransform->SetLocalRotation(rotation);
            neckTransform->SetLocalPosition(localPosition);
        }
        return;
    }
    // Other fighters only toggle the neck, and only when they have a handler for it; their pose is
    // left alone.
    if (Present(neckRotatationHandler)) neck.SetActive(value == 0);
}

void Controller::CrownObjectEnabler(bool statusforEnable) {
    if (crownObject) {
        // The sound plays whether the crown is being shown or hidden.
        if (SoundManager::instance) SoundManager::instance->PlayAchievementSound(controllerAudio.get());
        crownObject->gameObject().SetActive(statusforEnable);
        SwitchOn(crownObject->vfxParticles);
    }
    if (!highlightEffect) return;
    auto& h = *highlightEffect;
    // Sets only the strength of the look; LowHighlightedEffect is what switches the highlight on.
    h.outline = 1;
    h.glow = 1;
    h.outlineDownsampling = 2;
    h.innerGlow = 0.93f;
    h.overlay = 0.842f;
}

void Controller::LowHighlightedEffect() {
    SetActive(highlighterPaticle, true);
    if (!highlightEffect) return;
    auto& h = *highlightEffect;
    h.SetHighlighted(true);
    h.outline = 0.7f;
    h.glow = 0.6f;
    h.outlineDownsampling = 1;
    h.innerGlow = 0.5f;
    h.overlay = 0.842f;
}

void Controller::CheckCrownScenerio() {
    LowHighlightedEffect();
    // One kill gives just the highlight; from the second kill on, the fighter also contests the
    // crown.
    if (noOfKills > 1) engine::Raise(CrownContest{*this});
}

// ---------------------------------------------------------------- ragdoll

void Controller::ActivateRagdoll() {
    // Limbs are handed to physics with their colliders on, then the root joint is tied to the
    // fighter's main body so the two move together. DeactivateRagdoll undoes each of these steps.
    for (auto& joint : ragdollParts) {
        if (!joint) continue;
        if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetKinematic(false);
        if (auto* col = joint->GetComponent<engine::Collider>()) col->SetEnabled(true);
    }
    if (rootMain)
        if (auto* j = rootMain->GetComponent<engine::ConfigurableJoint>())
            j->SetConnectedBody(rigidBody.get());
}

void Controller::DeactivateRagdoll() {
    for (auto& joint : ragdollParts) {
        if (!joint) continue;
        if (auto* rb = joint->GetComponent<engine::Rigidbody>()) rb->SetKinematic(true);
        if (auto* col = joint->GetComponent<engine::Collider>()) col->SetEnabled(false);
    }
    if (rootMain)
        if (auto* j = rootMain->GetComponent<engine::ConfigurableJoint>()) j->SetConnectedBody(nullptr);
}

// ---------------------------------------------------------------- helpers

bool Controller::HasThrowOutsideFromTraoProbability() {
    return engine::Random::Range(0, 100) < outsideThrowProbability;
}

void Controller::InstantiateMeshSprites() {
    if (!meshSprites) return;
    engine::GameObject* splash = engine::Instantiate(meshSprites);
    const engine::Vector3 p = transform().position();
    // The splash takes the fighter's x and z but a fixed world height, however high the body is at
    // that moment.
    splash->transform().SetPosition({p.x, 0.32f, p.z});
}

void Controller::InstantiateVFX() {
    if (collisionVFX.empty()) return;
    // The upper bound is excluded, so three effects give 0 to 2. The check for an empty list must
    // come first, since no index would be valid.
    const int i = engine::Random::Range(0, static_cast<int>(collisionVFX.size()));
    engine::Transform* parent = collisionVfxParent ? &collisionVfxParent->transform() : nullptr;
    engine::Instantiate(collisionVFX[static_cast<size_t>(i)], transform().position(), transform().rotation(),
                        parent);
}
