#pragma once
// The flying rocket (pooled, one at most): flies straight up its column, destroying every
// block it passes, and goes back to its pool 3 s after launch.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class Collider2D;
class Rigidbody2D;

class Roket : public Component {
public:
    // Found on the rocket's own object on first use.
    Rigidbody2D* rb = nullptr;
    // Returned to its pool by its timer.
    bool isDestory = false;

    // Impulse along the rocket's up axis at launch (N*s).
    static constexpr float kImpulse = 18.0f;
    // Seconds of game time from launch to the return.
    static constexpr float kLifeTime = 3.0f;

    // Starts the flight and the 3 s timer.
    void SetRoket();
    // Waits 3 s, then returns the rocket to its pool.
    Routine CheckTimerCo();

    // Every block the rocket meets is destroyed.
    void OnTriggerEnter2D(Collider2D* other) override;
};
