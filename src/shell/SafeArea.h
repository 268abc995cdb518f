#pragma once
// Fits a UI rectangle to the device's safe area (the part without notches).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RectTransform;

class SafeArea : public Component {
public:
    RectTransform* safeArea = nullptr;
    // Last computed anchors (z stays 0).
    Vector3 saAnchorMin;
    Vector3 saAnchorMax;

    // Sets the rectangle's anchors from the safe area and the screen size in pixels.
    void UpdateSafeArea();
};
