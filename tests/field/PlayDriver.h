#pragma once
// Plays the launcher like a person would: waits until aiming is open, presses on the field
// towards an aim angle, drags, and lifts the finger to fire. Angles are degrees from straight
// up, positive to the left (as the aim pivot turns). Also lists what stands on the field.

#include <vector>

#include "field/BlockBase.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "harness/Harness.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace PlayDriver {

// The aim pivot (the guide line's object), or null before the play scene runs.
inline Transform* Pivot() {
    const Player* player = Player::instance();
    return player && player->guideLine ? player->guideLine->transform() : nullptr;
}

// Screen point (pixels, origin bottom-left) reach world units from the pivot along angle.
inline Vector2 ScreenPointAt(float angle, float reach = 3.0f) {
    const Transform* pivot = Pivot();
    const Camera* camera = Camera::main();
    if (!pivot || !camera) return {};
    const Vector2 world = pivot->position().xy() + Mathf::UpRotated(angle) * reach;
    return camera->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
}

// The field's pieces of type T (Block, BlockBall) still standing, oldest row first.
template <class T>
std::vector<T*> OnField() {
    std::vector<T*> out;
    if (const CtrBlock* field = CtrBlock::instance())
        for (const BlockGroup* row : field->blockGroups)
            for (BlockBase* piece : row->blockBases)
                if (auto* t = dynamic_cast<T*>(piece)) out.push_back(t);
    return out;
}

// True once the play controller lets the player aim.
inline bool AimOpen() {
    const CtrGame* game = CtrGame::instance();
    return game && !game->IsLock();
}

// Runs frames until aiming is open; false when it stays locked for maxSeconds.
inline bool WaitForAim(Harness& h, float maxSeconds = 10.0f) { return h.RunUntil(AimOpen, maxSeconds); }

// Presses straight above the launcher and drags to the aim angle (stays pressed).
inline void Aim(Harness& h, float angle) {
    h.PointerDown(ScreenPointAt(0.0f));
    h.Frame();
    h.PointerDrag(ScreenPointAt(angle * 0.5f));
    h.Frame();
    h.PointerDrag(ScreenPointAt(angle));
    h.Frame();
}

// Aims at angle and releases: the volley leaves on the release frame.
inline void Fire(Harness& h, float angle) {
    Aim(h, angle);
    h.PointerUp(ScreenPointAt(angle));
    h.Frame();
}

// Waits for aiming to open, fires at angle and waits until the turn has come back to aiming.
inline bool PlayTurn(Harness& h, float angle, float maxSeconds = 30.0f) {
    if (!WaitForAim(h, maxSeconds)) return false;
    Fire(h, angle);
    return WaitForAim(h, maxSeconds);
}

}  // namespace PlayDriver
