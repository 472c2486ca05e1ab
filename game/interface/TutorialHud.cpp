#include "game/interface/TutorialHud.h"

void TutorialHud::Start() { EnableControls(true); }

void TutorialHud::NextBtn() { GameplayHud::NextBtn(); }
