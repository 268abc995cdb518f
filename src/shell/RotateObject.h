#pragma once
// Turns its object endlessly, one full turn every `time` seconds, from whenever it becomes active.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RotateObject : public Component {
public:
    Vector3 rot{0.0f, 0.0f, 1.0f};
    // Seconds per turn.
    float time = 2.0f;
    // Clockwise when true.
    bool isRight = false;

    void OnEnable() override;
    void OnDisable() override;
};
