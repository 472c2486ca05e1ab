/*
 * Turns one entry of the state table into a StateProperty and answers whether a given current
 * state blocks entering it. Read checks that required fields are present before using them, and
 * both the entry's own state and its nemesis list go through StateNamed, so an unknown name fails
 * the same way in either place.
 */
#include "game/fighters/StateProperty.h"

#include <algorithm>

namespace {

CharacterStates StateNamed(const engine::asset::Node& n) {
    // A value that is not a string becomes nullopt too, so wrong types and unknown names share one
    // error.
    const auto s = n.IsString() ? CharacterStatesFromString(n.String()) : std::nullopt;
    if (!s)
        n.Fail(
            "one of Idle, Searching, EnemySpotted, Attack, Grabbing, KnockDown, RunAwayFromEnemy, "
            "Chase, GotHit, Eliminated, GrabbedByOthers or MoveTowardsPointToThrow");
    return *s;
}

}  // namespace

bool StateProperty::IsNemesis(CharacterStates current) const {
    // An empty list matches nothing, so such a state can be entered from any current state as far
    // as this rule goes.
    return std::find(nemesisStates.begin(), nemesisStates.end(), current) != nemesisStates.end();
}

StateProperty StateProperty::Read(const engine::asset::Node& entry) {
    if (!entry.IsObject()) entry.Fail("an object describing a state");
    StateProperty p;
    if (!entry.Has("state")) entry.FailField("state", "a state name");
    p.state = StateNamed(entry["state"]);
    if (!entry.Has("nemesisStates")) entry.FailField("nemesisStates", "a list of state names (may be empty)");
    for (const engine::asset::Node& n : entry["nemesisStates"].Items())
        p.nemesisStates.push_back(StateNamed(n));
    // A negative speed or factor would run the fighter backwards from its input.
    p.movementSpeed = entry.FloatIn("movementSpeed", 0, 100);
    p.movementFactor = entry.FloatIn("movementFactor", 0, 10);
    p.canJump = entry.Bool("canJump");
    p.canDecode = entry.Bool("canDecode");
    // The key must be present even when its value is empty, so leaving the parameter out is a
    // deliberate choice.
    if (!entry.Has("stateParameter")) entry.FailField("stateParameter", "an animator parameter name or \"\"");
    p.stateParameter = entry.String("stateParameter");
    entry.Only({"state", "nemesisStates", "movementSpeed", "movementFactor", "canJump", "canDecode",
                "stateParameter"});
    return p;
}
