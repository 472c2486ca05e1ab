#pragma once
// The lessons of the tutorial levels: the components of the tutorial (its handler, its
// instruction messages, the waypoint and the named triggers) set on a tutorial level's
// places, which the level's own template lays out by name ("PlayerSpawnPoint", "WayPoint",
// "TriggerAttack", "EndingPoint", "TrainingDummy", "CheckPoints/CheckPoint0", ...). The lessons
// run: walk, camera, attack, the walk to the ending point, then the throw of a training dummy,
// which completes the tutorial.
namespace engine {
class GameObject;
}

namespace content {

// The instruction texts, in the order the lessons show them.
inline constexpr const char* kTutorialMessages[] = {
    "Walk with the joystick to the glowing marker!",
    "Punch! Tap the red PUNCH button.",
    "Great hit! Walk on to the next marker.",
};

// The camera lesson's text, shown while the joystick is away, and the walk on to the attack
// marker once the joystick is back.
inline constexpr const char* kCameraLessonMessage =
    "Swipe the right of the screen (or Q / E) to look around!";
inline constexpr const char* kWalkToAttackMessage = "Walk with the joystick to the next marker!";

// The throw lesson's texts, as it goes on: the dummy standing, down, carried.
inline constexpr const char* kThrowLessonMessages[] = {
    "Punch the dummy until it falls over!",
    "It's down! Walk into it to grab it.",
    "Carry it into the glowing ring at the edge!",
};

// Adds the lessons to a tutorial level built from its places.
void AddTutorialLessons(engine::GameObject& level);
// Wraps every registered tutorial level template ("Levels/Tutorial Levels/Tutorial<n>") so that
// it carries its lessons; call after the level templates are registered.
void RegisterTutorialLessons();

}  // namespace content
