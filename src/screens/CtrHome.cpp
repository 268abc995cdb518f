/*
 * Runs the home menu as one canvas group that is swapped with full-screen panels or shrunk behind
 * the settings. Start hides the menu, and SetMyInfoMyPage brings it back one frame later with the
 * profile card filled. Update polls two things that finish on their own time, the daily seed and a
 * refused nickname, and then gives the back key to the topmost layer. The swaps are chains of
 * tweens whose second half starts in the completion of the first, so a new swap has to kill the
 * old tweens before it starts its own.
 */
#include "screens/CtrHome.h"

#include "platform/system/Application.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/data/Resources.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/Account.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "profile/Settings.h"
#include "screens/MyInfo.h"
#include "screens/PanelBase.h"
#include "screens/PanelMyPage.h"
#include "screens/PanelRanking.h"
#include "screens/PanelStart.h"
#include "screens/PopupBase.h"
#include "services/ServiceApi.h"
#include "services/ServiceClient.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

// Fades run on the group and scalings on its transform, as two separate tween targets; killing
// only one would leave the other half of a swap running.
void KillGroupTweens(CanvasGroup* group) {
    KillTweens(group);
    KillTweens(group->transform());
}

}  // namespace

// Hides the menu first and resets the panels while it is away. On a first run nothing here shows
// the menu again: that waits for a later call of SetMyInfoMyPage.
void CtrHome::Start() {
    SetHomeUI(false, nullptr, 0.0f);
    if (CoinGem* display = CoinGem::Existing()) {
        display->SetCoin();
        display->SetGem();
    }
    const bool firstRun = GameData::NickName().empty();
    if (firstRun) {
        if (const Template* popup = Resources::LoadTemplate("Popup/Popup_InputName")) Instantiate(*popup);
    }
    if (panelRanking) panelRanking->UIReset();
    if (panelStart) panelStart->UIReset();
    for (PanelBase* panel : {panelMyPage, panelBallSkin, panelShop})
        if (panel) panel->UIReset();
    if (_PopupBuy) _PopupBuy->UIReset();
    // Only a device that can vibrate offers the switch.
    Utility::SetShown(settingObjHaptic, Vibration::available());
    ShowSlotButtons();
    if (!firstRun) SetMyInfoMyPage();
}

void CtrHome::ShowSlotButtons() {
    Utility::SetShown(buttonBallSkin, panelBallSkin != nullptr);
    Utility::SetShown(buttonMyPage, panelMyPage != nullptr);
    Utility::SetShown(buttonShop, panelShop != nullptr);
    Utility::SetShown(buttonLeaderboard, static_cast<bool>(showLeaderboard));
    Utility::SetShown(buttonArcade, true);
    // Asked ahead of any tap, so the seed may already be there when the daily run is chosen, and
    // UpdateDaily can show its note if the request fails.
    if (ServiceClient* client = ServiceClient::instance()) client->FetchDaily();
}

// The two polls come before the key check because the early returns below would otherwise skip
// them on nearly every frame.
void CtrHome::Update() {
    UpdateDaily();
    UpdateNameRefusal();
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    const PlayManager* manager = PlayManager::Existing();
    if (manager && manager->isLoadScene) return;
    // A panel or popup takes its own key; this frame's press is theirs.
    if (manager && (manager->panelBase || manager->isPopupOn)) return;
    // Claims the press before any layer reacts, so one press closes one layer or opens the exit
    // popup.
    Input::UseKey(KeyCode::Escape);
    if (isOpenSetting) {
        Click_Settings();
        return;
    }
    if (panelStart && panelStart->IsShown()) {
        panelStart->Close();
        return;
    }
    if (const Template* popup = Resources::LoadTemplate("Popup/Popup_Exit")) Instantiate(*popup);
}

void CtrHome::OnDestroy() {
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
    CtrBase::OnDestroy();
}

void CtrHome::ClickPlay() {
    if (panelStart) panelStart->SetPanelStart();
}

// Only raises a request; UpdateDaily starts the run. The direct call below serves a seed that is
// already loaded in the same frame, and otherwise Update asks again each frame until the fetch has
// ended.
void CtrHome::ClickArcade() {
    ServiceClient* client = ServiceClient::instance();
    if (!ServiceApi::Online() || !client) {
        CommonUI::Toast(kDailyNeedsServiceToast);
        return;
    }
    SoundManager::Play(SoundList::sound_common_btn_in);
    client->FetchDaily();
    dailyAsked_ = true;
    UpdateDaily();
}

void CtrHome::UpdateDaily() {
    const ServiceClient* client = ServiceClient::instance();
    // A failed fetch alone does not raise the note: while an earlier seed is still held, the
    // service counts as available.
    const bool unavailable = !ServiceApi::Online() || !client || (client->DailyFailed() && !client->Daily());
    if (textDailyNote) textDailyNote->gameObject()->SetActive(unavailable);
    if (!dailyAsked_ || !client || client->FetchingDaily()) return;
    // Lowered before the outcome is known, so one tap gives one toast or one scene load instead of
    // one per frame.
    dailyAsked_ = false;
    const auto& daily = client->Daily();
    PlayManager* manager = PlayManager::Instance();
    // A seed held since yesterday is refused as well: with the app left open past the change of
    // day, daily->day no longer matches the current day and the toast appears.
    if (!daily || !manager || daily->day != ServiceApi::DayOf(ServiceApi::Now())) {
        CommonUI::Toast(kDailyNeedsServiceToast);
        return;
    }
    // The same rows for every player today: the day's seed chooses the run's seed, nothing else.
    manager->nextRunSeed = daily->seed;
    // The day travels with the seed, so the result screen can send the run under the day it was
    // drawn for.
    manager->nextRunDay = daily->day;
    // The result screen's replay raises this flag; lowered here, it cannot turn a daily run into a
    // continued one.
    manager->isSaveGameStart = false;
    manager->LoadScene(Data::scene_play_daily, false);
}

void CtrHome::UpdateNameRefusal() {
    const std::string refused = Account::RefusedName();
    // Compared with the name stored now: once the player has chosen another, the old refusal no
    // longer counts and the flag below is reset, so a refusal of the new name asks again.
    const bool refusedNow = !refused.empty() && refused == GameData::NickName();
    if (!refusedNow) {
        refusalShown_ = false;
        return;
    }
    const PlayManager* manager = PlayManager::Existing();
    // While a popup is open or a scene loads, this returns without setting the flag, so the
    // question is put off to a later frame and not lost.
    if (refusalShown_ || (manager && (manager->isPopupOn || manager->isLoadScene))) return;
    refusalShown_ = true;
    CommonUI::Toast(kNameRefusedToast);
    if (const Template* popup = Resources::LoadTemplate("Popup/Popup_InputName")) Instantiate(*popup);
}

void CtrHome::Click_Ball() {
    if (!panelBallSkin) return;
    // Filled before it opens, so the panel does not appear with old data.
    panelBallSkin->SetData();
    panelBallSkin->Open();
}

void CtrHome::Click_Ranking() {
    if (!panelRanking) return;
    // The counters come back in SetHomeUI when the menu returns.
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
    panelRanking->Open();
}

void CtrHome::Click_MyPage() {
    if (!panelMyPage) return;
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
    panelMyPage->Open();
}

void CtrHome::Click_Shop() {
    if (panelShop) panelShop->Open();
}

void CtrHome::Click_Settings() {
    // A quick second tap can arrive while the last slide still runs. Without this, the close's
    // pending completion would switch off the dim that was just opened again.
    KillTweens(settingDim);
    if (panelSetting) KillTweens(panelSetting);
    if (!isOpenSetting) {
        if (settingDim) {
            settingDim->gameObject()->SetActive(true);
            TweenFade(settingDim, 1.0f, 0.2f);
        }
        isOpenSetting = true;
        if (panelSetting) TweenAnchorPosY(panelSetting, posOpenY, 0.2f).SetEase(Ease::InOutCubic);
        SoundManager::Play(SoundList::sound_common_btn_in);
        SetHomeUI(false);
    } else {
        isOpenSetting = false;
        if (panelSetting) TweenAnchorPosY(panelSetting, posCloseY, 0.2f).SetEase(Ease::OutCubic);
        SoundManager::Play(SoundList::sound_common_btn_close);
        if (settingDim) {
            Image* dim = settingDim;
            TweenFade(dim, 0.0f, 0.2f).OnComplete([dim] { dim->gameObject()->SetActive(false); });
        }
        SetHomeUI(true);
    }
    Utility::SetShown(lockScreen, isOpenSetting);
}

void CtrHome::Click_Review() {
    Utility::OpenLink(Settings::kStoreUrl);
    SoundManager::Play(SoundList::sound_common_btn_in);
}

void CtrHome::Click_OtherGames() {
    Utility::OpenLink(Settings::kOtherGamesUrl);
    SoundManager::Play(SoundList::sound_common_btn_in);
}

void CtrHome::Click_Facebook() {
    Utility::OpenLink(Settings::kSocialUrl);
    SoundManager::Play(SoundList::sound_common_btn_in);
}

void CtrHome::Click_Leaderboard() {
    if (showLeaderboard) showLeaderboard();
}

void CtrHome::MenuInput(bool value) {
    if (!canvasGroupHome) return;
    canvasGroupHome->interactable = value;
    canvasGroupHome->blocksRaycasts = value;
}

// Runs a swap in two stages of t seconds each, so t = 0.2 with a target takes 0.4 in all. With
// false the menu fades out and grows to 1.15, then the target comes in; with true the target
// leaves first, then the menu returns. Without a target only the menu's stage runs, and without a
// menu group nothing happens, not even to the target.
void CtrHome::SetHomeUI(bool value, CanvasGroup* targetGroup, float t) {
    CanvasGroup* home = canvasGroupHome;
    if (!home) return;
    // A swap replaces one still running: the menu's pending hide must not fire after a close.
    KillGroupTweens(home);
    if (!value) {
        // The menu takes no second tap while it fades: one panel opens, not two.
        MenuInput(false);
        TweenFade(home, 0.0f, t).SetEase(Ease::OutSine);
        // The completion hangs on the scaling, not on the fade, so killing the tweens of the
        // menu's transform also cancels the hide and the opening of the target.
        TweenScale(home->transform(), 1.15f, t).SetEase(Ease::OutSine).OnComplete([home, targetGroup, t] {
            home->gameObject()->SetActive(false);
            if (!targetGroup) return;
            targetGroup->gameObject()->SetActive(true);
            KillGroupTweens(targetGroup);
            TweenFade(targetGroup, 1.0f, t).SetEase(Ease::OutCubic);
            TweenScale(targetGroup->transform(), 1.0f, t).SetEase(Ease::OutCubic);
            // Asked only now, when the panel is active; other panel types get no such call.
            if (auto* ranking = targetGroup->GetComponent<PanelRanking>()) ranking->ShowRanking();
        });
        return;
    }
    if (CoinGem* display = CoinGem::Existing()) display->Show();
    // Kills the menu's tweens again because new ones may have started while the target was fading
    // out. Taps are allowed as soon as the fade-in begins, not at its end.
    auto restore = [this, home, t] {
        KillGroupTweens(home);
        home->gameObject()->SetActive(true);
        TweenFade(home, 1.0f, t).SetEase(Ease::OutCubic);
        TweenScale(home->transform(), 1.0f, t).SetEase(Ease::OutBack);
        MenuInput(true);
    };
    if (!targetGroup) {
        restore();
        return;
    }
    KillGroupTweens(targetGroup);
    TweenFade(targetGroup, 0.0f, t).SetEase(Ease::OutCubic);
    TweenScale(targetGroup->transform(), 0.95f, t).SetEase(Ease::OutCubic).OnComplete([targetGroup, restore] {
        targetGroup->gameObject()->SetActive(false);
        restore();
    });
}

void CtrHome::SetHomeUI(bool value) {
    if (!canvasGroupHome) return;
    // Only the size: a fade-in of the menu that still runs goes on.
    Transform* home = canvasGroupHome->transform();
    KillTweens(home);
    if (value)
        TweenScale(home, 1.0f, 0.2f).SetEase(Ease::InOutCubic);
    else
        TweenScale(home, 0.9f, 0.25f).SetEase(Ease::OutCubic);
    // The counters step back with the menu behind an overlay.
    if (CoinGem* display = CoinGem::Existing()) value ? display->SetLargeSize() : display->SetSmallSize();
}

void CtrHome::SetMyInfoMyPage() { StartCoroutine(SetMyInfoMyPageCo()); }

Routine CtrHome::SetMyInfoMyPageCo() {
    // Lets the caller finish its frame first, so the card is filled and the fade-in started after
    // the rest of Start.
    co_await NextFrame{};
    SetMyInfo();
    // The slot is a plain PanelBase, so a null or a panel of another type is simply passed over.
    if (auto* page = dynamic_cast<PanelMyPage*>(panelMyPage)) page->SetMyPage();
    SetHomeUI(true, nullptr, PanelBase::kSwapSeconds);
}

void CtrHome::SetMyInfo() {
    // The card's nickname and level labels are these two: it fills them when it exists.
    if (_MyInfo) {
        _MyInfo->SetMyInfo();
    } else {
        if (textNickName) textNickName->text = GameData::NickName();
        if (textLevel) textLevel->text = MyInfo::LevelText(GameData::PlayerLevel());
    }
    if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
}
