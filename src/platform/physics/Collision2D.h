#pragma once
// What a contact message carries. Seen from the receiving object: `collider` is the incoming
// collider (the other one), `otherCollider` is the receiver's own.

#include "platform/core/Math.h"

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct Collision2D {
    Collider2D* collider = nullptr;         // the incoming collider
    Collider2D* otherCollider = nullptr;    // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;       // body of the incoming collider, or null when static
    Rigidbody2D* otherRigidbody = nullptr;  // body of the receiver's collider, or null when static
    GameObject* gameObject = nullptr;       // object of the incoming collider
    Transform* transform = nullptr;         // transform of the incoming collider
    Vector2 points[2]{};                    // contact points, world units
    int contactCount = 0;
    Vector2 point{};             // first contact point, world units
    Vector2 normal{};            // unit normal pointing from the incoming collider to the receiver
    Vector2 relativeVelocity{};  // incoming body's velocity minus the receiver's at impact, units/s
};
