#pragma once
// Base of the collider shapes. A collider belongs to the nearest Rigidbody2D on its object or
// an ancestor; without one it is static and follows its transform. Sizes scale with lossyScale.
// A switched-off collider has no fixture: it touches nothing and gets no messages.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
class Rigidbody2D;
struct b2Transform;

class Collider2D : public Component {
public:
    Collider2D() = default;
    ~Collider2D() override;

    // A trigger reports overlaps instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);
    // Shape centre relative to the object, local units (scaled by the transform).
    Vector2 offset() const { return offset_; }
    void offset(Vector2 local);
    // Friction and bounciness of the surface.
    PhysicsMaterial2D sharedMaterial() const { return material_; }
    void sharedMaterial(const PhysicsMaterial2D& material);

    // The body this collider moves with, or null when static.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // World-space box around the shape; empty while switched off.
    Rect bounds() const;
    // True when the world point lies inside the shape.
    bool OverlapPoint(Vector2 world) const;
    // Layer the collider filters with (its object's layer as of the last sync).
    int filterLayer() const { return layer_; }

    // The fixture, null while switched off (engine internals).
    b2Fixture* fixture() const { return fixture_; }

    // The fixture exists exactly while the collider is enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in the object's frame with scale applied, world units.
    struct Geometry {
        bool circle = false;
        Vector2 center{};
        float radius = 0.0f;  // circle
        Vector2 halfSize{};   // box
    };
    virtual Geometry ShapeGeometry(Vector3 scale) const = 0;

protected:
    // Brings the live shape up to date after a size change.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    void Rebuild();

    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body of a collider without a Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;
    int index_ = -1;  // slot in the world's collider list
    unsigned syncedVersion_ = 0;
    unsigned generation_ = 0;  // rises whenever the fixture goes, so stale messages are dropped
    int layer_ = 0;

    bool isTrigger_ = false;
    Vector2 offset_{};
    PhysicsMaterial2D material_{};
};
