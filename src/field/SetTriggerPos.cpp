/*
 * Moves a field boundary inward by the radius of the first ball template, so the object's position
 * marks where a ball's centre is when its edge meets the boundary. Start asks BallRadius, which
 * needs the Player and its ball list to be there already; without them it logs a warning and the
 * boundary stays put.
 */
#include "field/SetTriggerPos.h"

#include <algorithm>

#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/CircleCollider2D.h"

float SetTriggerPos::BallRadius() {
    const Player* player = Player::instance();
    if (!player || player->balls.empty() || !player->balls[0]) {
        Debug::LogWarning("SetTriggerPos: no ball template to read the radius from");
        return 0.0f;
    }
    const GameObject* prototype = player->balls[0]->Prototype();
    const auto* circle = prototype ? prototype->GetComponentInChildren<CircleCollider2D>(true) : nullptr;
    if (!circle) {
        Debug::LogWarning("SetTriggerPos: the first ball template has no circle collider");
        return 0.0f;
    }
    const Vector3 scale = circle->transform()->lossyScale();
    // The larger axis counts, without its sign, so a mirrored object still gives a positive
    // radius: 0.5 at scale (-0.4, 0.3) gives 0.2.
    return circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
}

void SetTriggerPos::Start() {
    const float r = BallRadius();
    Vector3 p = transform()->position();
    switch (triggerType) {
        case TriggerType::Left: p.x += r; break;
        case TriggerType::Right: p.x -= r; break;
        case TriggerType::Top: p.y -= r; break;
        case TriggerType::Bot: p.y += r; break;
        default: return;
    }
    transform()->position(p);
}
