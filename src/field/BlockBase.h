#pragma once
// Shared part of the numbered blocks and the +ball pickups of a row.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BlockGroup;
class SpriteRenderer;
class TextRenderer;
struct Collision2D;

class BlockBase : public Component {
public:
    // The row that holds the block.
    BlockGroup* blockGroup = nullptr;
    // The block's picture.
    SpriteRenderer* mySprite = nullptr;
    // The count shown on the block; may be null.
    TextRenderer* textHealht = nullptr;
    // Set on the +ball template.
    bool isBall = false;
    // Remaining count.
    int blockHealth = 0;
    // Destroyed since its last SetData: contacts and pickups are ignored.
    bool isDestory = false;
    // Widest the count may be, in the label's own units (0: any width); longer counts shrink.
    float textFitWidth = 0.0f;

    // Gives the block its count (and shows it).
    virtual void SetData(int health);
    // Applies the damage of the ball in the contact.
    virtual void InDamage(const Collision2D& collision);
    // Removes the block from play and returns it to its pool; runs once per SetData.
    virtual void Destory();
    // Back to the hidden start pose.
    virtual void Reset();
    // The flinch of a hit.
    virtual void HitFx();
    // Shows the picture of the palette in force (the colour-safe one or the default).
    virtual void ShowPalette() {}

    // The colour of the picture the block shows now (its break bursts in it).
    Color ShownColor() const;

    // A ball touching the block deals damage.
    void OnCollisionEnter2D(const Collision2D& collision) override;

protected:
    // Shows a count on the label (thousands separators), shrunk to fit textFitWidth.
    void ShowHealth(int value);

private:
    // The label's size in the template, taken on first use.
    float textFontSize_ = 0.0f;
};
