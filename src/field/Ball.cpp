#include "field/Ball.h"

#include <algorithm>

#include "field/CtrGame.h"
#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/PoolManager.h"

void Ball::Awake() {
    if (!rb) rb = GetComponent<Rigidbody2D>();
    if (!circleCollider) circleCollider = GetComponent<CircleCollider2D>();
}

void Ball::SetData(int damageValue) {
    damage = damageValue;
    isReset = false;
    _isDestoryOn = false;
    const Player* player = Player::instance();
    Vector2 direction{0.0f, 1.0f};
    if (player && player->shotRot) direction = player->shotRot->transform()->up().normalized();
    if (rb) {
        // A pooled ball comes back at rest; clearing makes sure one impulse is all it carries.
        rb->velocity({});
        rb->AddRelativeForce(direction * speed, ForceMode2D::Impulse);
    }
    if (circleCollider) circleCollider->enabled(true);
}

void Ball::OnCollisionEnter2D(const Collision2D& /*collision*/) {
    if (CtrGame* game = CtrGame::instance()) game->ShotSound();
    _isDestoryOn = true;
}

void Ball::OnTriggerEnter2D(Collider2D* other) { Landing(other); }

void Ball::OnTriggerStay2D(Collider2D* other) { Landing(other); }

void Ball::Landing(const Collider2D* other) {
    if (!_isDestoryOn || !other || !other->gameObject()->CompareTag("InTrigger")) return;
    Player* player = Player::instance();
    if (!player) return;
    if (player->isFirst) {
        MoveBall();
        return;
    }
    player->isFirst = true;
    player->SetNextPositionX(transform()->position().x);
    Reset();
}

void Ball::MoveBall() {
    if (circleCollider) circleCollider->enabled(false);
    if (rb) rb->velocity({});
    FlyHome(0.15f);
}

void Ball::ReturnBall() {
    if (rb) rb->velocity({});
    if (circleCollider) circleCollider->enabled(false);
    // A ball already sliding home starts its recall from where it is.
    FlyHome(0.25f);
}

void Ball::FlyHome(float seconds) {
    KillTweens(transform());
    const Player* player = Player::instance();
    const Vector3 home = player ? player->nextPosition : transform()->position();
    TweenMove(transform(), home, seconds).SetEase(Ease::OutCubic);
    homeLeft_ = seconds;
}

void Ball::FixedUpdate() {
    if (homeLeft_ <= 0.0) return;
    // Back in the pool inside a step, on the same step at any frame rate: the pool hands the
    // next volley its balls in the order they came back, and the physics world keeps that order.
    homeLeft_ -= Time::fixedDeltaTime();
    if (homeLeft_ > 1e-9) return;
    Reset();
}

void Ball::Reset() {
    if (isReset) return;
    homeLeft_ = 0.0;
    KillTweens(transform());
    isFirst = false;
    isReset = true;
    _isDestoryOn = false;
    if (Player* player = Player::instance()) {
        auto& flying = player->activeBall;
        flying.erase(std::remove(flying.begin(), flying.end(), this), flying.end());
    }
    PoolManager::Despawn(gameObject(), 0.0f);
}
