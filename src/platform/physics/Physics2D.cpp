/*
 * Runs the 2D simulation on Box2D and keeps it and the scene's transforms in agreement. Step
 * pushes transform, layer and matrix changes into Box2D, advances the world while the contact
 * listener queues events, writes the new poses back, and then sends the queued messages, so
 * handlers run when the world is no longer locked. Raycast, CircleCast and OverlapPoint sync first
 * too, so they see what moved since the last step. One State holds the world, the lists of live
 * bodies and colliders, the open trigger overlaps and the event queue.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// Casts longer than this are clipped: the broad phase cannot walk an infinite segment.
constexpr float kMaxCastDistance = 100000.0f;
// Shapes never shrink below this, so a block popping in from scale 0 stays a valid polygon.
constexpr float kMinExtent = 0.001f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
Vector2 WorldPosition(const Transform& t) { return t.position().xy(); }

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

// Read as unsigned so that bit 31, the sign of the int, is a layer like the others. Mask 5 holds
// layers 0 and 2.
bool InMask(int layerMask, int layer) { return (static_cast<uint32_t>(layerMask) >> layer) & 1u; }
bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }

// A touch that involves a trigger, kept from BeginContact until EndContact or until one of its
// colliders loses its fixture. EndContact finds the entry by its contact pointer.
struct Overlap {
    Collider2D* trigger;
    Collider2D* other;
    b2Contact* contact;
    uint64_t since;  // step count at which the overlap began
};

enum class EventKind : uint8_t { Collision, TriggerEnter, TriggerStay, TriggerExit };

// A message noted during a step and sent after it. The generations are those of the moment of
// noting; Dispatch compares them with the current ones to drop messages about a fixture that has
// gone since. Trigger events leave the points, normal and velocities at zero.
struct Event {
    EventKind kind;
    Collider2D* a;
    Collider2D* b;
    unsigned generationA;
    unsigned generationB;
    int pointCount;
    Vector2 points[2];
    Vector2 normal;  // from a to b
    Vector2 velocityA;
    Vector2 velocityB;
};

// A trigger message about an overlap, stamped with both fixtures as they are now.
Event OverlapEvent(EventKind kind, const Overlap& o) {
    Event e{};
    e.kind = kind;
    e.a = o.trigger;
    e.b = o.other;
    e.generationA = PhysicsWorld::Generation(*o.trigger);
    e.generationB = PhysicsWorld::Generation(*o.other);
    return e;
}

class Listener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { PhysicsWorld::BeginContact(contact); }
    void EndContact(b2Contact* contact) override { PhysicsWorld::EndContact(contact); }
};

class Filter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

struct Settings {
    Vector2 gravity{0.0f, -9.81f};
    float velocityThreshold = 1.0f;
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
};

struct State {
    State() {
        // Steps need no new memory for these lists while they stay under the reserved sizes.
        events.reserve(1024);
        overlaps.reserve(256);
        scratchColliders.reserve(64);
        scratchFixtures.reserve(64);
        ResetLayers();
    }

    void ResetLayers() {
        // Names given by the game go as well; layers 3 and 6 to 31 end up unnamed.
        for (auto& n : names) n.clear();
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        // All bits set: each layer touches every layer, itself included, until
        // IgnoreLayerCollision clears some.
        collides.fill(0xFFFFFFFFu);
    }

    // Null until WorldRef makes it, and null again after Reset.
    std::unique_ptr<b2World> world;
    Listener listener;
    Filter filter;
    Settings settings;

    std::vector<Rigidbody2D*> bodies;    // bodies in the simulation
    std::vector<Collider2D*> colliders;  // colliders with a fixture
    std::vector<Overlap> overlaps;
    std::vector<Event> events;
    std::vector<Collider2D*> scratchColliders;
    std::vector<b2Fixture*> scratchFixtures;

    std::array<std::string, Physics2D::kLayerCount> names;
    std::array<uint32_t, Physics2D::kLayerCount> collides{};  // bit j of row i: layers i and j touch
    bool matrixDirty = false;
    bool movesPending = false;  // some body has a MovePosition waiting for the next step
    // What every body and collider last agreed with: the transform change count and the layer
    // epoch. While both stand, a sync has nothing to do.
    uint64_t agreedChanges = 0;
    uint64_t agreedLayers = 0;
    // True only around the Box2D step. EndContact uses it to tell a real parting from one caused
    // by our own edits, and Step uses it to refuse a nested call.
    bool inStep = false;
    bool dispatching = false;
    uint64_t stepCount = 0;
};

// Never destroyed: components may outlive every other static at exit.
State& S() {
    static State& state = *new State;
    return state;
}

// The world is made on first use with the gravity set so far, so a gravity chosen earlier is not
// lost.
b2World& WorldRef() {
    State& s = S();
    if (!s.world) {
        s.world = std::make_unique<b2World>(ToB2(s.settings.gravity));
        s.world->SetContactListener(&s.listener);
        s.world->SetContactFilter(&s.filter);
    }
    return *s.world;
}

// A collider's fixture carries its layer and that layer's row of the collision matrix, so the
// broad phase decides a pair from the two fixtures alone. Box2D's filter has only 16-bit words:
// groupIndex holds the layer, categoryBits and maskBits the low and high halves of the row.
// Box2D never reads these itself, since the world's filter is ours.
b2Filter FilterFor(int layer) {
    // If layer 2 ignores only layer 17, its row is 0xFFFDFFFF: categoryBits is 0xFFFF, maskBits
    // 0xFFFD and groupIndex 2. The layer must be within 0..31, as it is used here as an index and
    // in ShouldCollide as a shift.
    const uint32_t row = S().collides[static_cast<size_t>(layer)];
    b2Filter f;
    f.categoryBits = static_cast<uint16_t>(row & 0xFFFFu);
    f.maskBits = static_cast<uint16_t>(row >> 16);
    f.groupIndex = static_cast<int16_t>(layer);
    return f;
}

bool Filter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Every fixture of ours has a collider; any other one touches everything, as it always did.
    if (!fixtureA->GetUserData().pointer || !fixtureB->GetUserData().pointer) return true;
    const b2Filter& a = fixtureA->GetFilterData();
    const b2Filter& b = fixtureB->GetFilterData();
    // Joins the two halves again and asks for b's bit in a's row. One row is enough because
    // IgnoreLayerCollision writes both directions.
    const uint32_t row = (static_cast<uint32_t>(a.maskBits) << 16) | a.categoryBits;
    return (row >> b.groupIndex) & 1u;
}

// Room for either shape, so building one needs no allocation. get() points into the buffer;
// CreateFixture clones the shape, so the buffer may go afterwards.
struct ShapeBuffer {
    b2CircleShape circle;
    b2PolygonShape polygon;
    bool isCircle = false;
    const b2Shape* get() const { return isCircle ? static_cast<const b2Shape*>(&circle) : &polygon; }
};

// Copies a rebuilt shape into the live one; false when nothing changed.
bool ApplyShape(const ShapeBuffer& built, b2Shape* live) {
    // The casts rely on a collider keeping its kind: a live circle must be rebuilt as a circle and
    // a live box as a box.
    if (built.isCircle) {
        auto* circle = static_cast<b2CircleShape*>(live);
        if (circle->m_p == built.circle.m_p && circle->m_radius == built.circle.m_radius) return false;
        *circle = built.circle;
        return true;
    }
    auto* polygon = static_cast<b2PolygonShape*>(live);
    bool same = polygon->m_count == built.polygon.m_count;
    // For shapes from SetAsBox the vertices settle the normals and the centroid too, so comparing
    // them is enough.
    for (int i = 0; same && i < polygon->m_count; ++i) same = polygon->m_vertices[i] == built.polygon.m_vertices[i];
    if (same) return false;
    *polygon = built.polygon;
    return true;
}

float ThresholdFor(const PhysicsMaterial2D& m) {
    // Perfectly bouncy surfaces keep bouncing however slowly something grazes them.
    return m.bounciness >= 1.0f ? 0.0f : S().settings.velocityThreshold;
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// FilterFor uses the result as an array index, so a layer outside the range is reported and
// replaced by 0.
int CheckedLayer(const GameObject& go) {
    if (ValidLayer(go.layer())) return go.layer();
    Debug::LogError("Physics: object '" + go.name + "' has layer " + std::to_string(go.layer()) +
                    " outside 0..31; using 0");
    return 0;
}

// Forgets the overlaps without queuing exit messages.
void DropOverlapsOf(const Collider2D* c) {
    auto& list = S().overlaps;
    for (size_t i = 0; i < list.size();) {
        if (list[i].trigger == c || list[i].other == c) {
            // The last entry moves into the gap and i stays put, because the moved entry has not
            // been looked at yet.
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

// The search begins at the transform itself, so a body on the collider's own object wins over one
// on an ancestor. Null means the collider is static.
Rigidbody2D* NearestRigidbody(const Transform* t) {
    for (; t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

// Placement of the collider in its body's frame.
b2Transform LocalPlacement(const Collider2D& c, const Rigidbody2D* rb) {
    b2Transform xf;
    xf.SetIdentity();
    // A static body of its own, or a body on the same object, already stands at the collider's
    // pose, so nothing is left to place.
    if (!rb || rb->gameObject() == c.gameObject()) return xf;
    const Transform* bt = rb->transform();
    const Transform* ct = c.transform();
    const float bodyAngle = bt->angle() * Mathf::Deg2Rad;
    // The world offset is turned back by the body's angle: with the body at (1, 0) turned by 90
    // degrees and the collider at (1, 2), the offset (0, 2) becomes (2, 0).
    xf.p = b2MulT(b2Rot(bodyAngle), ToB2(WorldPosition(*ct) - WorldPosition(*bt)));
    xf.q.Set(ct->angle() * Mathf::Deg2Rad - bodyAngle);
    return xf;
}

// The fixture's own filter data carries its layer (see FilterFor), so most fixtures are turned
// down without reading their collider.
bool PassesQuery(b2Fixture* f, int layerMask) {
    if (!f->GetUserData().pointer || !InMask(layerMask, f->GetFilterData().groupIndex)) return false;
    return !f->IsSensor() || S().settings.queriesHitTriggers;
}

RaycastHit2D HitOn(b2Fixture* f, Vector2 point, Vector2 normal, Vector2 centroid, float fraction, float distance) {
    RaycastHit2D hit;
    hit.collider = ColliderOf(f);
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = hit.collider->transform();
    hit.point = point;
    hit.normal = normal;
    hit.centroid = centroid;
    hit.fraction = fraction;
    // The fraction counts along the whole cast: 0.25 of a cast 20 long is a distance of 5.
    hit.distance = fraction * distance;
    return hit;
}

// Fixtures on layerMask whose boxes overlap aabb, gathered into the scratch list.
std::vector<b2Fixture*>& Candidates(const b2AABB& aabb, int layerMask) {
    struct Gather final : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        int mask;
        bool ReportFixture(b2Fixture* f) override {
            if (PassesQuery(f, mask)) out->push_back(f);
            return true;
        }
    } gather;
    // The list is shared and the next call clears it, so a caller must be done with one result
    // before asking for another. Only boxes were compared; the exact shape test is left to the
    // caller.
    auto& out = S().scratchFixtures;
    out.clear();
    gather.out = &out;
    gather.mask = layerMask;
    WorldRef().QueryAABB(&gather, aabb);
    return out;
}

// Where several fixtures cover the point, the first one the broad phase hands over wins, with no
// rule as to which that is.
b2Fixture* FixtureAtPoint(Vector2 point, int layerMask) {
    const b2Vec2 p = ToB2(point);
    b2AABB box;
    // The box only has to catch the candidates; TestPoint decides with the exact shape.
    box.lowerBound = p - b2Vec2(kMinExtent, kMinExtent);
    box.upperBound = p + b2Vec2(kMinExtent, kMinExtent);
    for (b2Fixture* f : Candidates(box, layerMask))
        if (f->TestPoint(p)) return f;
    return nullptr;
}

// b2World::RayCast, except that fixtures the query turns down are skipped before their shape
// is tested: in a field full of balls most boxes along a ray belong to them.
void RayCastWorld(b2RayCastCallback& callback, const b2Vec2& from, const b2Vec2& to, int layerMask) {
    struct Wrapper {
        const b2BroadPhase* broadPhase;
        b2RayCastCallback* callback;
        int mask;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            // Returning the present maximum leaves the ray at its length, so a fixture that is
            // turned down does not hide those behind it.
            if (!PassesQuery(fixture, mask)) return input.maxFraction;
            b2RayCastOutput output;
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            const float fraction = output.fraction;
            // With fraction 0.25 from (0, 0) to (8, 0) the point is (2, 0).
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            // The callback's return value becomes the ray's new maximum, which is how a hit cuts
            // off everything farther away.
            return callback->ReportFixture(fixture, point, output.normal, fraction);
        }
    };
    const b2BroadPhase& broadPhase = WorldRef().GetContactManager().m_broadPhase;
    Wrapper wrapper{&broadPhase, &callback, layerMask};
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = from;
    input.p2 = to;
    broadPhase.RayCast(&wrapper, input);
}

void BuildShape(const Collider2D& c, const b2Transform& place, ShapeBuffer& out) {
    // The geometry is already scaled but still in the collider's own frame; place carries it into
    // the frame of the body that holds the fixture.
    const Collider2D::Geometry g = c.ShapeGeometry(c.transform()->lossyScale());
    out.isCircle = g.circle;
    if (g.circle) {
        out.circle.m_p = b2Mul(place, ToB2(g.center));
        out.circle.m_radius = std::max(g.radius, kMinExtent);
    } else {
        out.polygon.SetAsBox(std::max(g.halfSize.x, kMinExtent), std::max(g.halfSize.y, kMinExtent),
                             b2Mul(place, ToB2(g.center)), place.q.GetAngle());
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lists

namespace {

// Each item knows its slot (index, -1 when out), so leaving the list is a swap with the last.
template <class T>
void AddTo(std::vector<T*>& list, T& item, int T::*index) {
    // An item that is already listed keeps its slot, so tracking it twice adds no second entry.
    if (item.*index >= 0) return;
    item.*index = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, int T::*index) {
    if (item.*index < 0) return;
    // Taking B out of A, B, C, D gives A, D, C, with D now at slot 1. If the item is itself the
    // last, it is written over itself, and the -1 at the end must therefore come after the move.
    T* last = list.back();
    list[static_cast<size_t>(item.*index)] = last;
    last->*index = item.*index;
    list.pop_back();
    item.*index = -1;
}

}  // namespace

void PhysicsWorld::Track(Rigidbody2D& rb) { AddTo(S().bodies, rb, &Rigidbody2D::index_); }
// Without this flag SyncTransforms could return early in a step where no transform changed, and
// the requested move would not happen.
void PhysicsWorld::MoveRequested() { S().movesPending = true; }
void PhysicsWorld::Untrack(Rigidbody2D& rb) { RemoveFrom(S().bodies, rb, &Rigidbody2D::index_); }
void PhysicsWorld::Track(Collider2D& c) { AddTo(S().colliders, c, &Collider2D::index_); }
void PhysicsWorld::Untrack(Collider2D& c) { RemoveFrom(S().colliders, c, &Collider2D::index_); }

// The counter is private to Collider2D; this lets the free helpers here read it.
unsigned PhysicsWorld::Generation(const Collider2D& c) { return c.generation_; }

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::EnableBody(Rigidbody2D& rb) {
    const Transform* t = rb.transform();
    const b2Vec2 p = ToB2(WorldPosition(*t));
    const float angle = t->angle() * Mathf::Deg2Rad;
    // The Box2D body is made once. DisableBody keeps it, so a later enable only places it again
    // and switches it on.
    const bool created = rb.body_ == nullptr;
    if (created) {
        b2BodyDef def;
        def.type = ToB2(rb.type_);
        def.position = p;
        def.angle = angle;
        def.linearDamping = rb.linearDrag_;
        def.angularDamping = rb.angularDrag_;
        def.gravityScale = rb.gravityScale_;
        def.fixedRotation = rb.freezeRotation_;
        def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
        def.enabled = rb.simulated_;
        // Leads from the Box2D body back to the component, which Forget needs. The static bodies
        // made in Attach leave it 0.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = WorldRef().CreateBody(&def);
    } else {
        // A disabled body is not in the list that SyncBodies walks, so its pose may be out of date
        // by now.
        rb.body_->SetTransform(p, angle);
        rb.body_->SetEnabled(rb.simulated_);
        rb.body_->SetAwake(true);
    }
    // Velocities set while the object was inactive take effect now.
    rb.body_->SetLinearVelocity(ToB2(rb.velocity_));
    rb.body_->SetAngularVelocity(rb.angularVelocity_ * Mathf::Deg2Rad);
    // Box2D holds the velocities from here on. velocity_ is used again to park a kinematic body's
    // velocity while it sweeps to a MovePosition target.
    rb.velocity_ = {};
    rb.angularVelocity_ = 0.0f;
    // The body now stands where the transform does, so the next sync must not take this for a
    // teleport.
    rb.syncedVersion_ = t->version();
    Track(rb);
    // A body that was only disabled kept body_, so colliders that came up in the meantime have
    // attached to it already.
    if (!created) return;

    // Colliders that came up before this body (or sit on a farther body) move onto it.
    auto& found = S().scratchColliders;
    found.clear();
    rb.gameObject()->GetComponentsInChildren<Collider2D>(found, false);
    for (Collider2D* c : found) {
        // Left alone are colliders without a fixture, those already on this body and those with
        // another body nearer to them.
        if (!c->fixture_ || c->rigidbody_ == &rb || NearestRigidbody(c->transform()) != &rb) continue;
        // Attach returns at once while a fixture exists, so the old one has to go first.
        Detach(*c);
        Attach(*c);
    }
    // Attach does this for each collider it adds, but a body without colliders would otherwise not
    // get its mass_.
    ApplyMass(rb);
}

void PhysicsWorld::DisableBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // A body that comes back from the pool starts at rest, as a freshly made one would.
    rb.body_->SetLinearVelocity(b2Vec2_zero);
    rb.body_->SetAngularVelocity(0.0f);
    // Box2D ends the body's contacts here. This is outside the step, so EndContact closes their
    // overlaps without exit messages.
    rb.body_->SetEnabled(false);
    // A move asked for before switching off must not carry the body away when it comes back.
    rb.hasMove_ = false;
    Untrack(rb);
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    DisableBody(rb);
    // The body takes its fixtures with it, so the colliders let go first. This runs from
    // destructors too, when the hierarchy may be half gone: a collider left behind gets a
    // fixture again on its next enable rather than now.
    for (Collider2D* c : rb.colliders_) {
        DropOverlapsOf(c);
        // Makes the events still queued about this fixture stale, so Dispatch passes over them.
        ++c->generation_;
        Untrack(*c);
        c->fixture_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    rb.colliders_.clear();
    if (S().world) S().world->DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void PhysicsWorld::ApplyType(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.body_->SetType(ToB2(rb.type_));
    // Box2D's SetType works the mass out again from the shapes, so mass_ has to be put back.
    ApplyMass(rb);
}

// Gives a dynamic body exactly mass_, whatever the area of its shapes. Box2D first works out mass,
// centre and inertia from density 1; the centre is kept and the inertia scaled to the new mass.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.type_ != RigidbodyType2D::Dynamic) return;
    rb.body_->ResetMassData();
    b2MassData md;
    rb.body_->GetMassData(&md);
    if (md.mass > 0.0f) {
        const float offsetSq = b2Dot(md.center, md.center);
        // md.I is taken about the body's origin, so the part due to the offset of the centre is
        // removed, the rest scaled, and the offset part added for the new mass. With mass 2, I 5,
        // offsetSq 1 and mass_ 4: 5 - 2 = 3, 3 * 2 = 6, 6 + 4 = 10.
        const float centralI = md.I - md.mass * offsetSq;
        md.I = centralI * (rb.mass_ / md.mass) + rb.mass_ * offsetSq;
    } else {
        // No shape gives any mass: all of mass_ sits at the origin, and zero inertia means that
        // torques do not turn the body.
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = rb.mass_;
    rb.body_->SetMassData(&md);
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::Attach(Collider2D& c) {
    if (c.fixture_) return;
    const Transform* t = c.transform();
    Rigidbody2D* rb = NearestRigidbody(t);
    if (rb && !rb->body_) rb = nullptr;  // that body adopts this collider when it first comes up

    b2Body* body = rb ? rb->body_ : nullptr;
    // With no body to ride on, the collider gets a static one of its own. ownBody_ being set tells
    // Detach to destroy that body and SyncColliders to move it.
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(WorldPosition(*t));
        def.angle = t->angle() * Mathf::Deg2Rad;
        c.ownBody_ = WorldRef().CreateBody(&def);
        body = c.ownBody_;
    }

    ShapeBuffer shape;
    BuildShape(c, LocalPlacement(c, rb), shape);
    b2FixtureDef fd;
    fd.shape = shape.get();
    // With one density for all, each shape weighs by its area; ApplyMass then scales the total to
    // mass_.
    fd.density = 1.0f;
    fd.friction = c.material_.friction;
    fd.restitution = c.material_.bounciness;
    fd.restitutionThreshold = ThresholdFor(c.material_);
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // layer_ remembers what the filter was built from, so SyncColliders can tell when the object's
    // layer has changed.
    c.layer_ = CheckedLayer(*c.gameObject());
    fd.filter = FilterFor(c.layer_);
    c.fixture_ = body->CreateFixture(&fd);
    c.rigidbody_ = rb;
    c.syncedVersion_ = t->version();
    Track(c);
    if (rb) {
        rb->colliders_.push_back(&c);
        // Creating a fixture makes Box2D work out the body's mass afresh, which overwrites mass_
        // until this call.
        ApplyMass(*rb);
    }
}

void PhysicsWorld::Detach(Collider2D& c) {
    if (!c.fixture_) return;
    // Must come before the fixture is destroyed: Box2D then reports the end of its contacts, and
    // EndContact should find no entry to turn into an exit message.
    DropOverlapsOf(&c);
    ++c.generation_;
    Untrack(c);
    if (c.ownBody_) {
        // The body takes its only fixture with it.
        S().world->DestroyBody(c.ownBody_);
    } else if (Rigidbody2D* rb = c.rigidbody_) {
        rb->body_->DestroyFixture(c.fixture_);
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        // What is left on the body has a new centre and inertia, and Box2D has just replaced the
        // mass.
        ApplyMass(*rb);
    }
    c.fixture_ = nullptr;
    c.ownBody_ = nullptr;
    c.rigidbody_ = nullptr;
}

void PhysicsWorld::RefreshShape(Collider2D& c) {
    if (!c.fixture_) return;
    ShapeBuffer shape;
    // Uses the body the fixture sits on now and does not search for a nearer one.
    BuildShape(c, LocalPlacement(c, c.rigidbody_), shape);
    // A collider that only moved along with its body ends here, with its contacts and the body's
    // mass untouched.
    if (!ApplyShape(shape, c.fixture_->GetShape())) return;
    // Re-placing the body at its own pose refreshes the broad-phase boxes and keeps contacts.
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    // A shape of another size or place shifts the body's centre of mass and inertia.
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsWorld::RefreshMaterial(Collider2D& c) {
    if (!c.fixture_) return;
    b2Fixture* f = c.fixture_;
    f->SetFriction(c.material_.friction);
    f->SetRestitution(c.material_.bounciness);
    f->SetRestitutionThreshold(ThresholdFor(c.material_));
    // A contact mixes the values of its two fixtures when it is made and keeps them, so live
    // contacts must be told to mix again.
    for (b2ContactEdge* edge = f->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        // The list belongs to the body, which may carry other colliders as well.
        if (contact->GetFixtureA() != f && contact->GetFixtureB() != f) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
        contact->ResetRestitutionThreshold();
    }
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsWorld::SyncTransforms(float stepSeconds) {
    State& s = S();
    // A sync on behalf of a query passes 0: poses are brought up to date, but MovePosition targets
    // wait for a real step.
    const bool moves = stepSeconds > 0.0f && s.movesPending;
    const bool moved = Transform::changeCount() != s.agreedChanges;
    const bool relayered = s.matrixDirty || GameObject::layerEpoch() != s.agreedLayers;
    // Comparing two counters saves the walk over all bodies and colliders when nothing has changed
    // since the last sync.
    if (!moves && !moved && !relayered) return;
    // Bodies go first, because RefreshShape places a body again at the pose Box2D holds, which
    // should be the new one by then.
    if (moves || moved) SyncBodies(stepSeconds);
    if (moved || relayered) SyncColliders(moved);
    s.agreedChanges = Transform::changeCount();
    s.agreedLayers = GameObject::layerEpoch();
}

void PhysicsWorld::SyncBodies(float stepSeconds) {
    State& s = S();
    if (stepSeconds > 0.0f) s.movesPending = false;
    for (Rigidbody2D* rb : s.bodies) {
        const Transform* t = rb->transform();
        const unsigned v = t->version();
        if (v != rb->syncedVersion_) {
            rb->syncedVersion_ = v;
            // Something other than WriteBack moved the object: the body jumps there without
            // sweeping and keeps its velocity.
            rb->body_->SetTransform(ToB2(WorldPosition(*t)), t->angle() * Mathf::Deg2Rad);
        }
        // Comes after the transform check, so a requested move wins over a position written since
        // the last step.
        if (rb->hasMove_ && stepSeconds > 0.0f) {
            if (rb->type_ == RigidbodyType2D::Kinematic) {
                // Sweep there during the step so whatever is in the way gets pushed.
                rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
                // Box2D moves a kinematic body by velocity times time: a target 0.5 away in a step
                // of 0.02 s needs 25 units/s. hasMove_ stays set, so that WriteBack knows it has
                // to restore the parked velocity.
                const b2Vec2 delta = ToB2(rb->moveTarget_) - rb->body_->GetPosition();
                rb->body_->SetLinearVelocity((1.0f / stepSeconds) * delta);
            } else {
                // Other body types jump to the target at once, so nothing is left for WriteBack to
                // undo.
                rb->body_->SetTransform(ToB2(rb->moveTarget_), rb->body_->GetAngle());
                rb->hasMove_ = false;
            }
        }
    }
}

void PhysicsWorld::SyncColliders(bool moved) {
    State& s = S();
    // Each fixture carries a copy of its layer's row, so a change of the matrix means new filter
    // data for all of them.
    const bool refilterAll = s.matrixDirty;
    s.matrixDirty = false;
    for (Collider2D* c : s.colliders) {
        const GameObject* go = c->gameObject();
        if (go->layer() != c->layer_ || refilterAll) {
            c->layer_ = CheckedLayer(*go);
            c->fixture_->SetFilterData(FilterFor(c->layer_));  // refilters the fixture's contacts too
        }
        if (!moved) continue;
        const Transform* t = c->transform();
        const unsigned v = t->version();
        if (v == c->syncedVersion_) continue;
        c->syncedVersion_ = v;
        if (c->ownBody_) c->ownBody_->SetTransform(ToB2(WorldPosition(*t)), t->angle() * Mathf::Deg2Rad);
        // A collider on a child object may have shifted within its body, or its scale may have
        // changed. If neither is so, ApplyShape finds no difference and stops there.
        RefreshShape(*c);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : S().bodies) {
        // SyncBodies has already cleared the flag of the other types, so only swept kinematic
        // bodies come in here.
        if (rb->hasMove_) {
            // A kinematic body swept to its MovePosition target gets its own velocity back.
            rb->hasMove_ = false;
            rb->body_->SetLinearVelocity(ToB2(rb->velocity_));
            rb->velocity_ = {};
        }
        if (rb->type_ == RigidbodyType2D::Static) continue;
        b2Body* body = rb->body_;
        if (!body->IsAwake() || !body->IsEnabled()) continue;
        Transform* t = rb->transform();
        const b2Vec2 p = body->GetPosition();
        const Vector3 current = t->position();
        // The simulation knows no z, so the transform keeps its own.
        if (current.x != p.x || current.y != p.y) t->position({p.x, p.y, current.z});
        if (!rb->freezeRotation_) {
            const float degrees = body->GetAngle() * Mathf::Rad2Deg;
            if (t->angle() != degrees) t->angle(degrees);
        }
        // Our own write is not a teleport, nor a reason to rebuild the colliders riding along.
        const unsigned v = t->version();
        rb->syncedVersion_ = v;
        // Only colliders on the body's own object share the transform whose version was just read;
        // those on children keep their old mark for SyncColliders to compare.
        for (Collider2D* c : rb->colliders_)
            if (c->gameObject() == rb->gameObject()) c->syncedVersion_ = v;
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    State& s = S();
    Event e{};
    if (fa->IsSensor() || fb->IsSensor()) {
        // Puts the trigger first, as Overlap expects. With two triggers the order stays as Box2D
        // gave it.
        if (!fa->IsSensor()) std::swap(a, b);
        // The step count lets Step leave out the stay message in the step where the overlap began.
        s.overlaps.push_back({a, b, contact, s.stepCount});
        e.kind = EventKind::TriggerEnter;
    } else {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.kind = EventKind::Collision;
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
        e.normal = FromB2(wm.normal);
        // Read before the solver has answered this contact, so these are the speeds of the impact.
        // Taken at the contact point, they include the bodies' spin.
        e.velocityA = FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]));
        e.velocityB = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]));
    }
    e.a = a;
    e.b = b;
    e.generationA = a->generation_;
    e.generationB = b->generation_;
    // Queued and not sent, because Box2D locks the world during the step and a handler may want to
    // change it.
    s.events.push_back(e);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    State& s = S();
    auto& list = s.overlaps;
    for (size_t i = 0; i < list.size(); ++i) {
        // Contacts between two solid fixtures were not put on this list, so their end passes
        // without an event.
        if (list[i].contact != contact) continue;
        // Copied first, since the next line writes the last entry over this one.
        const Overlap o = list[i];
        list[i] = list.back();
        list.pop_back();
        // Outside the step a contact ends because we switched something off: no message then.
        if (s.inStep) s.events.push_back(OverlapEvent(EventKind::TriggerExit, o));
        return;
    }
}

namespace {

// A changed generation shows that the fixture was removed since the event was noted, even if the
// collider has a new one now. The other tests turn away colliders that are switched off or whose
// object is going.
bool Alive(const Collider2D* c, unsigned generation) {
    return PhysicsWorld::Generation(*c) == generation && c->fixture() && c->isActiveAndEnabled() &&
           !c->gameObject()->destroyed();
}

template <class Send>
void SendToObject(const Collider2D* receiver, Send&& send) {
    // Only components on the collider's own object are told, not those on the object of its body
    // further up.
    const auto& components = receiver->gameObject()->components();
    // Indices: a handler may add components.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled()) send(c);
    }
}

Collision2D CollisionFor(const Event& e, bool forA) {
    Collider2D* self = forA ? e.a : e.b;
    Collider2D* other = forA ? e.b : e.a;
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->attachedRigidbody();
    c.otherRigidbody = self->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    c.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) c.points[i] = e.points[i];
    c.point = e.points[0];
    // The stored normal runs from a to b, and the receiver is to see it pointing at itself, so a
    // gets it reversed.
    c.normal = forA ? -e.normal : e.normal;
    // With b falling at (0, -5) onto a resting a, a is told (0, -5) and b is told (0, 5).
    c.relativeVelocity = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    return c;
}

void Deliver(const Event& e, bool toA) {
    Collider2D* self = toA ? e.a : e.b;
    // Both sides of a trigger pair get the message, each with the opposite collider as its
    // argument.
    Collider2D* other = toA ? e.b : e.a;
    switch (e.kind) {
        case EventKind::Collision: {
            const Collision2D collision = CollisionFor(e, toA);
            SendToObject(self, [&](Component* c) { c->OnCollisionEnter2D(collision); });
            break;
        }
        case EventKind::TriggerEnter: SendToObject(self, [&](Component* c) { c->OnTriggerEnter2D(other); }); break;
        case EventKind::TriggerStay: SendToObject(self, [&](Component* c) { c->OnTriggerStay2D(other); }); break;
        case EventKind::TriggerExit: SendToObject(self, [&](Component* c) { c->OnTriggerExit2D(other); }); break;
    }
}

}  // namespace

void PhysicsWorld::Dispatch() {
    State& s = S();
    s.dispatching = true;
    // Indices and copies: handlers switch colliders off, which edits the overlap list.
    // What a handler does stops the messages still waiting, not the other half of its own pair:
    // both sides of one contact hear about it, as they touched in the same step.
    for (size_t i = 0; i < s.events.size(); ++i) {
        const Event e = s.events[i];
        if (!Alive(e.a, e.generationA) || !Alive(e.b, e.generationB)) continue;
        Deliver(e, true);
        Deliver(e, false);
    }
    s.events.clear();
    s.dispatching = false;
}

// Cuts the components loose from a world about to be destroyed, so that no body or collider keeps
// a pointer into it. The components themselves live on.
void PhysicsWorld::Forget() {
    State& s = S();
    // Bodies of inactive objects are in no list; the world still knows them all.
    if (s.world) {
        for (b2Body* body = s.world->GetBodyList(); body; body = body->GetNext()) {
            auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
            // Static bodies made for single colliders carry no component; their colliders are
            // handled in the loop below.
            if (!rb) continue;
            rb->body_ = nullptr;
            rb->index_ = -1;
            rb->hasMove_ = false;
            rb->colliders_.clear();
        }
    }
    for (Collider2D* c : s.colliders) {
        c->index_ = -1;
        ++c->generation_;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
    }
    s.bodies.clear();
    s.colliders.clear();
    s.overlaps.clear();
    s.events.clear();
}

// ---------------------------------------------------------------------------------------------
// Public service

namespace Physics2D {

void SetLayerName(int layer, std::string_view name) {
    if (!ValidLayer(layer)) {
        Debug::LogError("Physics2D::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    S().names[static_cast<size_t>(layer)] = std::string(name);
}

int NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = S().names;
    // If two layers share a name, the lower number is returned.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerToName(int layer) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return ValidLayer(layer) ? S().names[static_cast<size_t>(layer)] : none;
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::LogError("Physics2D::IgnoreLayerCollision: layers " + std::to_string(layerA) + ", " +
                        std::to_string(layerB) + " must be within 0..31");
        return;
    }
    State& s = S();
    // Written in both directions to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in
    // row 3 and bit 3 in row 5.
    auto set = [&](int row, int column) {
        uint32_t& bits = s.collides[static_cast<size_t>(row)];
        const uint32_t bit = 1u << column;
        bits = ignore ? bits & ~bit : bits | bit;
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // The fixtures still hold their old rows; the next sync hands out the new ones.
    s.matrixDirty = true;
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return ((S().collides[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0;
}

Vector2 gravity() { return S().settings.gravity; }

void gravity(Vector2 value) {
    S().settings.gravity = value;
    if (S().world) S().world->SetGravity(ToB2(value));
}

float velocityThreshold() { return S().settings.velocityThreshold; }

void SetVelocityThreshold(float unitsPerSecond) {
    // Written as a negated comparison so that NaN is turned away along with negative speeds.
    if (!(unitsPerSecond >= 0.0f)) {
        Debug::LogError("Physics2D::SetVelocityThreshold: needs a speed of 0 or more");
        return;
    }
    S().settings.velocityThreshold = unitsPerSecond;
    // Fixtures and their contacts hold copies of the threshold, so the live ones are updated here.
    // Those made later read the new value in ThresholdFor.
    for (Collider2D* c : S().colliders) PhysicsWorld::RefreshMaterial(*c);
}

int velocityIterations() { return S().settings.velocityIterations; }
void velocityIterations(int count) { S().settings.velocityIterations = std::max(1, count); }
int positionIterations() { return S().settings.positionIterations; }
void positionIterations(int count) { S().settings.positionIterations = std::max(1, count); }
bool queriesHitTriggers() { return S().settings.queriesHitTriggers; }
void queriesHitTriggers(bool value) { S().settings.queriesHitTriggers = value; }
bool queriesStartInColliders() { return S().settings.queriesStartInColliders; }
void queriesStartInColliders(bool value) { S().settings.queriesStartInColliders = value; }

void SyncTransforms() {
    // With no world there are no fixtures to bring up to date, and a sync alone does not make one.
    if (S().world) PhysicsWorld::SyncTransforms(0.0f);
}

b2World* World() { return &WorldRef(); }

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.normalized();
    // A direction without length gives no ray; the negated test also catches a distance that is
    // NaN.
    if (dir == Vector2{} || !(distance >= 0.0f)) return {};
    SyncTransforms();
    const float length = std::min(distance, kMaxCastDistance);
    // Box2D's ray cast does not report a shape that already contains the start, so that case is
    // asked for separately. It gives a hit at fraction 0 with the normal facing back along the
    // ray.
    if (S().settings.queriesStartInColliders)
        if (b2Fixture* inside = FixtureAtPoint(origin, layerMask))
            return HitOn(inside, origin, -dir, origin, 0.0f, length);
    // A cast of length 0 is a point test, which was done above if the settings want it.
    if (length <= 0.0f) return {};

    // RayCastWorld hands over only fixtures the query accepts.
    struct Closest final : b2RayCastCallback {
        b2Fixture* fixture = nullptr;
        b2Vec2 point = b2Vec2_zero;
        b2Vec2 normal = b2Vec2_zero;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            // Each report is nearer than the one before, because the returned fraction shortens
            // the ray, so the last one written is the closest.
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            return t;  // only nearer hits from here on
        }
    } closest;
    RayCastWorld(closest, ToB2(origin), ToB2(origin + dir * length), layerMask);
    if (!closest.fixture) return {};
    return HitOn(closest.fixture, FromB2(closest.point), FromB2(closest.normal), FromB2(closest.point),
                 closest.fraction, length);
}

RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.normalized();
    if (dir == Vector2{} || !(distance >= 0.0f) || !(radius > 0.0f)) return {};
    SyncTransforms();
    const float length = std::min(distance, kMaxCastDistance);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start;
    start.Set(ToB2(origin), 0.0f);

    const b2Vec2 end = ToB2(origin + dir * length);
    b2AABB sweep;
    // The box covers the whole sweep: from (0, 0) to (10, 0) with radius 1 it spans (-1, -1) to
    // (11, 1).
    sweep.lowerBound = b2Min(start.p, end) - b2Vec2(radius, radius);
    sweep.upperBound = b2Max(start.p, end) + b2Vec2(radius, radius);
    auto& candidates = Candidates(sweep, layerMask);

    b2Fixture* best = nullptr;
    // Starts above 1, the end of the cast, so that a hit right at the end still counts as better.
    float bestFraction = 2.0f;
    b2Vec2 bestPoint = b2Vec2_zero;
    b2Vec2 bestNormal = b2Vec2_zero;
    for (b2Fixture* f : candidates) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        // The circle touches this fixture before it moves. Either nothing can be nearer and the
        // search ends, or the settings leave such fixtures out altogether.
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, start, xf)) {
            if (!S().settings.queriesStartInColliders) continue;
            best = f;
            bestFraction = 0.0f;
            bestPoint = start.p;
            bestNormal = -ToB2(dir);
            break;
        }
        if (length <= 0.0f) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = start;
        // Only the circle travels; the fixture stays where it is, and out.lambda is the share of
        // the way the circle gets.
        in.translationB = end - start.p;
        b2ShapeCastOutput out;
        // On a tie the earlier candidate stays.
        if (!b2ShapeCast(&out, &in) || out.lambda >= bestFraction) continue;
        best = f;
        bestFraction = out.lambda;
        bestPoint = out.point;
        bestNormal = out.normal;
    }
    if (!best) return {};
    // Where the circle's centre is at the hit, as opposed to the touching point: from (0, 0) along
    // (1, 0), length 8 and fraction 0.5 give (4, 0).
    const Vector2 centroid = origin + dir * (length * bestFraction);
    return HitOn(best, FromB2(bestPoint), FromB2(bestNormal), centroid, bestFraction, length);
}

Collider2D* OverlapPoint(Vector2 point, int layerMask) {
    SyncTransforms();
    b2Fixture* f = FixtureAtPoint(point, layerMask);
    return f ? ColliderOf(f) : nullptr;
}

void Step(float seconds) {
    State& s = S();
    if (!(seconds > 0.0f)) return;
    // A step from a handler would add to the event queue that Dispatch is still working through.
    if (s.dispatching || s.inStep) {
        Debug::LogError("Physics2D::Step refused: called from inside a physics message");
        return;
    }
    b2World& world = WorldRef();
    // Given the real step length, this also turns waiting MovePosition targets into velocities or
    // jumps.
    PhysicsWorld::SyncTransforms(seconds);
    s.inStep = true;
    world.Step(seconds, s.settings.velocityIterations, s.settings.positionIterations);
    s.inStep = false;
    // Done before the messages go out, so handlers find the transforms at their new poses.
    PhysicsWorld::WriteBack();
    for (const Overlap& o : s.overlaps) {
        // An overlap that begins in step 7 gets its enter message then and its first stay message
        // in step 8.
        if (o.since == s.stepCount) continue;  // entered during this step
        // Added behind the step's own events, so enter and exit messages go out before the stays.
        s.events.push_back(OverlapEvent(EventKind::TriggerStay, o));
    }
    // Counted up only after the loop above, which compares with the number BeginContact wrote down
    // during this step.
    ++s.stepCount;
    PhysicsWorld::Dispatch();
}

void Reset() {
    State& s = S();
    // Must run while the world still exists, as it walks the world's own list of bodies.
    PhysicsWorld::Forget();
    s.world.reset();
    s.settings = Settings{};
    s.ResetLayers();
    s.matrixDirty = false;
    s.movesPending = false;
    s.agreedChanges = Transform::changeCount() - 1;  // the next sync looks at everything
    s.stepCount = 0;
}

}  // namespace Physics2D

// Unknown names are skipped with a warning and the rest still count. With the default names,
// "Default" and "Water" give 1 | 16 = 17; no names at all give 0.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = Physics2D::NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning("LayerMask::GetMask: no layer named '" + std::string(name) + "'");
            continue;
        }
        mask |= 1u << layer;
    }
    // A mask with layer 31 turns into a negative int, which InMask reads as unsigned again.
    return static_cast<int>(mask);
}
