#pragma once
// The tutorial's HUD: the gameplay HUD without the count-down.
#include "game/interface/GameplayHud.h"

class TutorialHud : public GameplayHud {
public:
    void NextBtn() override;

protected:
    void Start() override;
};
