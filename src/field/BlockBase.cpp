/*
 * Holds the count, its label and the removal that blocks and pickups share. A contact with an
 * object tagged Ball reaches InDamage, which does nothing here and is left to subclasses. After
 * Destory, SetData must run again before the object reacts to a ball.
 */
#include "field/BlockBase.h"

#include <algorithm>

#include "field/BlockGroup.h"
#include "field/BreakBurst.h"
#include "field/BreakFeel.h"
#include "field/CtrPool.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "shell/PlayManager.h"
#include "shell/PoolManager.h"
#include "shell/Utility.h"

void BlockBase::SetData(int health) {
    isDestory = false;
    // The count is kept even on a block without a label, so it still breaks at zero.
    blockHealth = health;
    ShowHealth(health);
}

void BlockBase::ShowHealth(int value) {
    if (!textHealht) return;
    if (textFontSize_ <= 0.0f) textFontSize_ = textHealht->fontSize();
    textHealht->text(Utility::ChangeThousandsSeparator(value));
    // The width is measured at full size, so an earlier shrink does not carry over. With a size of
    // 4, a width of 2 and a limit of 1.5, the label ends at size 3.
    textHealht->fontSize(textFontSize_);
    if (textFitWidth <= 0.0f) return;
    const float width = textHealht->size().x;
    if (width > textFitWidth) textHealht->fontSize(textFontSize_ * textFitWidth / width);
}

Color BlockBase::ShownColor() const {
    return mySprite && mySprite->sprite ? mySprite->sprite->meanColor() : Color::white();
}

void BlockBase::InDamage(const Collision2D& /*collision*/) {}

void BlockBase::Destory() {
    if (isDestory) return;
    isDestory = true;
    if (!isBall) {
        const CtrPool* pools = CtrPool::instance();
        if (pools) {
            if (GameObject* fx = PoolManager::Spawn(pools->pFxBlockBoom, transform()->position(), 0.0f)) {
                PoolManager::Despawn(fx, 1.0f);
                if (BreakFeel* feel = BreakFeel::instance()) feel->Break(fx->GetComponent<BreakBurst>(), ShownColor());
            }
        }
        if (PlayManager* manager = PlayManager::Instance()) manager->countBreakeBrick += 1;
    }
    Reset();
    // This shortens the list that BlockGroup::Destory is working through, which is why that loop
    // takes the front block each time.
    if (blockGroup) std::erase(blockGroup->blockBases, this);
    PoolManager::Despawn(gameObject());
}

void BlockBase::Reset() {}

void BlockBase::HitFx() {}

void BlockBase::OnCollisionEnter2D(const Collision2D& collision) {
    if (isDestory || !collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    InDamage(collision);
}
