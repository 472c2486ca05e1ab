#pragma once
// Where the player hears from: put on the active camera. Spatial sources are attenuated
// with their distance to it and panned to its left or right.
#include "engine/core/Component.h"

namespace engine::audio {

class AudioListener : public Behaviour {};

}  // namespace engine::audio
