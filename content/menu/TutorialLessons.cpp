#include "content/menu/TutorialLessons.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/interface/TriggerWithPlayerInTutorial.h"
#include "game/interface/TutorialComponent.h"
#include "game/interface/TutorialEndPoint.h"
#include "game/interface/TutorialHandler.h"
#include "game/interface/TutorialHud.h"
#include "game/interface/TutorialWayPoints.h"
#include "game/match/GameManager.h"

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
        }
    }
};
}  // namespace

void AddTutorialLessons(engine::GameObject& level) {
    if (level.GetComponent<TutorialHandler>()) return;  // wrapped twice: once is enough
    auto* handler = level.AddComponent<TutorialHandler>();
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
        // This level has no opponent for a throw lesson: reaching the ending point completes it.
        // The end point goes first, before the lesson's trigger destroys the object.
        ending->AddComponent<TutorialEndPoint>();
        ending->AddComponent<TriggerWithPlayerInTutorial>();
        Marker(*ending);
    }
    if (auto* attack = Place(level, "TriggerAttack")) {
        attack->AddComponent<TriggerWithPlayerInTutorial>();
        Marker(*attack);
    }
    if (auto* way = Place(level, "WayPoint")) {
        auto* w = way->AddComponent<TutorialWayPoints>();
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
