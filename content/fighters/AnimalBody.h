#pragma once
// The one body of the three animal fighters (Dino, Panda, Penguin), used by the player's
// templates, the bots and the menu.
//
// The fighter's own object is its capsule body (`ragdollPlayer`): origin at the capsule's
// centre, feet 0.7 below, so a fighter placed at y = 0.7 stands on a floor at y = 0. Under
// it sit an animated skeleton ("Armature": Hips, Spine, Neck, upper/lower arms and legs, a
// Tail), played by the Animator from assets/anim/fighters/, and a physical limb for each bone
// that has one ("HipsBody", "SpineBody", ...; the dino's tail too), jointed to its parent limb
// (the hips to the capsule), each with a CopyLimb or AnimationController that drives its joint
// after its bone. The visible meshes ride on the limbs, so what the player sees is the physical
// body, wobble included. ActiveRagdoll makes the body limp while the animator's "KnockDown" or
// "Dead" bool is set. What each animal looks like and weighs (skeleton, limbs, drives, colours,
// meshes, hold height) is its file in assets/animals/ (AnimalKinds.h); the rest of the body,
// the same for every animal, is built here.
//
// Bots: build the same body on a root that carries the bot's controller:
//
//   engine::Prefabs::Register("Bots/Panda", [](engine::GameObject& root) {
//       auto* ai = root.AddComponent<AnimalAiController>();
//       content::AnimalBody body = content::BuildAnimalBody(root, CharacterType::Panda, *ai);
//       ... the bot's own components (agent, vision, interaction volume) ...
//   });
//
// The builder fills every template field of the controller (kind, body parts, effects, hold
// points, attack volume, materials) and tags the root "AnimalBot", or "Player" when the
// controller is a player's; a player's body also gets the turning joint on the capsule.
// A bot's head turner (NeckRotatation) turns `controller.neckTransform`, the "Neck" bone: the
// idle and run clips leave it alone and the physical head follows it. Bots walk with the
// animator's "Speed"/"MotionSpeed" floats (the "Locomotion" state), the player with
// "BlendHorizontal"/"BlendVertical" ("DirectionMotion").
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/fighters/ActiveRagdoll.h"
#include "game/fighters/Controller.h"
#include "game/fighters/HandController.h"
#include "game/fighters/PlayerType.h"

namespace content {

inline constexpr const char* kDinoPlayerPath = "Players/Dino";
inline constexpr const char* kPandaPlayerPath = "Players/Panda";
inline constexpr const char* kPenguinPlayerPath = "Players/Penguin";
inline constexpr const char* kAnimalHitVfxPath = "Fighters/Vfx/AnimalHit";
// The splash a fighter leaves where it lands after a launch (the fighter's `meshSprites`).
inline constexpr const char* kAnimalSplashPath = "Fighters/Vfx/Splash";
inline constexpr const char* kFighterControllerAsset = "anim/fighters/fighter.controller.json";

// What the builder made, for the caller's own components.
struct AnimalBody {
    engine::GameObject* root = nullptr;
    engine::anim::Animator* animator = nullptr;
    ActiveRagdoll* ragdoll = nullptr;
    HandController* rightHand = nullptr;
    HandController* leftHand = nullptr;
    // Where a weapon in hand goes: a child of the right hand, its forward along the blade.
    engine::GameObject* weaponSlot = nullptr;
    // A swing trail along the weapon's length (off), for a weapon in hand that has none.
    engine::GameObject* weaponTrail = nullptr;
};

AnimalBody BuildAnimalBody(engine::GameObject& root, CharacterType kind, Controller& controller);

// A display figure of an animal for the menus: the fighter's own skeleton, meshes and colours,
// standing, without physics or combat parts; its animator plays the fighters' clips (the idle
// while nothing else is asked). The origin is where a fighter's is: the feet 0.7 below.
engine::anim::Animator* BuildAnimalFigure(engine::GameObject& root, CharacterType kind);

// Reads assets/animals/ again, and registers the three player templates ("Players/..."), which
// the match driver picks from, and the fighters' effect templates.
void RegisterAnimalTemplates();

// Loads the fighters' animation controller and checks it: every clip's bones exist in the
// animal skeleton and every event is one the fighters receive. A bad file throws
// engine::asset::AssetError naming the file, the field and the name.
std::shared_ptr<const engine::anim::AnimatorController> LoadFighterAnimations(
    const std::string& file = kFighterControllerAsset);

}  // namespace content
