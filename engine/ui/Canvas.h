#pragma once
// The root of a tree of widgets. A screen-space canvas lays its widgets out on a reference
// resolution (a landscape phone screen) and scales them to the real screen; a world-space
// canvas sits in the 3D scene (a fighter's health bar and name) and faces the camera
// through its own transform.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Behaviour {
public:
    ProfileGroup profileGroup() const override { return ProfileGroup::Interface; }
    CanvasMode renderMode = CanvasMode::ScreenSpace;
    Vector2 referenceResolution{1920, 1080};
    // 0 scales with the screen width, 1 with the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws on top and takes pointers first
    // World-space canvases: metres per canvas unit.
    float worldUnitsPerUnit = 0.01f;

    // Screen pixels per canvas unit on a screen of the given size.
    float ScaleFactor(Vector2 screenSize) const;

    // Creation order, which the interface system keeps its canvases in.
    uint64_t creationOrder() const { return creationOrder_; }

protected:
    // The first canvas brings the interface system (and input) into its world, so that
    // pointers, keys and controllers reach the widgets from the first frame on.
    void Awake() override;
    // Enabled canvases on active objects are listed with the interface system, so that laying
    // out a frame does not search every object of the world.
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t creationOrder_ = NextCreationOrder();
    static uint64_t NextCreationOrder();
};

}  // namespace engine::ui
