#pragma once
// The flying rocket (pooled, one at most): flies straight up its column, destroying every
// block it passes, and goes back to its pool 3 s after launch.

#include "platform/core/Component.h"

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
    // How far above the top wall (world units) the rocket's trigger goes off: past its own height.
    static constexpr float kClearance = 1.0f;

    // Starts the flight and the 3 s timer.
    void SetRoket();
    // Counts the flight on the physics clock and returns the rocket to its pool at 3 s.
    void FixedUpdate() override;

    // Every block the rocket meets is destroyed.
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    // Physics seconds since launch.
    double flown_ = 0.0;
};
