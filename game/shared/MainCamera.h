#pragma once
// The main camera's object, for whoever needs the view's directions (the player's movement is
// relative to it, billboards face it).
#include "engine/core/GameObject.h"

// The active camera tagged "MainCamera", else the one that renders; null without one.
engine::GameObject* MainCameraObject();
