#pragma once
// What the traps share: finding the fighter behind a contact, and the close-up camera that
// shows the player being launched.
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
}
class Controller;
class PlayerController;

namespace hazards {

// The fighter a collider belongs to: the one on its object, else the one on its body's object.
Controller* FighterOf(engine::Collider& collider);
// The fighter that carries the colliding physics body, or whose limb it is: a bot walks
// with a kinematic capsule that meets no kinematic trap part, so its limbs are what a trap hits.
Controller* FighterOf(const engine::Collision& collision);
// The object a contact counts as: the fighter's own when one of its limbs was hit, else the
// colliding object itself (its tag is what the traps check).
engine::GameObject* Toucher(const engine::Collision& collision);
// The player's fighter behind an object tagged "Player", if that is what it is.
PlayerController* PlayerOf(engine::GameObject& object);

// A glove or spring striking up meets a body: a fighter is launched by `springForce` at `angle`
// and the hit box goes off at once (the launch is the spring's: a glove still rising into the
// launched fighter's limbs would shove it on to three times the speed, off the map). Returns
// whether the body counts as a fighter's at all; `isPlayer` tells whether it is the player's.
bool StrikeUp(const engine::Collision& collision, int angle, float springForce, engine::Collider* hitBox,
              bool& isPlayer);

// Hides the player's controls and switches on the match driver's close-up camera; the
// camera gives a short shake when it has one.
// Every trap's close-up is set off the player and aimed at it: left where it was, it missed the flight.
void PropHitCloseUp();

}  // namespace hazards
