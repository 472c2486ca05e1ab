/*
 * Builds three scenes for looking at the animals: a still line-up, a run followed by a chase
 * camera, and a sparring match seen from the side. Each builder makes its camera and light through
 * Lights, its floor through Ground and its fighters through Animal, then hands the fighters to
 * small driver components. StickDriver writes stick values into a fighter, while Sparring plays a
 * repeating 12-second fight by setting animator, health and body state directly. The drivers hold
 * references that the builder sets right after adding them.
 */
#include "content/fighters/FighterLineupScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/fighters/AnimalBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/fighters/PlayerController.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::World;
namespace r = engine::render;

// Pushes a fighter's stick round a figure-eight: straight runs, turns both ways, a stop.
class StickDriver : public engine::Behaviour {
public:
    engine::Ref<PlayerController> fighter;

protected:
    void Update() override {
        if (!fighter) return;
        const float t = static_cast<float>(engine::Time::time());
        // A round lasts 8 s: the figure takes the first 7, and the last one is spent standing
        // still.
        const float cycle = std::fmod(t, 8.0f);
        if (cycle > 7.0f) {  // stand still for a second: the stop and the idle
            fighter->horizontal = fighter->vertical = 0;
            return;
        }
        // True only on the frame that crosses 3 s, so there is one jump a round. With frames of
        // 0.02 s, a cycle of 3.01 was 2.99 a frame ago and passes; the next, 3.03, was already
        // 3.01 and does not.
        if (cycle > 3.0f && cycle - engine::Time::deltaTime() <= 3.0f) {
            fighter->canJump = true;  // what the jump clip's end reports
            fighter->PlayerJump();
        }
        // Spreads the 7 s over a full circle in radians, so 3.5 s is half way round.
        const float a = cycle / 7.0f * 6.2832f;
        // The factor of 1.5 pushes the sine past the clamp, holding the stick fully sideways for a
        // while instead of just touching the end: from a sine of about 0.67 upwards the value is
        // 1.
        fighter->horizontal = std::clamp(std::sin(a) * 1.5f, -1.0f, 1.0f);
        // Forward or back, with nothing between. The sign flips at each odd eighth of the circle:
        // forward until 0.875 s, back until 2.625 s, forward until 4.375 s, back until 6.125 s,
        // then forward again.
        fighter->vertical = std::cos(2 * a) > 0 ? 1.0f : -1.0f;
    }
};

// A chase camera close behind and above the fighter, for a good look at the body.
class ChaseCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;

protected:
    // Done in LateUpdate so that the camera follows where the target stands after the frame's
    // updates.
    void LateUpdate() override {
        if (!target) return;
        // The offset is along the world's axes and not the fighter's, so the view does not swing
        // round when the fighter turns.
        const Vector3 goal = target->position() + Vector3(0, 2.6f, -4.2f);
        // The share of the remaining gap closed in this frame: a tenth at 60 frames a second.
        // Capped at 1, because after a frame longer than a sixth of a second the camera would
        // otherwise overshoot its goal.
        const float k = std::min(1.0f, engine::Time::deltaTime() * 6);
        transform().SetPosition(transform().position() + (goal - transform().position()) * k);
        transform().LookAt(target->position() + Vector3(0, 0.4f, 0));
    }
};

// A little fight on a timeline, through the animator, the health and the body the way the
// game's code drives them: two blows, a third that knocks the opponent down, a grab that
// lifts it over the head, a toss, and the opponent getting up again. Then round again.
class Sparring : public engine::Behaviour {
public:
    engine::Ref<PlayerController> fighter;
    engine::Ref<PlayerController> victim;

protected:
    void Update() override {
        if (!fighter || !victim) return;
        // The clock's value before and after this frame is what lets each beat below fire once.
        const float before = clock_;
        clock_ = std::fmod(clock_ + engine::Time::deltaTime(), 12.0f);
        // True on the one frame in which the clock passes t. The clock wraps at 12, so a beat must
        // lie above 0 and below 12: nothing is ever below 0 beforehand, and 12 itself is never
        // reached. Beats are separate ifs, so a long frame can play several in order.
        auto at = [&](float t) { return before < t && clock_ >= t; };
        if (at(1.0f)) Blow("HandAttack");
        if (at(2.5f)) Blow("HeadAttack");
        // The fall is set by hand and does not come from running out of health: from 100, three
        // blows of 15 still leave 55.
        if (at(4.0f)) {
            Blow("FlyingKick");
            victim->myAnimator->SetBool("KnockDown", true);
            victim->isKnockDown = victim->ragdollMode = true;
        }
        if (at(6.0f)) {  // picked up: held kinematic at the hold point for its kind
            victim->rigidBody->SetKinematic(true);
            victim->rigidBody->SetConstraints(engine::RigidbodyConstraints::None);
            fighter->PlayerGrabbingPositions(victim.get());
            fighter->myAnimator->SetTrigger("Grab");
            fighter->myAnimator->SetBool("Carry", true);
        }
        if (at(8.5f)) {  // tossed forward
            // The order matters: the victim is let go where it is, then made dynamic, and only
            // then pushed, since a kinematic body does not answer to forces.
            victim->transform().SetParent(nullptr, true);
            victim->rigidBody->SetKinematic(false);
            victim->rigidBody->AddForce(fighter->transform().forward() * 10.0f + engine::Vector3(0, 14, 0),
                                        engine::ForceMode::Impulse);
            fighter->myAnimator->SetBool("Carry", false);
        }
        if (at(10.5f)) {
            // Undoes the knock-down and refills the health; without the refill each round would
            // take another 45.
            victim->myAnimator->SetBool("KnockDown", false);
            victim->isKnockDown = victim->ragdollMode = false;
            victim->healthSystem->currentHealth = 100;
        }
        if (at(11.5f)) {  // back to the mark for the next round
            // Places the victim 1.5 in front of the fighter and facing it, the same spacing
            // BuildSpar starts with. It is measured from wherever the fighter now stands.
            victim->transform().SetPositionAndRotation(
                fighter->transform().position() + fighter->transform().forward() * 1.5f,
                engine::math::LookRotation(-fighter->transform().forward()));
        }
    }

private:
    // Plays both sides of a blow at once without testing for contact, so the hit lands however far
    // apart the two are.
    void Blow(const char* attack) {
        fighter->myAnimator->SetTrigger(attack);
        victim->healthSystem->currentHealth -= 15;
        victim->myAnimator->SetTrigger("GotHit");
    }
    // Seconds into the current round. It is the component's own count, so the fight begins at its
    // first beat whatever the engine's time is.
    float clock_ = 0;
};

void Ground(World& w, float size) {
    auto grass = std::make_shared<r::Material>();
    grass->name = "Sand";
    grass->color = Color(0.6f, 0.54f, 0.45f, 1);
    grass->texture = r::ProceduralTexture::Checker;
    grass->textureColor = Color(0.54f, 0.48f, 0.4f, 1);
    // The checker's scale follows the floor's size: 15 for a floor of 30, 30 for one of 60.
    grass->textureScale = size / 2;
    GameObject* floor = w.CreateGameObject("Floor");
    floor->SetTag("Ground");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
    auto* mr = floor->AddComponent<r::MeshRenderer>();
    mr->mesh = r::MeshBuilder::Box({size, 1, size});
    mr->material = grass;
}

// Makes the camera as well as the sun and hands the camera back through cameraOut. It is not
// positioned here, so each builder has to place it.
void Lights(World& w, GameObject*& cameraOut) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<r::Camera>();
    camera->backgroundColor = Color(0.55f, 0.8f, 0.98f, 1);
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();
    cameraOut = cam;
}

GameObject* Animal(World& w, const char* path, const Vector3& at, float yaw, const char* name) {
    GameObject* g = w.Instantiate(path, at, engine::math::Euler(0, yaw, 0));
    g->name = name;
    return g;
}

void BuildLineup(World& w) {
    GameObject* cam = nullptr;
    Lights(w, cam);
    // The game camera's distance: about 7 m away and 5 m up.
    cam->transform().SetPosition({0, 4.2f, 6.8f});
    cam->transform().LookAt({0, 0.5f, 0});
    Ground(w, 30);
    // With a yaw of 0 the animals look along +z, towards the camera at z = 6.8.
    Animal(w, kDinoPlayerPath, {1.6f, 0.7f, 0}, 0, "Dino");
    GameObject* panda = Animal(w, kPandaPlayerPath, {0, 0.7f, 0}, 0, "Panda");
    Animal(w, kPenguinPlayerPath, {-1.6f, 0.7f, 0}, 0, "Penguin");
    // The hook is optional and is read while the scene is being built, so it has to be set before
    // that. If the panda has no "WeaponSlot", it is not called.
    if (lineupWeaponHook)
        if (engine::Transform* slot = panda->transform().FindDeep("WeaponSlot"))
            lineupWeaponHook(slot->gameObject());
}

void BuildRun(World& w) {
    GameObject* cam = nullptr;
    Lights(w, cam);
    // Farther out than the chase camera's goal, which starts at (0, 3.3, -4.2), so the view glides
    // in during the first moments.
    cam->transform().SetPosition({0, 5.5f, -7.5f});
    Ground(w, 60);
    GameObject* dino = Animal(w, kDinoPlayerPath, {0, 0.7f, 0}, 0, "Dino");
    cam->AddComponent<ChaseCamera>()->target = &dino->transform();
    cam->transform().LookAt(dino->transform().position());
    w.CreateGameObject("Stick")->AddComponent<StickDriver>()->fighter =
        dino->GetComponent<PlayerController>();
    // The yaws of 200 and 20 are half a turn apart, so the two sparring partners face opposite
    // ways, off to the side of the runner's starting point.
    GameObject* panda = Animal(w, kPandaPlayerPath, {3, 0.7f, 4}, 200, "Panda");
    GameObject* penguin = Animal(w, kPenguinPlayerPath, {3.6f, 0.7f, 2.8f}, 20, "Penguin");
    auto* spar = w.CreateGameObject("Sparring")->AddComponent<Sparring>();
    spar->fighter = penguin->GetComponent<PlayerController>();
    spar->victim = panda->GetComponent<PlayerController>();
}

void BuildSpar(World& w) {
    GameObject* cam = nullptr;
    Lights(w, cam);
    // The pair stands along the z axis, so a camera out on the x axis sees the blows, the lift and
    // the toss in profile.
    cam->transform().SetPosition({4.4f, 2.3f, 0});
    cam->transform().LookAt({0, 1.0f, 0});
    Ground(w, 30);
    GameObject* penguin = Animal(w, kPenguinPlayerPath, {0, 0.7f, -0.75f}, 0, "Penguin");
    GameObject* panda = Animal(w, kPandaPlayerPath, {0, 0.7f, 0.75f}, 180, "Panda");
    auto* spar = w.CreateGameObject("Sparring")->AddComponent<Sparring>();
    spar->fighter = penguin->GetComponent<PlayerController>();
    spar->victim = panda->GetComponent<PlayerController>();
}

}  // namespace

void RegisterFighterScenes() {
    // The first name stands for all three, which are registered together, so a second call does
    // nothing.
    if (engine::SceneManager::Find(FighterLineupSceneName)) return;
    engine::SceneManager::Register(FighterLineupSceneName, FighterLineupSceneIndex, BuildLineup);
    engine::SceneManager::Register(FighterRunSceneName, FighterRunSceneIndex, BuildRun);
    engine::SceneManager::Register(FighterSparSceneName, FighterSparSceneIndex, BuildSpar);
}

}  // namespace content
