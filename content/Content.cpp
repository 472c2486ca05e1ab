#include "content/Content.h"

#include "content/hud/HudTemplates.h"
#include "content/scenes/GameScenes.h"

namespace content {

void RegisterAll() {
    RegisterHudTemplates();
    RegisterGameScenes();
}

}  // namespace content
