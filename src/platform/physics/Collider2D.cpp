/*
 * Passes a collider's life cycle and property changes on to PhysicsWorld, which makes, updates and
 * removes the fixture. Detach does nothing without a fixture, so disable, destroy and the
 * destructor may follow one another. An offset or size change edits the live shape, while a
 * trigger change replaces the fixture.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"

Collider2D::~Collider2D() { PhysicsWorld::Detach(*this); }

void Collider2D::OnEnable() { PhysicsWorld::Attach(*this); }
void Collider2D::OnDisable() { PhysicsWorld::Detach(*this); }
void Collider2D::OnDestroy() { PhysicsWorld::Detach(*this); }

void Collider2D::isTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    Rebuild();
}

void Collider2D::offset(Vector2 local) {
    if (local == offset_) return;
    offset_ = local;
    ShapeChanged();
}

void Collider2D::sharedMaterial(const PhysicsMaterial2D& material) {
    // Stored even without a fixture, since Attach reads it when one is made.
    material_ = material;
    PhysicsWorld::RefreshMaterial(*this);
}

Rect Collider2D::bounds() const {
    if (!fixture_) return {};
    const b2Shape* shape = fixture_->GetShape();
    b2AABB box;
    shape->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    // Polygons carry a thin skin that is not part of the size the game asked for.
    const float skin = shape->GetType() == b2Shape::e_polygon ? shape->m_radius : 0.0f;
    // Box2D widens a polygon's box by the skin on each side, so the corner moves in by one skin
    // and each length loses two.
    return {box.lowerBound.x + skin, box.lowerBound.y + skin, box.upperBound.x - box.lowerBound.x - 2.0f * skin,
            box.upperBound.y - box.lowerBound.y - 2.0f * skin};
}

bool Collider2D::OverlapPoint(Vector2 world) const { return fixture_ && fixture_->TestPoint({world.x, world.y}); }

void Collider2D::ShapeChanged() { PhysicsWorld::RefreshShape(*this); }

void Collider2D::Rebuild() {
    // A trigger and a solid fixture report differently: start its contacts afresh.
    if (!fixture_) return;
    PhysicsWorld::Detach(*this);
    PhysicsWorld::Attach(*this);
}
