/*
 * Runs a numbered block from its entrance to its break. Reset leaves it invisible and raised, and
 * SetData picks its picture from the turn and starts the animation that brings it into place. A
 * ball contact enters through InDamage, which plays the hit effects and then passes the damage to
 * TakeDamage. That method lowers the count, handles combo, label and break at zero, and then picks
 * the picture for what is left. The effects share the same renderers and transforms, so each one
 * kills the running tween on its target before starting its own.
 */
#include "field/Block.h"

#include <algorithm>

#include "field/Ball.h"
#include "field/BreakFeel.h"
#include "field/ComboEffect.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrPool.h"
#include "field/FadeAlpha.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "services/Haptic.h"
#include "shell/PlayManager.h"
#include "shell/PoolManager.h"

namespace {

constexpr float kStartHeight = 0.3f;
// Resting scale of the count text; HitFx pops it from 0.1 to 0.125 and back.
constexpr float kTextScale = 0.1f;
constexpr float kFlashAlpha = 0.6f;
constexpr float kFlashSeconds = 0.15f;

// Stops a fade of the renderer and sets its alpha at once.
template <class WorldRenderer>
void SetAlpha(WorldRenderer* renderer, float alpha) {
    // The kill comes first, as a running fade would overwrite the new alpha on its next update.
    KillTweens(renderer);
    renderer->color.a = alpha;
}

}  // namespace

void Block::OnEnable() { Reset(); }

// Grows linearly with the turn: coefficients 0.1 and 0.11 give about 2.1 at turn 10, and with 20
// pictures anything above 19 is held at 19.
float Block::SpriteIndexForTurn(int turn, float valueB, float valueA, int spriteCount) {
    const float t = static_cast<float>(turn);
    float index = valueB * t + valueA * t;
    const float last = static_cast<float>(spriteCount - 1);
    if (index > last) index = last;
    return index;
}

// Spreads the count over the pictures up to the starting one. With bSpriteCount 4.2 and bHealth 20
// a step is about 4.76, so 20 left gives picture 4 and 10 left gives 2. When the count is no
// larger than bSpriteCount, each point has its own picture: 3 left gives 2, and 0 is held at 0.
int Block::DamageSpriteIndex(float bSpriteCount, int bHealth, int blockHealth) {
    const float h = static_cast<float>(bHealth);
    if (bSpriteCount >= h) return std::max(blockHealth - 1, 0);
    const float step = h / bSpriteCount;
    return static_cast<int>(static_cast<float>(blockHealth) / step);
}

void Block::SetData(int health) {
    const CtrGame* game = CtrGame::instance();
    const int turn = game ? game->turnCount : 1;
    bHealth = health;
    const CtrBlock* field = CtrBlock::instance();
    const int sprites = field ? static_cast<int>(field->blockSprites.size()) : 0;
    bSpriteCount = SpriteIndexForTurn(turn, valueB, valueA, sprites);
    // Only the index is truncated; bSpriteCount keeps its fraction for the steps in
    // DamageSpriteIndex.
    spriteIndex_ = static_cast<int>(bSpriteCount);
    if (field && mySprite) mySprite->sprite = field->BlockSprite(spriteIndex_);
    InAnimation();
    BlockBase::SetData(health);
}

void Block::InAnimation() {
    if (shadow) FadeAlpha(shadow, 1.0f, 0.2f).SetEase(Ease::OutCubic);
    if (mySprite) FadeAlpha(mySprite, 1.0f, 0.2f).SetEase(Ease::OutCubic);
    // The count fades in with its block so it never shows on an empty slot.
    if (textHealht) FadeAlpha(textHealht, 1.0f, 0.2f).SetEase(Ease::OutCubic);
    // The block's collider slides with it: on the physics clock, as the rows move.
    TweenLocalMoveY(transform(), 0.0f, 0.2f).SetPhysics().SetEase(Ease::OutCubic);
}

void Block::Reset() {
    if (shadow) SetAlpha(shadow, 0.0f);
    if (hitFlash) SetAlpha(hitFlash, 0.0f);
    if (textHealht) SetAlpha(textHealht, 0.0f);
    if (mySprite) {
        SetAlpha(mySprite, 0.0f);
        KillTweens(mySprite->transform());
        // A punch or flinch killed midway would otherwise leave a reused block at an odd size.
        mySprite->transform()->localScale(Vector3::one());
    }
    // Stops a slide still in progress before the height is set; only y changes, so the block keeps
    // its column.
    KillTweens(transform());
    Vector3 local = transform()->localPosition();
    local.y = kStartHeight;
    transform()->localPosition(local);
}

void Block::InDamage(const Collision2D& collision) {
    const Ball* ball = collision.gameObject ? collision.gameObject->GetComponent<Ball>() : nullptr;
    // Effects start before the damage is applied, because a breaking hit goes on to Destory.
    HitFx();
    TakeDamage(ball ? ball->damage : 1);
}

void Block::TakeDamage(int damage) {
    blockHealth -= damage;
    ShowCount();
    if (blockHealth <= 0) {
        if (CtrGame* game = CtrGame::instance()) {
            // The combo stops rising at 10, and the haptic cue is considered only when it has just
            // risen.
            if (game->comboCount <= 9) {
                game->comboCount += 1;
                if (Haptic::IsStreakStep(game->comboCount)) Haptic::Buzz(HapticCue::Streak);
            }
            if (PlayManager* manager = PlayManager::Existing())
                manager->countHighestCombo = std::max(manager->countHighestCombo, game->comboCount);
        }
        const CtrPool* pools = CtrPool::instance();
        if (pools) {
            // The label takes the block's position, so it is spawned before Destory.
            if (GameObject* label = PoolManager::Spawn(pools->pComboEffect, transform()->position(), 0.0f)) {
                if (ComboEffect* combo = label->GetComponent<ComboEffect>()) combo->SetCombo();
            }
        }
        // Drops any overshoot, such as 3 - 5 = -2, so the picture choice below works from 0.
        blockHealth = 0;
        Destory();
        if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();
    }
    if (const CtrBlock* field = CtrBlock::instance(); field && mySprite) {
        spriteIndex_ = DamageSpriteIndex(bSpriteCount, bHealth, blockHealth);
        mySprite->sprite = field->BlockSprite(spriteIndex_);
    }
}

// Looks the current index up again without recalculating it, so the damage look is kept.
void Block::ShowPalette() {
    if (const CtrBlock* field = CtrBlock::instance(); field && mySprite)
        mySprite->sprite = field->BlockSprite(spriteIndex_);
}

void Block::ShowCount() {
    // A hit larger than the count shows 0, never a negative count, for the frame before the break.
    ShowHealth(std::max(blockHealth, 0));
}

void Block::Flash() {
    if (!hitFlash) return;
    // Restarts from full flash strength, so rapid hits do not add up.
    SetAlpha(hitFlash, kFlashAlpha);
    FadeAlpha(hitFlash, 0.0f, kFlashSeconds).SetEase(Ease::OutQuad);
}

void Block::Punch() {
    if (!mySprite || isDestory) return;
    const BreakFeel::Look& look = BreakFeel::look;
    Transform* picture = mySprite->transform();
    KillTweens(picture);
    // Copied into the callback, so the return uses the duration read when the punch began.
    const float back = look.punchOut;
    TweenScale(picture, look.punchScale, look.punchIn).SetEase(Ease::OutCubic).OnComplete([picture, back] {
        TweenScale(picture, 1.0f, back).SetEase(Ease::OutBack);
    });
}

void Block::HitFx() {
    if (textHealht) {
        Transform* text = textHealht->transform();
        KillTweens(text);
        // Snapped back to rest first, so repeated hits cannot make the text creep larger.
        text->localScale(Vector3::one() * kTextScale);
        TweenScale(text, kTextScale * 1.25f, 0.05f).SetEase(Ease::OutCubic).OnComplete([text] {
            TweenScale(text, kTextScale, 0.05f).SetEase(Ease::OutCubic);
        });
    }
    if (fxHit) fxHit->Play();
    Flash();
    if (mySprite) {
        KillTweens(mySprite);
        // A flinch starts from where the last one is: tweens fighting over one scale would
        // flicker, and under a stream of balls they pile up by the thousand.
        Transform* picture = mySprite->transform();
        KillTweens(picture);
        TweenScale(picture, 0.95f, 0.1f).SetEase(Ease::OutCubic).OnComplete([picture] {
            TweenScale(picture, 1.0f, 0.1f).SetEase(Ease::OutCirc);
        });
    }
}
