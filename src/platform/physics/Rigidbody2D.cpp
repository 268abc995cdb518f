/*
 * Forwards a component's settings, motion and forces to its Box2D body, while PhysicsWorld
 * creates, disables and frees that body. Two states steer the code: body_ may outlive a
 * deactivation, whereas index_ is 0 or more only while the body is in the world's list. Settings
 * are stored in fields and copied to a body if there is one; velocities go to the body only while
 * it is listed, otherwise to fields. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace

// Can run after OnDestroy has already released the body, so DestroyBody must tolerate a second
// call.
Rigidbody2D::~Rigidbody2D() { PhysicsWorld::DestroyBody(*this); }

void Rigidbody2D::OnEnable() { PhysicsWorld::EnableBody(*this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::DisableBody(*this); }
void Rigidbody2D::OnDestroy() { PhysicsWorld::DestroyBody(*this); }

void Rigidbody2D::bodyType(RigidbodyType2D type) {
    if (type == type_) return;
    // Stored first because ApplyType reads the component's current type.
    type_ = type;
    PhysicsWorld::ApplyType(*this);
}

// While the body is out of the simulation, velocities wait in the fields for the next activation.
Vector2 Rigidbody2D::velocity() const { return index_ >= 0 ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::velocity(Vector2 value) {
    if (index_ >= 0)
        body_->SetLinearVelocity(ToB2(value));
    else
        velocity_ = value;
}

float Rigidbody2D::angularVelocity() const {
    // Box2D reports radians per second, so pi comes back as 180.
    return index_ >= 0 ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::angularVelocity(float degreesPerSecond) {
    if (index_ >= 0)
        body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    else
        angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::gravityScale(float value) {
    gravityScale_ = value;
    if (body_) body_->SetGravityScale(value);
}

void Rigidbody2D::linearDrag(float value) {
    // Negative drag is clamped, so -0.5 is stored as 0 and damping never adds speed.
    linearDrag_ = value < 0.0f ? 0.0f : value;
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::angularDrag(float value) {
    angularDrag_ = value < 0.0f ? 0.0f : value;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::mass(float kilograms) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // old mass stays.
    if (!(kilograms > 0.0f)) {
        Debug::LogError("Rigidbody2D::mass refused: " + std::to_string(kilograms) + " is not above 0");
        return;
    }
    mass_ = kilograms;
    PhysicsWorld::ApplyMass(*this);
}

void Rigidbody2D::freezeRotation(bool value) {
    freezeRotation_ = value;
    if (!body_) return;
    body_->SetFixedRotation(value);
    // SetFixedRotation makes Box2D recompute mass from the fixtures, so the component's own mass
    // has to be applied again.
    PhysicsWorld::ApplyMass(*this);
}

void Rigidbody2D::collisionDetectionMode(CollisionDetectionMode2D mode) {
    detection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::isBullet(bool value) {
    collisionDetectionMode(value ? CollisionDetectionMode2D::Continuous : CollisionDetectionMode2D::Discrete);
}

void Rigidbody2D::simulated(bool value) {
    simulated_ = value;
    if (index_ >= 0) body_->SetEnabled(value);
}

Vector2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : transform()->position().xy(); }

void Rigidbody2D::position(Vector2 world) {
    Transform* t = transform();
    // Keeps the transform's z, which the 2D body knows nothing about.
    t->position({world.x, world.y, t->position().z});
    if (!body_) return;
    body_->SetTransform(ToB2(world), body_->GetAngle());
    // Records the version after the write, so this change is not taken for an outside move at the
    // next sync.
    syncedVersion_ = t->version();
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform()->angle(); }

void Rigidbody2D::rotation(float degrees) {
    Transform* t = transform();
    t->angle(degrees);
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    syncedVersion_ = t->version();
}

void Rigidbody2D::MovePosition(Vector2 world) {
    // With no listed body there is no step to carry the move, so it becomes an immediate teleport.
    if (index_ < 0) {
        position(world);
        return;
    }
    hasMove_ = true;
    // A second call before the step replaces the first target.
    moveTarget_ = world;
    PhysicsWorld::MoveRequested();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (index_ < 0) {
        Debug::LogWarning("Rigidbody2D::AddForce ignored: '" + gameObject()->name + "' is not simulated");
        return;
    }
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (index_ < 0) {
        Debug::LogWarning("Rigidbody2D::AddRelativeForce ignored: '" + gameObject()->name + "' is not simulated");
        return;
    }
    // Rotates the vector without translating it: at 90 degrees, (1, 0) becomes (0, 1).
    AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (index_ < 0) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// False without a body, so IsAwake is then true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
