#include "field/Roket.h"

#include "field/BlockBase.h"
#include "field/PlayLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/PoolManager.h"

void Roket::SetRoket() {
    isDestory = false;
    if (!rb) rb = GetComponent<Rigidbody2D>();
    if (Collider2D* area = GetComponent<Collider2D>()) area->enabled(true);
    if (rb) {
        // A reused rocket still carries the speed of its last flight.
        rb->velocity(Vector2{});
        rb->angularVelocity(0.0f);
        rb->AddRelativeForce(Vector2{0.0f, kImpulse}, ForceMode2D::Impulse);
    }
    flown_ = 0.0;
}

void Roket::FixedUpdate() {
    if (isDestory) return;
    // The rocket leaves the physics world inside a step, on the same step at any frame rate: a
    // frame-timed leave would reorder the broadphase under the volley flying then.
    flown_ += Time::fixedDeltaTime();
    // Above the field there is nothing left to hit; the trigger leaves the physics world there,
    // so a turn change later in the flight finds the world as it would without a rocket.
    if (transform()->position().y > PlayLayout::kTopY + kClearance)
        if (Collider2D* area = GetComponent<Collider2D>(); area && area->enabled()) area->enabled(false);
    if (flown_ + 1e-9 < kLifeTime) return;
    isDestory = true;
    PoolManager::Despawn(gameObject());
}

void Roket::OnTriggerEnter2D(Collider2D* other) {
    if (isDestory || !other) return;
    GameObject* object = other->gameObject();
    if (!object->CompareTag("Block")) return;
    if (BlockBase* block = object->GetComponent<BlockBase>()) block->Destory();
}
