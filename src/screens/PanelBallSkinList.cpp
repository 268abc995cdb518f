/*
 * Draws one skin row from the profile and carries a tap through to its result. An owned skin is
 * marked and stored as the choice; a locked one goes through the popup or a rewarded video, and
 * both paths end in SetList, which reads ownership again and redraws the row. Obtaining a skin
 * does not choose it: the row then shows its "choose" face and needs another tap. At most one row
 * is marked, through the panel's shared selectSkinList.
 */
#include "screens/PanelBallSkinList.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "profile/Wallet.h"
#include "screens/PanelBallSkin.h"
#include "screens/PopupBuy.h"
#include "services/ADManager.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/Refusal.h"
#include "shell/Utility.h"

namespace {

void Play(std::string_view clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip);
}

}  // namespace

// AdsText(2) puts "2/3" in smaller type under "FREE".
std::string PanelBallSkinList::AdsText(int videosLeft) {
    return "FREE\n<color=#ffffff><size=20>" + std::to_string(videosLeft) + "/3</size></color>";
}

// Hides all the groups first and then shows those that fit the present state, so nothing of an
// earlier state stays visible.
void PanelBallSkinList::SetList() {
    Utility::SetShown(selected, false);
    Utility::SetShown(select, false);
    Utility::SetShown(objCost, false);
    Utility::SetShown(objAds, false);
    if (button) {
        // SetList runs on every refresh; without the removal the listeners would pile up and one
        // tap would run Click_List several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Click_List(); });
    }
    if (textName) textName->text = ballSkinData.ballName;
    if (textCost) textCost->text = Utility::ChangeThousandsSeparator(ballSkinData.cost);
    // Skin 0 is owned without any stored entry, so there is always a skin to fall back on.
    ballSkinData.isUnlock = ballSkinData.id == 0 || GameData::Ball(ballSkinData.id) == 1;
    if (imageBall && panel) {
        imageBall->sprite = panel->GetBallSprite(ballSkinData.SpriteName());
        if (imageBall->sprite) imageBall->SetNativeSize();
    }
    if (ballSkinData.isUnlock) {
        ShowMarks();
        return;
    }
    for (GameObject* icon : costIcon) Utility::SetShown(icon, false);
    switch (ballSkinData.costType) {
        case CostType::Coin:
            Utility::SetShown(costIcon[0], true);
            Utility::SetShown(objCost, true);
            break;
        case CostType::Gem:
            Utility::SetShown(costIcon[1], true);
            Utility::SetShown(objCost, true);
            break;
        case CostType::Ads:
            // The stored number is the videos still needed, held within 0 to 3. The fill therefore
            // shrinks as videos are watched: with 2 left it is 2/3, with 1 left 1/3.
            adsvalue_ = std::clamp(GameData::BallAds(ballSkinData.id), 0, kVideos);
            if (sliderAds) sliderAds->fillAmount = static_cast<float>(adsvalue_) / static_cast<float>(kVideos);
            if (textAdsFree) textAdsFree->text = AdsText(adsvalue_);
            Utility::SetShown(objAds, true);
            break;
        case CostType::Default: break;
    }
}

// The refresh hides both marks; the chosen row gets its mark back instead of losing it.
void PanelBallSkinList::ShowMarks() {
    Utility::SetShown(selected, isSelect_);
    Utility::SetShown(select, !isSelect_);
}

void PanelBallSkinList::Click_List() {
    if (!ballSkinData.isUnlock) {
        Buy();
        return;
    }
    Select();
    // Stored here and not in Select, because the panel also calls Select merely to show the stored
    // choice.
    GameData::SelectBallNum(ballSkinData.id);
    Play(SoundList::sound_skin_btn_equip);
}

void PanelBallSkinList::Select() {
    if (isSelect_) return;
    isSelect_ = true;
    if (panel) {
        // The row marked before gives up its mark before this one takes its place in the panel.
        if (panel->selectSkinList && panel->selectSkinList != this) panel->selectSkinList->UnSelect();
        panel->selectSkinList = this;
    }
    ShowMarks();
}

void PanelBallSkinList::UnSelect() {
    if (!isSelect_) return;
    isSelect_ = false;
    ShowMarks();
}

void PanelBallSkinList::Buy() {
    const CostType type = ballSkinData.costType;
    if (type == CostType::Coin || type == CostType::Gem) {
        // Checked before the popup opens, so a player who cannot pay gets the refusal at once.
        if (Wallet::Balance(type) < ballSkinData.cost) {
            Refusal::Spend(type, ballSkinData.cost);
            return;
        }
        PopupBuy* popup = panel ? panel->popupBuy : nullptr;
        if (!popup) return;
        // The price is taken only when the popup runs this action; until then nothing is spent.
        popup->SetAction([this] { BuySuccess(); });
        popup->SetPrice(ballSkinData.ballName + " ball", type, ballSkinData.cost);
        popup->SetBallIcon(imageBall ? imageBall->sprite : nullptr);
        return;
    }
    if (type == CostType::Ads) {
        if (ADManager* ads = ADManager::Instance())
            ads->ShowRewardedVideo([this](AdResult result) { OnVideo(result == AdResult::Finished); });
    }
}

void PanelBallSkinList::BuySuccess() {
    const CostType type = ballSkinData.costType;
    // The unlock is passed into the spend instead of being called after it, so that price and skin
    // are stored together. The balance may have changed since the popup opened, so a refusal is
    // handled here too.
    if (!Wallet::Spend(type, ballSkinData.cost, [this] { BallUnlockByID(); })) {
        Refusal::Spend(type, ballSkinData.cost);
        SetList();
        return;
    }
    Play(SoundList::sound_common_sfx_get_skinmp3);
    SetList();
}

void PanelBallSkinList::BallUnlockByID() { GameData::Ball(ballSkinData.id, 1); }

void PanelBallSkinList::OnVideo(bool finished) {
    if (!finished) return;
    // Starting from 3, the first finished video stores 2 and the second stores 1; the third finds
    // 1 - 1 = 0 and unlocks the skin without writing the counter.
    if (adsvalue_ - 1 > 0) {
        GameData::BallAds(ballSkinData.id, adsvalue_ - 1);
    } else {
        BallUnlockByID();
        Play(SoundList::sound_common_sfx_get_skinmp3);
    }
    // Also reloads adsvalue_ from the profile while the skin is locked; without it the next video
    // would count down from the old number.
    SetList();
}
