/*
 * Moves a strip of icons under a fixed centre and keeps two positions apart: selectNum is the icon
 * in the middle, selectIcon the one marked as chosen. Swiping changes only selectNum; choosing
 * goes through the icon, which stores the key and calls back into ShowChosen. SetData has to run
 * before the other calls, since it hooks up the icons' callbacks and sets selectIcon. The buttons
 * depend on the centred icon and the stored profile, so SetButtons runs again after a step, a
 * choice or a purchase.
 */
#include "screens/PanelMyPageScroll.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "screens/PanelMyPageScrollContent.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/Utility.h"

namespace {

constexpr float kInfoFrameScale = 0.85f;
constexpr float kFrameSeconds = 0.15f;

void PlaceX(RectTransform* rect, float x) {
    if (rect) rect->anchoredPosition.x = x;
}

}  // namespace

int PanelMyPageScroll::ChosenIcon() const {
    const int stored = GameData::Select_Icon();
    const int chosen = Utility::IndexOrFirst(stored, static_cast<int>(contents.size()));
    // A stored choice that indexes nothing shows icon 0; the stored key is left as it is.
    if (chosen != stored)
        Debug::LogWarning("PanelMyPageScroll: stored Select_Icon " + std::to_string(stored) + " is no icon; showing 0");
    return chosen;
}

// Null when there are no icons, since selectNum 0 is then already out of range.
PanelMyPageScrollContent* PanelMyPageScroll::Centred() const {
    return selectNum >= 0 && selectNum < static_cast<int>(contents.size()) ? contents[static_cast<size_t>(selectNum)]
                                                                           : nullptr;
}

void PanelMyPageScroll::UnlockIconByNum(int id) { GameData::IconUnlock(id, 1); }

void PanelMyPageScroll::SetData() {
    // Comes before the empty check, so icon 0 is stored as owned even when the strip has no icons.
    UnlockIconByNum(0);
    ClearSwipe();
    if (contents.empty()) return;
    selectNum = ChosenIcon();
    for (size_t i = 0; i < contents.size(); ++i) {
        PanelMyPageScrollContent* icon = contents[i];
        icon->InIt(this, static_cast<int>(i));
        icon->popupBuy = popupBuy;
        icon->ownedChanged = [this] { SetButtons(); };
        icon->chosen = [this](PanelMyPageScrollContent* chosenIcon) { ShowChosen(chosenIcon); };
        // Icon i sits at i widths: at the default 280, icon 3 is at 840, and SetMoveX shifts the
        // strip to -840 to bring it to the middle.
        PlaceX(icon->gameObject()->GetComponent<RectTransform>(), contentSizeWidth * static_cast<float>(i));
        icon->Deactive(0.0f);
    }
    SetMoveX();
    PanelMyPageScrollContent* centred = Centred();
    // Comes after the loop, which shrank every icon and sent it to the back, this one included.
    centred->Active(0.0f);
    SetButtons();
    ShowChosen(centred);
}

// Needs a non-null icon. The old choice is shrunk before the new one grows because both can be the
// same icon, as when the page is reopened; in the other order it would end up small and behind its
// neighbours.
void PanelMyPageScroll::ShowChosen(PanelMyPageScrollContent* icon) {
    if (selectIcon) {
        selectIcon->Deselect();
        selectIcon->Deactive(PanelMyPageScrollContent::kStepSeconds);
    }
    selectIcon = icon;
    // In info mode the frame stays hidden; OnScroll shows it on entering icon mode.
    if (isOn) icon->OnSelectFrame();
    SetButtons();
    icon->Active(PanelMyPageScrollContent::kStepSeconds);
}

void PanelMyPageScroll::OnScroll() {
    isOn = true;
    if (centerTransform) {
        KillTweens(centerTransform);
        TweenScale(centerTransform, 1.0f, kFrameSeconds).SetEase(Ease::OutSine);
    }
    for (PanelMyPageScrollContent* icon : contents) icon->gameObject()->SetActive(true);
    if (selectIcon) selectIcon->OnSelectFrame();
    SetButtons();
}

void PanelMyPageScroll::OffScroll() {
    ClearSwipe();
    isOn = false;
    if (contents.empty()) return;
    // Returns to the stored choice, so an icon merely swiped to is dropped.
    selectNum = ChosenIcon();
    if (centerTransform) {
        KillTweens(centerTransform);
        TweenScale(centerTransform, kInfoFrameScale, kFrameSeconds).SetEase(Ease::OutSine);
    }
    PanelMyPageScrollContent* chosen = Centred();
    for (PanelMyPageScrollContent* icon : contents) {
        icon->gameObject()->SetActive(icon == chosen);
        // Covers the chosen icon too; its Active call below replaces the shrink and brings it back
        // to the front.
        icon->Deactive(PanelMyPageScrollContent::kStepSeconds);
    }
    if (selectIcon) selectIcon->OffSelectFrame();
    if (setInfoGroup) setInfoGroup(true);
    chosen->Active(PanelMyPageScrollContent::kStepSeconds);
    // Jumps without a tween, which holds only because ClearSwipe has already stopped a running
    // step.
    SetMoveX();
}

void PanelMyPageScroll::SetButtons() {
    const PanelMyPageScrollContent* icon = Centred();
    if (!icon) return;
    // Every buy button goes first: a locked icon then shows exactly one, an owned icon none.
    Utility::SetShown(btnBuyCoin, false);
    Utility::SetShown(btnBuyGem, false);
    Utility::SetShown(btnBuyAds, false);
    if (icon->IsOwned()) {
        // Compares against the stored key with the same fallback as ChosenIcon, so under a key
        // that indexes nothing icon 0 still counts as chosen, without logging on every refresh.
        const bool chosen =
            selectNum == Utility::IndexOrFirst(GameData::Select_Icon(), static_cast<int>(contents.size()));
        Utility::SetShown(btnSelected, chosen);
        Utility::SetShown(btnSelect, !chosen);
        return;
    }
    Utility::SetShown(btnSelected, false);
    Utility::SetShown(btnSelect, false);
    switch (icon->costType) {
        case CostType::Coin:
            Utility::SetShown(btnBuyCoin, true);
            if (textCostCoin) textCostCoin->text = Utility::ChangeThousandsSeparator(icon->cost);
            break;
        case CostType::Gem:
            Utility::SetShown(btnBuyGem, true);
            if (textCostGem) textCostGem->text = Utility::ChangeThousandsSeparator(icon->cost);
            break;
        case CostType::Ads:
        case CostType::Default:
            // No icon of the table is sold this way; it shows no purchase it could not grant.
            Debug::LogWarning("PanelMyPageScroll: locked icon " + std::to_string(icon->id) + " has no price");
            break;
    }
}

void PanelMyPageScroll::SetMoveX() {
    if (contentTransform) PlaceX(contentTransform, -contentSizeWidth * static_cast<float>(selectNum));
}

void PanelMyPageScroll::Click_Select() {
    Debug::Log("Click_Select");
    PanelMyPageScrollContent* icon = Centred();
    if (!icon) return;
    if (!icon->IsOwned()) {
        Debug::LogWarning("PanelMyPageScroll: icon " + std::to_string(icon->id) + " is locked; not chosen");
        return;
    }
    SoundManager::Play(SoundList::sound_skin_btn_equip);
    icon->Select();
}

void PanelMyPageScroll::Click_Buy() {
    Debug::Log("Click_Buy");
    if (PanelMyPageScrollContent* icon = Centred()) icon->BuyItem();
}

// isDragging is otherwise cleared only when a step's tween completes, so killing that tween means
// resetting the flag by hand.
void PanelMyPageScroll::ClearSwipe() {
    if (contentTransform) KillTweens(contentTransform);
    isAnim = false;
    isDragging = false;
    isInteractable = false;
}

// The caller must keep selectNum + direction within the icons, as OnDrag does: the new centre is
// used below without a null check.
void PanelMyPageScroll::Step(int direction) {
    PanelMyPageScrollContent* from = Centred();
    if (!from || !contentTransform) return;
    isAnim = true;
    isDragging = true;
    SoundManager::Play(SoundList::sound_common_sfx_swipe);
    // Worked out before selectNum changes: from icon 2 stepping +1 at width 280, the target is
    // -840, the place of icon 3.
    const float target = -contentSizeWidth * static_cast<float>(selectNum + direction);
    // Tweened to the absolute place of the new centre, so a step never drifts off the grid.
    TweenAnchorPosX(contentTransform, target, kStepSeconds).SetEase(Ease::OutFlash).OnComplete([this] {
        isDragging = false;
    });
    from->Deactive(PanelMyPageScrollContent::kStepSeconds);
    selectNum += direction;
    Centred()->Active(PanelMyPageScrollContent::kStepSeconds);
    SetButtons();
}

void PanelMyPageScroll::OnPointerDown(const PointerEventData& data) {
    if (!isOn || isAnim) return;
    firstPos = data.position;
    isInteractable = true;
}

void PanelMyPageScroll::OnDrag(const PointerEventData& data) {
    isInteractable = false;
    if (!isOn || isDragging) return;
    const float x = data.position.x;
    const int last = static_cast<int>(contents.size()) - 1;
    // With a press at x 300, dragging left past 250 brings the next icon and right past 350 the
    // previous one; exactly 250 or 350 does nothing. On an empty strip last is -1 and neither
    // branch is taken.
    if (firstPos.x - kSwipePixels > x && selectNum < last)
        Step(+1);
    else if (firstPos.x + kSwipePixels < x && selectNum >= 1)
        Step(-1);
}

// isDragging is left to the tween, so lifting the pointer early does not allow a second step while
// the strip is moving.
void PanelMyPageScroll::OnPointerUp(const PointerEventData&) { isAnim = false; }
