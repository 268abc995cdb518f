#pragma once
// Engine side of the physics service: keeps bodies and fixtures in step with the components.
// Only Rigidbody2D, Collider2D and Physics2D call these.

class Collider2D;
class Rigidbody2D;
class b2Contact;

class PhysicsWorld {
public:
    // Creates the body on first activation, or switches it back on and moves it to the transform.
    static void EnableBody(Rigidbody2D& body);
    // Takes the body out of the simulation, keeping it for the next activation.
    static void DisableBody(Rigidbody2D& body);
    // Frees the body and the fixtures on it.
    static void DestroyBody(Rigidbody2D& body);
    // Sets the body's mass, keeping the inertia the collider shapes give it.
    static void ApplyMass(Rigidbody2D& body);
    // Gives a live body the component's current body type (and the mass that type has).
    static void ApplyType(Rigidbody2D& body);

    // Builds the fixture on the nearest body (or a static body of its own).
    static void Attach(Collider2D& collider);
    // Frees the fixture and forgets every overlap and pending message of the collider.
    static void Detach(Collider2D& collider);
    // Re-reads size, offset and placement into the live shape.
    static void RefreshShape(Collider2D& collider);
    // Re-reads friction, bounciness and the bounce threshold into the fixture and its contacts.
    static void RefreshMaterial(Collider2D& collider);

    // Step phases. SyncTransforms (stepSeconds 0 for a query: no moves) brings bodies and
    // fixtures to their transforms and layers, and returns at once while nothing changed.
    static void SyncTransforms(float stepSeconds);
    static void SyncBodies(float stepSeconds);
    static void SyncColliders(bool moved);
    // After the step: finishes kinematic moves and writes body poses to the transforms.
    static void WriteBack();
    static void Dispatch();
    static void Forget();  // drops every body and fixture pointer before the world goes

    // Membership of the lists the step walks.
    static void Track(Rigidbody2D& body);
    static void Untrack(Rigidbody2D& body);
    static void Track(Collider2D& collider);
    static void Untrack(Collider2D& collider);
    // A body has a MovePosition for the next step.
    static void MoveRequested();
    // Stamp of a collider's fixture; changes whenever the fixture goes.
    static unsigned Generation(const Collider2D& collider);

    // Contact listener entry points.
    static void BeginContact(b2Contact* contact);
    static void EndContact(b2Contact* contact);
};
