#include "content/menu/TutorialLessons.h"

#include <limits>
#include <string>

#include "content/bots/BotTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/bots/AnimalAiController.h"
#include "game/bots/ThrowPointForPlayer.h"
#include "game/fighters/PlayerController.h"
#include "game/hazards/ZoneDamageController.h"
#include "game/interface/tutorial/TriggerWithPlayerInTutorial.h"
#include "game/interface/tutorial/TutorialComponent.h"
#include "game/interface/tutorial/TutorialHandler.h"
#include "game/interface/tutorial/TutorialHud.h"
#include "game/interface/tutorial/TutorialWayPoints.h"
#include "game/match/GameManager.h"
#include "game/shared/PreferenceManager.h"

namespace content {

namespace {
engine::GameObject* Place(engine::GameObject& level, const char* name) {
    engine::Transform* t = level.transform().FindDeep(name);
    return t ? &t->gameObject() : nullptr;
}

// A glowing ring on the ground that shows where the lesson wants the player to go.
void Marker(engine::GameObject& place) {
    engine::GameObject* ring = place.world().CreateGameObject("Marker", &place.transform());
    ring->transform().SetLocalPosition({0, 0.05f, 0});
    auto* mr = ring->AddComponent<engine::render::MeshRenderer>();
    mr->mesh = engine::render::MeshBuilder::Torus(1.2f, 0.12f);
    auto m = std::make_shared<engine::render::Material>();
    m->name = "TutorialMarker";
    m->color = engine::Color(1, 0.85f, 0.2f, 1);
    m->outlineWidth = 0;
    mr->material = m;
    auto* pulse = ring->AddComponent<engine::tween::TweenAnimation>();
    pulse->property = engine::tween::TweenProperty::Scale;
    pulse->endValue = {1.25f, 1, 1.25f};
    pulse->duration = 0.6f;
}

// The walk to the attack marker, shown when the camera lesson is done: the waypoint hid the
// joystick for the camera lesson, and without it back the player could not walk on.
class WalkToAttackLesson : public engine::Behaviour {
protected:
    void OnEnable() override {
        if (GameManager::instance && GameManager::instance->tutorialHud) {
            GameManager::instance->tutorialHud->EnableJoystick(true);
            GameManager::instance->tutorialHud->JoystickHandObjEnabler(true);
            GameManager::instance->tutorialHud->TextWriter(kWalkToAttackMessage);
        }
    }
};

// The camera lesson, opened at the waypoint: the joystick is away, so the instruction says what
// the player does now instead of still telling it to walk.
class CameraLesson : public engine::Behaviour {
protected:
    void OnEnable() override {
        if (GameManager::instance && GameManager::instance->tutorialHud)
            GameManager::instance->tutorialHud->TextWriter(kCameraLessonMessage);
    }
};

TutorialHud* Hud() {
    return GameManager::instance ? GameManager::instance->tutorialHud.get() : nullptr;
}

// The tutorial teaches the controls, not the zone: its circle stays as it is. Shrunk, it would
// catch a slow learner outside it, and a player out of the tutorial has no way back, since the
// tutorial records no eliminations and ends only by its lessons.
class SafeCircleStays : public engine::Behaviour {
protected:
    void Start() override {
        if (GameManager::instance && GameManager::instance->zoneDamageController)
            GameManager::instance->zoneDamageController->StopAllRoutines();
    }
};

// Opens the next lesson when the player walks in.
class OpensLesson : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lesson;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        if (!other.CompareTag("Player") || !lesson) return;
        lesson->SetActive(true);
    }
};

// The throw lesson, opened at the ending point: the joystick and the attack button are back, a
// training dummy stands between the ending point and the arena's edge, the throw point nearest
// it glows, and the instruction follows the lesson (punch it down, grab it, carry it out). The
// throw itself, the fighter's own, ends the tutorial.
class ThrowLesson : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> dummyPlace;
    engine::Ref<TutorialComponent> lessons;
    engine::Ref<AnimalAiController> dummy;
    // The camera lesson's checkpoint, put back: while it is gone and the camera looks round far
    // enough, the camera lesson keeps turning the fighter to its own facing, and the fighter
    // could not turn to the dummy it punches.
    engine::Ref<engine::GameObject> cameraCheckPoint;

protected:
    void Start() override {
        if (TutorialHud* hud = Hud()) {
            // Shown here, a frame after the ending point hid the joystick.
            hud->EnableJoystick(true);
            hud->AttackBtnEnabler(true);
            hud->JoystickHandObjEnabler(false);
            hud->EnableBGTransparent(false);
            hud->InstructionObjectEnabler(true);
        }
        if (cameraCheckPoint) cameraCheckPoint->SetActive(true);
        // Punches from now on show no further message of the list: the text is this lesson's.
        if (lessons) lessons->instructioncounter = static_cast<int>(lessons->instructionMessage.size());
        SpawnDummy();
        MarkThrowPoint();
    }

    void Update() override {
        if (!PreferenceManager::IsTutorialLevel()) return;  // done
        TutorialHud* hud = Hud();
        AnimalAiController* d = dummy.get();
        if (d && d->currentState == CharacterStates::Eliminated) {
            // Thrown: the panel stays hidden, even if a late punch asks for it.
            if (hud && hud->InstructionPanel && hud->InstructionPanel->activeSelf())
                hud->InstructionObjectEnabler(false);
            return;
        }
        if (!d || Lost(*d)) {
            if (d) engine::Destroy(&d->gameObject());
            SpawnDummy();
            d = dummy.get();
            if (!d) return;
        }
        // Every punch runs the attack lesson's follow-up again, hand hint included; the player
        // walks already.
        if (hud && hud->joystickHandObj && hud->joystickHandObj->activeSelf())
            hud->JoystickHandObjEnabler(false);
        const auto* player = GameManager::instance ? GameManager::instance->playerController.get() : nullptr;
        const bool carried = player && player->Grabbing && player->_GrabbedOpponent.get() == &d->gameObject();
        if (!carried && !d->transform().parent()) StandOnTheGround(*d);
        Say(carried ? 2 : d->currentState == CharacterStates::KnockDown ? 1 : 0);
    }

private:
    // Out of the lesson without the player's throw: off the edge, into the sea, out by a trap.
    static bool Lost(const AnimalAiController& d) {
        return d.isAlreadyLeaderBoardListUpdated || (d.healthSystem && d.healthSystem->isDead) ||
               d.transform().position().y < -2;
    }

    void SpawnDummy() {
        if (!dummyPlace) return;
        const auto* player = GameManager::instance ? GameManager::instance->playerController.get() : nullptr;
        const bool panda = player && player->characterType == CharacterType::Panda;
        engine::GameObject* o = engine::Instantiate(panda ? kBotTrainingPenguinPath : kBotTrainingDummyPath,
                                                    Standing(dummyPlace->position()), dummyPlace->rotation());
        dummy = o ? o->GetComponent<AnimalAiController>() : nullptr;
        said_ = -1;
    }

    // Standing on the lesson's floor (the capsule's centre is 0.7 above the feet).
    engine::Vector3 Standing(engine::Vector3 at) const {
        at.y = (dummyPlace ? dummyPlace->position().y : 0) + 0.7f;
        return at;
    }

    // The dummy has no agent to put it back on the floor: getting up in the player's hands, it
    // would stay in the air where it was held.
    void StandOnTheGround(AnimalAiController& d) const {
        if (d.currentState == CharacterStates::KnockDown) return;
        const engine::Vector3 at = d.transform().position();
        const engine::Vector3 feet = Standing(at);
        if (std::abs(at.y - feet.y) < 0.05f) return;
        const float yaw = engine::math::EulerAngles(d.transform().rotation()).y;
        d.transform().SetPosition(feet);
        d.transform().SetRotation(engine::math::Euler(0, yaw, 0));
    }

    void MarkThrowPoint() {
        if (!dummyPlace) return;
        engine::GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (ThrowPointForPlayer* p : world().FindObjectsOfType<ThrowPointForPlayer>()) {
            const float d = engine::math::Distance(p->transform().position(), dummyPlace->position());
            if (d < bestDistance) {
                bestDistance = d;
                best = &p->gameObject();
            }
        }
        if (best) Marker(*best);
    }

    void Say(int step) {
        if (step == said_) return;
        said_ = step;
        if (TutorialHud* hud = Hud()) hud->TextWriter(kThrowLessonMessages[step]);
    }

    int said_ = -1;
};
}  // namespace

void AddTutorialLessons(engine::GameObject& level) {
    if (level.GetComponent<TutorialHandler>()) return;  // wrapped twice: once is enough
    auto* handler = level.AddComponent<TutorialHandler>();
    level.AddComponent<SafeCircleStays>();
    if (auto* spawn = Place(level, "PlayerSpawnPoint")) handler->playerSpawnPoint = &spawn->transform();
    if (auto* checks = Place(level, "CheckPoints"))
        for (engine::Transform* c : checks->transform().children())
            handler->checkPoints.emplace_back(&c->gameObject());
    // What the camera lesson switches on when it is done: the next lesson's walk.
    engine::GameObject* next = level.world().CreateGameObject("SecondTutorial", &level.transform());
    next->SetActive(false);
    next->AddComponent<WalkToAttackLesson>();
    handler->secondTutorial = next;

    auto* lessons = level.AddComponent<TutorialComponent>();
    for (const char* m : kTutorialMessages) lessons->instructionMessage.emplace_back(m);
    if (auto* ending = Place(level, "EndingPoint")) {
        lessons->endingPoint = ending;
        // The ending point ends the walk and opens the throw lesson, whose throw completes the
        // tutorial. (This level carries no end point of its own: the tutorial ends once, by the
        // throw, with the completed panel and the match counted as played.)
        ending->AddComponent<TriggerWithPlayerInTutorial>();
        engine::GameObject* throwLesson = level.world().CreateGameObject("ThrowLesson", &level.transform());
        throwLesson->SetActive(false);
        auto* lesson = throwLesson->AddComponent<ThrowLesson>();
        lesson->lessons = lessons;
        if (auto* place = Place(level, "TrainingDummy")) lesson->dummyPlace = &place->transform();
        if (!handler->checkPoints.empty()) lesson->cameraCheckPoint = handler->checkPoints[0];
        ending->AddComponent<OpensLesson>()->lesson = throwLesson;
        Marker(*ending);
    }
    if (auto* attack = Place(level, "TriggerAttack")) {
        attack->AddComponent<TriggerWithPlayerInTutorial>();
        Marker(*attack);
    }
    if (auto* way = Place(level, "WayPoint")) {
        auto* w = way->AddComponent<TutorialWayPoints>();
        engine::GameObject* cameraLesson = level.world().CreateGameObject("CameraLesson", &level.transform());
        cameraLesson->SetActive(false);
        cameraLesson->AddComponent<CameraLesson>();
        w->objectsToEnable.push_back(cameraLesson);
        // Reaching the waypoint opens the camera lesson, which waits for its first checkpoint to go.
        if (!handler->checkPoints.empty()) w->objectsToDisable.push_back(handler->checkPoints[0]);
        Marker(*way);
    }
}

void RegisterTutorialLessons() {
    for (const std::string& path : engine::Prefabs::Paths()) {
        if (path.rfind("Levels/Tutorial Levels/Tutorial", 0) != 0) continue;
        const engine::PrefabBuilder* original = engine::Prefabs::Find(path);
        if (!original) continue;
        engine::Prefabs::Register(path, [build = *original](engine::GameObject& root) {
            build(root);
            AddTutorialLessons(root);
        });
    }
}

}  // namespace content
