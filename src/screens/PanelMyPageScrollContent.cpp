/*
 * Handles one icon of the carousel: its size and stacking, its marks, and whether it can be chosen
 * or bought. Ownership and the choice are kept in the profile under the icon's id, and the
 * carousel hears of changes through the chosen and ownedChanged callbacks. A purchase runs in two
 * stages, BuyItem putting the offer to the popup and BuySuccess paying after confirmation.
 */
#include "screens/PanelMyPageScrollContent.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "profile/GameData.h"
#include "profile/Wallet.h"
#include "screens/PopupBuy.h"
#include "shell/Refusal.h"
#include "shell/Utility.h"

namespace {

constexpr float kSideScale = 0.8f;

// Stopping the old tween first lets Active directly after Deactive win.
void ScaleTo(Transform* t, float scale, float time) {
    KillTweens(t);
    TweenScale(t, scale, time).SetEase(Ease::OutQuad);
}

}  // namespace

void PanelMyPageScrollContent::InIt(PanelMyPageScroll* owner, int index) {
    panelMyPageScroll = owner;
    id = index;
    Utility::SetShown(lockMark, !IsOwned());
}

void PanelMyPageScrollContent::Active(float time) {
    ScaleTo(transform(), 1.0f, time);
    transform()->SetAsLastSibling();
}

void PanelMyPageScrollContent::Deactive(float time) {
    ScaleTo(transform(), kSideScale, time);
    transform()->SetAsFirstSibling();
}

void PanelMyPageScrollContent::Select() {
    // Stored before the callback, because the carousel's SetButtons reads this key to decide which
    // mark to show.
    GameData::Select_Icon(id);
    if (chosen) chosen(this);
}

void PanelMyPageScrollContent::Deselect() { OffSelectFrame(); }

void PanelMyPageScrollContent::OnSelectFrame() { Utility::SetShown(selectFrame, true); }

void PanelMyPageScrollContent::OffSelectFrame() { Utility::SetShown(selectFrame, false); }

bool PanelMyPageScrollContent::IsOwned() const { return id == 0 || GameData::IconUnlock(id) == 1; }

bool PanelMyPageScrollContent::IsBuyable() const {
    return (costType == CostType::Coin || costType == CostType::Gem) && cost > 0;
}

void PanelMyPageScrollContent::BuyItem() {
    if (IsOwned()) return;
    if (!IsBuyable()) {
        Debug::LogWarning("PanelMyPageScrollContent: icon " + std::to_string(id) + " has no price; not for sale");
        return;
    }
    // A balance equal to the cost is enough; below it the refusal comes before any popup opens.
    if (Wallet::Balance(costType) < cost) {
        Refusal::Spend(costType, cost);
        return;
    }
    PopupBuy* popup = popupBuy;
    if (!popup) {
        Debug::LogWarning("PanelMyPageScrollContent: no confirmation popup; icon " + std::to_string(id) + " not sold");
        return;
    }
    popup->SetAction([this] { BuySuccess(); });
    popup->SetPrice(kItemName, costType, cost);
    popup->SetIcon(id);
}

void PanelMyPageScrollContent::BuySuccess() {
    // The popup may have stayed open across a refresh: an icon owned meanwhile is not paid twice.
    if (IsOwned() || !IsBuyable()) return;
    // Copied so that the unlock callback does not depend on this object.
    const int iconId = id;
    if (!Wallet::Spend(costType, cost, [iconId] { GameData::IconUnlock(iconId, 1); })) {
        Refusal::Spend(costType, cost);
        if (ownedChanged) ownedChanged();
        return;
    }
    Utility::SetShown(lockMark, false);
    // Buying does not choose the icon: the refreshed buttons offer it for selection.
    if (ownedChanged) ownedChanged();
}
