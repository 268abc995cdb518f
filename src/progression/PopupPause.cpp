/*
 * Freezes the game clock while the popup is open and fades the popup in and out on real time. Open
 * and Close mirror each other around isOn, which flips at once, before the fade has run, so
 * repeated calls do nothing. A missing canvasGroup only costs the fade.
 */
#include "progression/PopupPause.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UiTweens.h"
#include "progression/Data.h"
#include "progression/GameData.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

void PlayEffect(std::string_view name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(name);
}

}  // namespace

void PopupPause::UIReset() {
    if (!canvasGroup) return;
    KillTweens(canvasGroup);
    canvasGroup->alpha = 0.0f;
}

void PopupPause::Open() {
    if (isOn) return;
    isOn = true;
    Time::timeScale(0.0f);
    if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
    gameObject()->SetActive(true);
    if (!canvasGroup) return;
    // Reopening during a fade-out has to cancel that tween, whose ending would otherwise switch
    // off the popup just opened.
    KillTweens(canvasGroup);
    TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic).SetUpdate(true);
}

void PopupPause::Close() {
    if (!isOn) return;
    isOn = false;
    PlayEffect(SoundList::sound_common_btn_in);
    Time::timeScale(1.0f);
    if (!canvasGroup) {
        // With no group to fade, no tween will end and hide the object, so it is hidden here.
        gameObject()->SetActive(false);
        return;
    }
    KillTweens(canvasGroup);
    GameObject* self = gameObject();
    // The object stays active until the fade ends; hiding it earlier would cut the fade off.
    TweenFade(canvasGroup, 0.0f, 0.15f).SetEase(Ease::OutCubic).SetUpdate(true).OnComplete([self] {
        self->SetActive(false);
    });
}

void PopupPause::Click_Home() {
    PlayEffect(SoundList::sound_common_btn_in);
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_home, false);
}

void PopupPause::Click_Again() {
    PlayEffect(SoundList::sound_common_btn_in);
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_play, false);
    PlayEffect(SoundList::sound_play_sfx_in);
}
