#include "field/Roket.h"

#include "field/BlockBase.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/PoolManager.h"

void Roket::SetRoket() {
    isDestory = false;
    if (!rb) rb = GetComponent<Rigidbody2D>();
    if (rb) {
        // A reused rocket still carries the speed of its last flight.
        rb->velocity(Vector2{});
        rb->angularVelocity(0.0f);
        rb->AddRelativeForce(Vector2{0.0f, kImpulse}, ForceMode2D::Impulse);
    }
    StartCoroutine(CheckTimerCo());
}

Routine Roket::CheckTimerCo() {
    co_await WaitForSeconds(kLifeTime);
    if (isDestory) co_return;
    isDestory = true;
    PoolManager::Despawn(gameObject());
}

void Roket::OnTriggerEnter2D(Collider2D* other) {
    if (isDestory || !other) return;
    GameObject* object = other->gameObject();
    if (!object->CompareTag("Block")) return;
    if (BlockBase* block = object->GetComponent<BlockBase>()) block->Destory();
}
