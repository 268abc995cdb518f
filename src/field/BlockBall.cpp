/*
 * Runs a pickup from the building of its row to its wait on the launcher's line. SetData arms the
 * trigger and starts the glow and the pulse; a ball entering the trigger leads to Collect, which
 * takes the pickup out of its row, adds it to the Player's list and lets it fall.
 */
#include "field/BlockBall.h"

#include <algorithm>

#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/Comfort.h"
#include "services/Haptic.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PoolManager.h"

namespace {

constexpr float kPulseScale = 1.12f;
constexpr float kPulseSeconds = 0.45f;

}  // namespace

void BlockBall::Awake() {
    if (!trigger) trigger = GetComponent<Collider2D>();
    if (mySprite) pictureScale_ = mySprite->transform()->localScale();
}

void BlockBall::OnDisable() {
    if (mySprite) KillTweens(mySprite->transform());
}

void BlockBall::Pulse() {
    if (!mySprite) return;
    Transform* picture = mySprite->transform();
    // A pulse may still be running when the next one starts. Ending it and going back to the
    // resting scale keeps repeated starts from enlarging the picture.
    KillTweens(picture);
    picture->localScale(pictureScale_);
    TweenScale(picture, pictureScale_ * kPulseScale, kPulseSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void BlockBall::SetData(int health) {
    if (trigger) trigger->enabled(true);
    // Ends a drop that Collect may have left running, which would pull the reused pickup off its
    // row.
    KillTweens(transform());
    Vector3 local = transform()->localPosition();
    local.y = 0.0f;
    transform()->localPosition(local);
    if (fxLoop) fxLoop->SetActive(true);
    ShowPalette();
    Pulse();
    BlockBase::SetData(health);
}

void BlockBall::Reset() {}

void BlockBall::ShowPalette() {
    const int k = Comfort::On(ComfortSetting::Colour) ? 1 : 0;
    if (mySprite && sprites[k]) mySprite->sprite = sprites[k];
    if (ParticleSystem* loop = fxLoop ? fxLoop->GetComponent<ParticleSystem>() : nullptr) {
        loop->startColor = glow[k];
        loop->endColor = glow[k].WithAlpha(0.0f);
    }
}

void BlockBall::OnTriggerEnter2D(Collider2D* other) {
    if (isDestory || !other || !other->gameObject()->CompareTag("Ball")) return;
    // Collect leaves isDestory false, so the trigger it switches off is what turns away a second
    // ball.
    if (trigger && !trigger->enabled()) return;
    Collect();
}

void BlockBall::Collect() {
    if (blockGroup) std::erase(blockGroup->blockBases, this);
    if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();
    if (fxGet) fxGet->Play();
    Haptic::Buzz(HapticCue::Pickup);
    if (trigger) trigger->enabled(false);
    if (const CtrPool* pools = CtrPool::instance()) {
        if (GameObject* fx = PoolManager::Spawn(pools->pFxBallGet, transform()->position(), 0.0f))
            PoolManager::Despawn(fx, 1.0f);
    }
    if (fxLoop) fxLoop->SetActive(false);
    SoundManager::Play(SoundList::sound_play_sfx_addball);
    Player* player = Player::instance();
    if (player) player->addBallBlock.push_back(this);
    // Under the game's transform the pickup no longer moves down with its row.
    if (CtrGame* game = CtrGame::instance()) transform()->SetParent(game->transform(), true);
    const float height = transform()->position().y;
    const float floor = player ? player->nextPosition.y : PlayLayout::kLauncherY;
    // A tenth of a second per unit of height: 3 above a floor of -4 gives 0.7 s, and a pickup
    // below the floor gets 0. The player's position sets only the duration; the drop ends at
    // kLauncherY.
    const float seconds = std::max((height - floor) * 0.1f, 0.0f);
    TweenMoveY(transform(), PlayLayout::kLauncherY, seconds).SetEase(Ease::InCubic);
}
