#pragma once
// A body simulated by the physics world. Colliders on its object and its children move with it.
// For a dynamic body the simulation drives the transform; moving the transform teleports it.
// Units: world units, units per second, degrees, degrees per second, kilograms.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // Dynamic bodies are moved by the simulation, kinematic ones by their velocity only.
    RigidbodyType2D bodyType() const { return type_; }
    void bodyType(RigidbodyType2D type);

    // Linear velocity, units/s.
    Vector2 velocity() const;
    void velocity(Vector2 value);
    // Angular velocity, degrees/s counter-clockwise.
    float angularVelocity() const;
    void angularVelocity(float degreesPerSecond);

    // Multiplier of world gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void gravityScale(float value);
    // Velocity damping per second.
    float linearDrag() const { return linearDrag_; }
    void linearDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value);
    // Mass in kilograms, whatever the collider sizes (default 1).
    float mass() const { return mass_; }
    void mass(float kilograms);
    // A frozen body never turns.
    bool freezeRotation() const { return freezeRotation_; }
    void freezeRotation(bool value);
    // Continuous detection also sweeps against other moving bodies, so fast bodies never tunnel.
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void collisionDetectionMode(CollisionDetectionMode2D mode);
    bool isBullet() const { return detection_ == CollisionDetectionMode2D::Continuous; }
    void isBullet(bool value);
    // A body that is not simulated neither moves nor touches anything.
    bool simulated() const { return simulated_; }
    void simulated(bool value);

    // Body position in world units and rotation in degrees.
    Vector2 position() const;
    void position(Vector2 world);
    float rotation() const;
    void rotation(float degrees);
    // Moves the body to a world position during the next step (kinematic bodies sweep there).
    void MovePosition(Vector2 world);

    // Pushes through the centre: Force in newtons over the step, Impulse in N*s at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Like AddForce with force given in the body's own axes.
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Turning push, N*m (Force) or N*m*s (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Puts the body to rest until something touches it, or wakes it at once.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // The world body, null while the object has never been active (engine internals).
    b2Body* body() const { return body_; }

    // The body joins the world on activation (at the transform, velocities set meanwhile
    // applied), leaves it at rest on deactivation and is freed with the component.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    b2Body* body_ = nullptr;
    int index_ = -1;              // slot in the world's body list
    unsigned syncedVersion_ = 0;  // transform version the body last agreed with
    std::vector<Collider2D*> colliders_;
    bool hasMove_ = false;
    Vector2 moveTarget_{};

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_{};  // kept while there is no body
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
};
