/*
 * Builds three small scenes for watching fights and registers them with the scene manager. Stage
 * lays out the camera, light and floor they share, and BuildStage adds a dino and a panda facing
 * each other. In the two fight scenes a Choreography component then works through a timed list of
 * steps, calling the attacker's own methods so that the blows run through the game's code. The
 * weapon rack has no timeline: its fighters are armed while the scene is built.
 */
#include "content/fighters/CombatScenes.h"

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "content/fighters/AnimalBody.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/fighters/PlayerController.h"
#include "game/fighters/WeaponHandler.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::World;
namespace r = engine::render;

// Presses the attacker's buttons at set times, as a player would.
class Choreography : public engine::Behaviour {
public:
    // Both fighters must be set by the builder; while either is missing, steps that fall due are
    // passed over.
    engine::Ref<PlayerController> attacker;
    engine::Ref<PlayerController> victim;
    struct Step {
        float at;
        std::function<void(PlayerController& attacker, PlayerController& victim)> act;
    };
    // Must be in ascending order of time, since Update stops at the first step that is not yet
    // due. A step for 1 s listed after one for 2 s would wait until 2 s.
    std::vector<Step> steps;

protected:
    void Update() override {
        const float now = static_cast<float>(engine::Time::time());
        // A loop, so that a long frame catches up in order: going from 3.3 s to 4.1 s runs both
        // the 3.4 s and the 4.0 s step.
        while (next_ < steps.size() && steps[next_].at <= now) {
            if (attacker && victim) steps[next_].act(*attacker, *victim);
            // Counted even when the step could not act, so each step gets one chance and is not
            // retried.
            ++next_;
        }
    }

private:
    size_t next_ = 0;
};

struct Pair {
    PlayerController* attacker;
    PlayerController* victim;
};

void Stage(World& w) {
    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<r::Camera>()->backgroundColor = Color(0.55f, 0.8f, 0.98f, 1);
    cam->transform().SetPosition({0.3f, 2.3f, 4.4f});
    cam->transform().LookAt({0, 0.75f, 0});
    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::math::Euler(50, -30, 0));
    sun->AddComponent<r::Light>();

    auto grass = std::make_shared<r::Material>();
    grass->name = "Grass";
    grass->color = Color(0.33f, 0.62f, 0.27f, 1);
    grass->texture = r::ProceduralTexture::Checker;
    grass->textureColor = Color(0.37f, 0.68f, 0.31f, 1);
    grass->textureScale = 10;
    GameObject* floor = w.CreateGameObject("Floor");
    // The box is 1 high and centred half a unit down, which puts its top at y = 0. The collider
    // and the mesh take the same size, so the fighters stand on what is seen.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    auto* mr = floor->AddComponent<r::MeshRenderer>();
    mr->mesh = r::MeshBuilder::Box({20, 1, 20});
    mr->material = grass;
}

Pair BuildStage(World& w) {
    Stage(w);
    // The two stand at x = -0.55 and 0.55, so 1.1 apart, and are turned a quarter circle in
    // opposite directions to face each other. They start at y = 0.7, above the floor's top.
    GameObject* dino = w.Instantiate(kDinoPlayerPath, {-0.55f, 0.7f, 0}, engine::math::Euler(0, 90, 0));
    dino->name = "Dino";
    GameObject* panda = w.Instantiate(kPandaPlayerPath, {0.55f, 0.7f, 0}, engine::math::Euler(0, -90, 0));
    panda->name = "Panda";
    return {dino->GetComponent<PlayerController>(), panda->GetComponent<PlayerController>()};
}

void BuildPunchLanding(World& w) {
    const Pair pair = BuildStage(w);
    auto* show = w.CreateGameObject("Choreography")->AddComponent<Choreography>();
    show->attacker = pair.attacker;
    show->victim = pair.victim;
    show->steps = {
        {0.5f, [](PlayerController& a, PlayerController&) { a.PlayerAttack(); }},
        {1.5f, [](PlayerController& a, PlayerController&) { a.PlayerAttack(); }},
        {2.5f, [](PlayerController& a, PlayerController&) { a.PlayerFlyingKick(); }},
        {3.4f,
         [](PlayerController& a, PlayerController&) {
             // This runs long after the builder has returned, so the current world is asked for
             // instead of capturing w. The pick-up appears at the attacker's own position, 0.6 s
             // ahead of the swing. The index 1 needs at least two weapon kinds.
             World::Current().Instantiate(WeaponPickupPath(WeaponKinds()[1]), a.transform().position(),
                                          engine::math::Identity());
         }},
        {4.0f,
         [](PlayerController& a, PlayerController& v) {
             v.healthSystem->currentHealth = 20;  // this swing knocks it down
             a.PlayerAttack();
         }},
    };
}

void BuildSpinAttack(World& w) {
    const Pair pair = BuildStage(w);
    auto* show = w.CreateGameObject("Choreography")->AddComponent<Choreography>();
    show->attacker = pair.attacker;
    show->victim = pair.victim;
    // The step at 0 is due on the first Update, half a second before the first punch needs the
    // switch.
    show->steps = {
        // A fighter copies the remote switch (off here) as it wakes, which is after this builder
        // has run: the dino's own switch is turned on at the first frame instead.
        {0.0f, [](PlayerController& a, PlayerController&) { a.isRotationActive = true; }},
        {0.5f, [](PlayerController& a, PlayerController&) { a.PlayerAttack(); }},
        {1.5f, [](PlayerController& a, PlayerController&) { a.PlayerAttack(); }},
    };
}

void BuildWeaponRack(World& w) {
    Stage(w);
    // The holders take turns among the animals, however many weapons there are.
    const char* animals[] = {kDinoPlayerPath, kPandaPlayerPath, kPenguinPlayerPath};
    const auto& kinds = WeaponKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Columns are 1.2 apart starting at -1.8, so four weapons stand at -1.8, -0.6, 0.6 and
        // 1.8, centred on the camera's aim. A fifth would go to 3.0 and put the row off centre.
        const float x = -1.8f + 1.2f * static_cast<float>(i);
        w.Instantiate(WeaponPickupPath(kinds[i]), {x, 0, 1.3f}, engine::math::Identity());
        // The remainder wraps round the three animals, so the fourth holder is a dino again.
        GameObject* holder =
            w.Instantiate(animals[i % std::size(animals)], {x, 0.7f, -0.6f}, engine::math::Identity());
        holder->name = kinds[i].name;
        auto* fighter = holder->GetComponent<PlayerController>();
        // The fighter is marked as armed only when the handler reports that it enabled the weapon,
        // so the flag and the hand agree.
        if (fighter->weaponHandler && fighter->weaponHandler->enableWeapon(kinds[i].id, kinds[i].damage))
            fighter->isMeleeWeaponEquipped = true;
    }
}

}  // namespace

void RegisterCombatScenes() {
    // Makes repeated calls harmless. One name is enough to test, because the three scenes are
    // registered together.
    if (engine::SceneManager::Find(PunchLandingSceneName)) return;
    engine::SceneManager::Register(PunchLandingSceneName, PunchLandingSceneIndex, BuildPunchLanding);
    engine::SceneManager::Register(SpinAttackSceneName, SpinAttackSceneIndex, BuildSpinAttack);
    engine::SceneManager::Register(WeaponRackSceneName, WeaponRackSceneIndex, BuildWeaponRack);
}

}  // namespace content
