#pragma once
// Shifts a boundary object of the field inward by one ball radius on its first frame, so the
// floor trigger and the aim targets stand where a ball's centre turns.

#include "platform/core/Component.h"

class SetTriggerPos : public Component {
public:
    enum class TriggerType { Left = 0, Right = 1, Top = 2, Bot = 3 };

    // Which boundary this object is, and so which way it moves.
    TriggerType triggerType = TriggerType::Left;

    // Moves the object by the radius of the first ball template, inward per triggerType.
    void Start() override;
    // Radius of the first ball template's collider, world units (0 when there is none).
    static float BallRadius();
};
