#include "content/scenes/StartCinematic.h"

#include <memory>
#include <string>

#include "content/sounds/SoundClips.h"
#include "content/sounds/Synth.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/fighters/CinematicAnimationEvents.h"
#include "game/fighters/Controller.h"
#include "game/interface/camera/CinematicCamera.h"
#include "game/match/DummySpawnManager.h"
#include "game/match/GameManager.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace r = engine::render;
using W = Synth::Wave;

// Fighters the cinematic can light: the most bots a level has, and the player.
constexpr int kSpotlights = 8;

// A ring of light on the ground and a beam over one fighter, lit in turn as the camera comes
// to it. A spotlight whose fighter is not in this match stays dark.
class FighterSpotlight : public engine::Behaviour {
public:
    size_t index = 0;

protected:
    void OnEnable() override {
        fighter_ = CinematicCamera::FighterShown(index);
        for (engine::Transform* c : transform().children())
            c->gameObject().SetActive(static_cast<bool>(fighter_));
        LateUpdate();
    }
    void LateUpdate() override {
        if (!fighter_) return;
        // At the fighter's feet (its body's centre is 0.7 above them).
        transform().SetPosition(fighter_->transform().position() - Vector3(0, 0.68f, 0));
    }

private:
    engine::Ref<Controller> fighter_;
};

r::MaterialPtr Glow(const char* name, Color c, bool transparent) {
    auto m = std::make_shared<r::Material>();
    m->name = name;
    m->color = c;
    m->unlit = true;
    m->transparent = transparent;
    m->outlineWidth = 0;
    return m;
}

GameObject* Spotlight(GameObject& parent, int i) {
    engine::World& w = parent.world();
    GameObject* spot = w.CreateGameObject("Spotlight" + std::to_string(i), &parent.transform());
    spot->AddComponent<FighterSpotlight>()->index = static_cast<size_t>(i);
    static const r::MaterialPtr ring = Glow("CinematicRing", Color(1, 0.88f, 0.3f, 1), false);
    static const r::MaterialPtr beam = Glow("CinematicBeam", Color(1, 0.95f, 0.7f, 0.22f), true);
    GameObject* r1 = w.CreateGameObject("Ring", &spot->transform());
    r1->transform().SetLocalPosition({0, 0.04f, 0});
    auto* ringRenderer = r1->AddComponent<r::MeshRenderer>();
    ringRenderer->mesh = r::MeshBuilder::Torus(0.9f, 0.09f);
    ringRenderer->material = ring;
    GameObject* b = w.CreateGameObject("Beam", &spot->transform());
    b->transform().SetLocalPosition({0, 3.0f, 0});
    auto* beamRenderer = b->AddComponent<r::MeshRenderer>();
    beamRenderer->mesh = r::MeshBuilder::Cylinder(0.8f, 6.0f);
    beamRenderer->material = beam;
    spot->SetActive(false);
    return spot;
}

// The cinematic's sounds, by the clip's event numbers: the swoop over the arena, the drum roll
// under the fighters' spotlights and the rising sweep down to the player (synthesised when first heard).
std::vector<engine::audio::AudioClipPtr> CinematicSounds() {
    static const std::vector<engine::audio::AudioClipPtr> sounds = [] {
        std::vector<engine::audio::AudioClipPtr> s;
        s.push_back(Synth::Later(
            "cinematicSwoop", 1.4f, 71, [](Synth& x) { x.Noise(300, 2500, 0, 1.3f, 0.7f, 0.5f, 3); }, 0.45f));
        s.push_back(Synth::Later(
            "cinematicDrumRoll", 4.6f, 72,
            [](Synth& roll) {
                for (int h = 0; h < 36; ++h) {
                    const float t = 0.12f * static_cast<float>(h);
                    roll.Noise(5000, 1800, t, 0.09f, 0.35f + 0.015f * static_cast<float>(h), 0.001f, 30);
                }
                roll.Tone(W::Sine, 90, 55, 4.3f, 0.3f, 0.9f, 0.002f, 12);
            },
            0.5f));
        s.push_back(Synth::Later(
            "cinematicRise", 1.8f, 73,
            [](Synth& x) {
                x.Tone(W::Saw, 180, 720, 0, 1.7f, 0.25f, 0.4f, 0, 6, 0.01f)
                    .Noise(500, 6000, 0, 1.7f, 0.4f, 1.2f, 0);
            },
            0.45f));
        return s;
    }();
    return sounds;
}
}  // namespace

void BuildStartCinematic(GameObject& driverObject, GameManager& driver) {
    engine::World& w = driverObject.world();
    GameObject* root = w.CreateGameObject("StartCinematic", &driverObject.transform());
    root->SetActive(false);

    auto* sfx = root->AddComponent<engine::audio::AudioSource>();
    auto* events = root->AddComponent<CinematicAnimationEvents>();
    events->sfxAudioSource = sfx;
    events->cinematicSounds = CinematicSounds();
    PrepareWhereHeard(w, events->cinematicSounds);
    root->AddComponent<engine::anim::Animator>()->runtimeAnimatorController =
        engine::anim::AnimatorController::Load("anim/cinematic/start.controller.json");

    GameObject* cam = w.CreateGameObject("CinematicCamera", &root->transform());
    auto* camera = cam->AddComponent<r::Camera>();
    camera->fieldOfView = 50;
    camera->priority = 5;  // over the follow camera, under the trap close-up
    auto* director = cam->AddComponent<CinematicCamera>();

    auto* dummies = root->AddComponent<DummySpawnManager>();
    dummies->mainCinematics = root;
    // Cleared well after "Fight!" (about 10.7 s after the match began), which its camera keeps
    // to: a slow start (the fade counts frames) must not cut the camera off before it.
    dummies->cinematicDestroyTime = 16;
    // The first fighter once the bots are in (2 s) and the view over the arena is done.
    dummies->startTime = 2.9f;
    dummies->repeatTime = 0.7f;
    for (int i = 0; i < kSpotlights; ++i) {
        GameObject* spot = Spotlight(*root, i);
        dummies->characters.emplace_back(spot);
        director->spotlights.emplace_back(spot);
    }
    driver.startCinematic = root;
}

}  // namespace content
