#include "field/DragRotation.h"

#include <cmath>

#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/Player.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {
// The field takes no aim while play is locked or while the rocket's column picker is up (the
// launcher is hidden then, and a volley fired from it would never leave).
bool Locked() {
    const CtrGame* game = CtrGame::instance();
    if (!game || game->IsLock()) return true;
    const ButtonRocket* rocket = ButtonRocket::instance();
    return rocket && rocket->IsChoosing();
}
}  // namespace

float DragRotation::AimAngle(Vector2 pivot, Vector2 target) {
    const Vector2 d = (target - pivot).normalized();
    const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.0f;
    return Mathf::Clamp(angle, -kMaxAngle, kMaxAngle);
}

void DragRotation::Aim(Vector2 screenPosition) {
    const Camera* camera = Camera::main();
    if (!camera || !playerCenter) return;
    const Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    playerCenter->angle(AimAngle(playerCenter->position().xy(), world.xy()));
}

void DragRotation::OnPointerDown(const PointerEventData& eventData) {
    isInteractable = false;
    if (!playerCenter || Locked()) return;
    isInteractable = true;
    Aim(eventData.position);
}

void DragRotation::OnDrag(const PointerEventData& eventData) {
    if (Locked() || !playerCenter || !isInteractable) return;
    Aim(eventData.position);
}

void DragRotation::OnPointerUp(const PointerEventData& /*eventData*/) {
    if (Locked() || !playerCenter || !isInteractable) return;
    isInteractable = false;
    if (Player* player = Player::instance()) player->ShotBall();
}
