#pragma once
// Shakes the play camera: while a shake runs the camera jitters around the position it had on
// its first frame, inside a sphere of radius shakePower (world units).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class TiltCamera : public Component {
public:
    // A shake is running.
    bool isShaking = false;
    // Radius of the shake in world units; replaced by every Shaking call.
    float shakePower = 0.02f;
    // Length of one shake in seconds of game time.
    float time = 0.2f;
    // The camera's local position on its first frame.
    Vector3 initialPosition{};

    // Records the rest position.
    void Start() override;
    // Jitters the camera while shaking, else holds it at the rest position.
    void Update() override;

    // Starts a shake of the given radius (world units) lasting `time` seconds, unless the
    // player asked for less motion.
    void Shaking(float power);
    // Keeps isShaking set for `time` seconds of game time.
    Routine ShakingCo();

private:
    bool hasRest_ = false;
};
