#pragma once
// A numbered block: each ball contact takes the ball's damage off the count; at zero it breaks,
// raises the turn's combo and shows the combo label.

#include "field/BlockBase.h"

class ParticleSystem;
class Sprite;

class Block : public BlockBase {
public:
    SpriteRenderer* shadow = nullptr;
    // Played on every hit.
    ParticleSystem* fxHit = nullptr;
    // A soft light over the picture that flares on every hit; may be null.
    SpriteRenderer* hitFlash = nullptr;
    // The count SetData gave the block.
    int bHealth = 0;
    // Picture index chosen at SetData.
    float bSpriteCount = 0.0f;
    // Per-turn coefficients of the picture index.
    float valueB = 0.1f;
    float valueA = 0.11f;

    // Back to the start pose whenever the block is shown.
    void OnEnable() override;

    // Count, picture by turn, and the entry fade (0.2 s).
    void SetData(int health) override;
    // Flinch, then the colliding ball's damage.
    void InDamage(const Collision2D& collision) override;
    // Hidden start pose: picture and shadow transparent, scale 1, 0.3 above its row.
    void Reset() override;
    // Count pop, hit sparks and flash, picture squeeze (0.2 s in all).
    void HitFx() override;
    // Fades the block in and lets it settle onto its row over 0.2 s.
    void InAnimation();
    // A pop's punch: the picture squeezes and springs back (BreakFeel::look, about 0.2 s).
    void Punch();
    // Picks the same picture again from the palette in force.
    void ShowPalette() override;

    // Subtracts damage, breaks the block at zero and updates its look.
    void TakeDamage(int damage);
    // Picture index for a turn with these coefficients, clamped to spriteCount - 1.
    static float SpriteIndexForTurn(int turn, float valueB, float valueA, int spriteCount);
    // Picture index of the damage look for a remaining count.
    static int DamageSpriteIndex(float bSpriteCount, int bHealth, int blockHealth);

private:
    void ShowCount();
    // Flares the hit light and lets it fade (0.15 s).
    void Flash();

    int spriteIndex_ = 0;  // the picture shown, in either palette
};
