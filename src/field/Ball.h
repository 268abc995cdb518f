#pragma once
// One ball of a volley: launched by a single impulse along the aim, then moved by the physics
// engine. Arms itself at its first contact, reports the first landing of the volley to the
// launcher, flies home otherwise, and returns itself to its pool.

#include "platform/core/Component.h"

class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;

class Ball : public Component {
public:
    // The ball's body (the one on its object when left null).
    Rigidbody2D* rb = nullptr;
    // Set by the launcher on the first ball of each volley.
    bool isFirst = false;
    // Size of the launch impulse (N*s; units per second for a unit mass).
    float speed = 1.0f;
    // Returned to its pool since its last launch.
    bool isReset = false;
    // Count taken off a block per hit.
    int damage = 1;
    // The ball's picture (also shown by the launcher's marker).
    SpriteRenderer* spriteBall = nullptr;
    // Armed: the ball has touched a solid collider since its launch.
    bool _isDestoryOn = false;
    // The collider switched on at launch and off on the way home (the one on its object when null).
    CircleCollider2D* circleCollider = nullptr;

    // Finds the body and collider on the ball's object when the template left them unset.
    void Awake() override;

    // Launches the ball along the launcher's aim with this damage, unarmed.
    void SetData(int damage);
    // Flies to the launcher's next position in 0.15 s, then returns to the pool.
    void MoveBall();
    // Stops and flies to the launcher's next position in 0.25 s, then returns to the pool.
    void ReturnBall();
    // Returns the ball to its pool (once per launch).
    void Reset();
    // Counts a ball flying home on the physics clock and returns it to its pool on arrival.
    void FixedUpdate() override;

    // Any solid contact plays the hit sound and arms the ball.
    void OnCollisionEnter2D(const Collision2D& collision) override;
    // The floor trigger catches an armed ball.
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

private:
    // Catches an armed ball on the floor trigger: the first one moves the launcher, the rest fly to it.
    void Landing(const Collider2D* other);
    // Slides the ball home over seconds (a frame tween, for the eye) and returns it to the pool
    // after as many physics seconds.
    void FlyHome(float seconds);

    // Physics seconds until the ball flying home goes back to its pool; 0 while it flies free.
    double homeLeft_ = 0.0;
};
