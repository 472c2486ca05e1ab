#pragma once
// The match's opening cinematic, shown over the count-down: a camera of its own over the
// arena (game/interface/camera/CinematicCamera), a spotlight that comes on over each fighter in turn
// (the cinematic's characters, staged by DummySpawnManager, which also clears the cinematic
// away after its time) and its sounds on the clip's events (CinematicAnimationEvents). The
// match driver switches it on outside the tutorial.
namespace engine {
class GameObject;
}
class GameManager;

namespace content {

void BuildStartCinematic(engine::GameObject& driverObject, GameManager& driver);

}  // namespace content
