#include "field/DragRotation.h"

#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {
// The field takes no aim while play is locked or while the rocket's column picker is up (the
// launcher is hidden then, and a volley fired from it would never leave).
bool Locked() {
    // A replay aims by its record.
    if (RunReplay::BlocksInput()) return true;
    const CtrGame* game = CtrGame::instance();
    if (!game || game->IsLock()) return true;
    const ButtonRocket* rocket = ButtonRocket::instance();
    return rocket && rocket->IsChoosing();
}
}  // namespace

float DragRotation::AimAngle(Vector2 pivot, Vector2 target) {
    const Vector2 d = (target - pivot).normalized();
    const float angle = Mathf::Atan2Deg(d.y, d.x) - 90.0f;
    return Mathf::Clamp(angle, -kMaxAngle, kMaxAngle);
}

void DragRotation::Aim(Vector2 screenPosition) {
    const Camera* camera = Camera::main();
    if (!camera || !playerCenter) return;
    const Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    playerCenter->angle(AimAngle(playerCenter->position().xy(), world.xy()));
}

bool DragRotation::AboveLauncher(Vector2 screenPosition) const {
    const Camera* camera = Camera::main();
    if (!camera || !playerCenter) return false;
    const Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    return world.y >= playerCenter->position().y;
}

void DragRotation::ShowLine(bool shown) {
    GuideLine* line = playerCenter ? playerCenter->gameObject()->GetComponent<GuideLine>() : nullptr;
    if (!line || shown == !lineHidden_) return;
    lineHidden_ = !shown;
    if (shown)
        line->GuidelineOn();
    else
        line->GuidelineOff();
}

void DragRotation::OnPointerDown(const PointerEventData& eventData) {
    isInteractable = false;
    if (!playerCenter || Locked()) return;
    // Below the launcher lie the bottom buttons, shown or not: a press there would aim at the
    // clamp's right-hand limit and the lift would fire the whole volley along it.
    if (!AboveLauncher(eventData.position)) return;
    isInteractable = true;
    ShowLine(true);
    Aim(eventData.position);
}

void DragRotation::OnDrag(const PointerEventData& eventData) {
    if (Locked() || !playerCenter || !isInteractable) return;
    const bool above = AboveLauncher(eventData.position);
    ShowLine(above);
    if (above) Aim(eventData.position);
}

void DragRotation::OnPointerUp(const PointerEventData& eventData) {
    if (Locked() || !playerCenter || !isInteractable) return;
    isInteractable = false;
    if (!AboveLauncher(eventData.position)) {
        ShowLine(false);
        return;
    }
    if (Player* player = Player::instance()) player->ShotBall();
}
