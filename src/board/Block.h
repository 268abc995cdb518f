#pragma once
// A numbered block: each ball contact takes the ball's damage off the count; at zero it breaks,
// raises the turn's combo and shows the combo label.

#include "board/BlockBase.h"

class ParticleSystem;
class Sprite;

class Block : public BlockBase {
public:
    SpriteRenderer* shadow = nullptr;
    // Played on every hit.
    ParticleSystem* fxHit = nullptr;
    // The count SetData gave the block.
    int bHealth = 0;
    // Picture index chosen at SetData.
    float bSpriteCount = 0.0f;
    // Per-turn coefficients of the picture index.
    float valueB = 0.1f;
    float valueA = 0.11f;

    void OnEnable() override;

    void SetData(int health) override;
    void InDamage(const Collision2D& collision) override;
    void Reset() override;
    void HitFx() override;
    // Fades the block in and lets it settle onto its row over 0.2 s.
    void InAnimation();

    // Subtracts damage, breaks the block at zero and updates its look.
    void TakeDamage(int damage);
    // Picture index for a turn with these coefficients, clamped to spriteCount - 1.
    static float SpriteIndexForTurn(int turn, float valueB, float valueA, int spriteCount);
    // Picture index of the damage look for a remaining count.
    static int DamageSpriteIndex(float bSpriteCount, int bHealth, int blockHealth);

private:
    void ShowCount();
};
