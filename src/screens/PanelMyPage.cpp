/*
 * Runs the profile page, which switches between statistics and the icon carousel while staying one
 * open panel. Opening refreshes the figures and resets the carousel before the base class starts
 * the fade. SetInfoGroup does the visual switch, and Close either leaves icon mode or really
 * closes the page, depending on the carousel's isOn.
 */
#include "screens/PanelMyPage.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "screens/HomeUI.h"
#include "screens/PanelMyPageScroll.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/Utility.h"

namespace {}  // namespace

void PanelMyPage::SetMyPage() {
    if (textName) textName->text = GameData::NickName();
    Utility::SetCount(textBestScore, GameData::BestScore());
    if (textTurn) textTurn->text = "TURN " + std::to_string(GameData::BestTurn());
    Utility::SetCount(textCountPlay, GameData::CountPlay());
    Utility::SetCount(textCountBreakBricks, GameData::CountBreakBricks());
    Utility::SetCount(textCountAllClear, GameData::CountAllClear());
    Utility::SetCount(textCountLuckyBonus, GameData::CountLuckyBonus());
    Utility::SetCount(textCountHighestCombo, GameData::CountHighestCombo());
    const int level = GameData::PlayerLevel();
    if (sliderExpBar) sliderExpBar->value(GameData::ExpFraction(level));
    if (textLevel) textLevel->text = std::to_string(level);
}

void PanelMyPage::Open() {
    if (isOpen) return;
    // A rename on the home screen since the home start shows too.
    SetMyPage();
    if (panelMyPageScroll) {
        panelMyPageScroll->SetData();
        // Must follow SetData, which places the icons and sets the selectIcon whose frame
        // OffScroll hides.
        panelMyPageScroll->OffScroll();
    }
    PanelBase::Open();
}

void PanelMyPage::Close() {
    if (!isOpen) return;
    // The inherited back key handling ends in this Close too, so in icon mode one press returns to
    // the statistics with isOpen still true, and a second press closes the page.
    if (panelMyPageScroll && panelMyPageScroll->isOn) {
        panelMyPageScroll->OffScroll();
        SoundManager::Play(SoundList::sound_common_btn_close);
        return;
    }
    if (HomeUI* home = HomeUI::Current()) home->SetMyInfo();
    PanelBase::Close();
}

void PanelMyPage::Click_ChangeIcon() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    // Called directly because the carousel's OnScroll does not touch the info group; only its
    // OffScroll reports back through setInfoGroup.
    SetInfoGroup(false);
    if (panelMyPageScroll) panelMyPageScroll->OnScroll();
}

void PanelMyPage::SetInfoGroup(bool value) {
    // A fade or scale still running from the previous switch would pull against the new one when
    // the modes change quickly.
    if (myInfoGroup) KillTweens(myInfoGroup);
    if (iconButtons) KillTweens(iconButtons);
    CoinGem* display = CoinGem::Existing();
    if (value) {
        if (display) display->Hide();
        // The buttons vanish at once on the way back, while entering icon mode grows them over 0.2
        // s.
        if (iconButtons) iconButtons->localScale(Vector3{0.0f, 0.0f, 1.0f});
        if (myInfoGroup) TweenFade(myInfoGroup, 1.0f, 0.25f).SetEase(Ease::OutCubic);
    } else {
        if (display) display->Show();
        if (myInfoGroup) TweenFade(myInfoGroup, 0.0f, 0.2f).SetEase(Ease::OutCubic);
        if (iconButtons) TweenScale(iconButtons, 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
    // The statistics take no touches while they are faded out.
    if (myInfoGroup) {
        myInfoGroup->interactable = value;
        myInfoGroup->blocksRaycasts = value;
    }
    if (btnChange) btnChange->SetActive(value);
}
