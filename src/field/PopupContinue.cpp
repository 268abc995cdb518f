/*
 * Runs the continue offer from its collapsed state to one of two exits. UIReset collapses the
 * popup, Open shows it and starts ScoreCo, and the no-thanks button grows in only after the
 * count-up. Click_Continue requests a video whose result arrives later in VideoOutcome, which
 * either continues the game or closes the card up; Click_NoThanks ends the run and loads the
 * result scene. isClick blocks a second request while one is pending, and counting_ tells
 * OnDisable whether the ticking sound still has to be stopped.
 */
#include "field/PopupContinue.h"

#include <string>

#include "field/CtrGame.h"
#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/services/Ads.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/Data.h"
#include "services/ADManager.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

void PopupContinue::UIReset() {
    // The advertising service starts on its manager's first frame; wake it now so a video has
    // loaded by the time the game ends.
    ADManager::Instance();
    if (canvasGroup) {
        // A fade still running would overwrite the alpha set next.
        KillTweens(canvasGroup);
        canvasGroup->alpha = 0.0f;
    }
    if (btnNoThanks) btnNoThanks->transform()->localScale({0.0f, 0.0f, 1.0f});
    if (popupBg) popupBg->transform()->localScale({0.0f, 0.0f, 1.0f});
}

void PopupContinue::Open() {
    SoundManager::Play(SoundList::sound_continue_sfx_default);
    if (iconAds) iconAds->SetActive(false);
    CtrGame* game = CtrGame::instance();
    if (game) game->isGameOver = true;
    if (textTurn) textTurn->text = "Turn " + std::to_string(game ? game->turnCount : 0);
    if (textScore) textScore->text = std::string("0");

    // Must come before StartCoroutine below, because a hidden object runs no routine.
    gameObject()->SetActive(true);
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic);
    }
    if (popupBg) TweenScale(popupBg->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
    StartCoroutine(ScoreCo());
}

Routine PopupContinue::ScoreCo() {
    const PlayManager* manager = PlayManager::Existing();
    const int target = manager ? manager->score : 0;
    scoreShown_ = 0;
    // The tween only stores the number; the loop below draws it once a frame. Passing this as the
    // tween's target lets KillTweens(this) stop it here and in OnDisable.
    TweenCounter(
        0, target, 0.5f, [this](int value) { scoreShown_ = value; }, this)
        .SetEase(Ease::Linear);
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayEffectLoop(SoundList::sound_result_sfx_score);
    counting_ = true;
    for (float timer = 0.5f; timer > 0.0f; timer -= Time::deltaTime()) {
        if (textScore) textScore->text = Utility::ChangeThousandsSeparator(scoreShown_);
        co_await NextFrame{};
    }
    // Cleared before the one-second wait, so hiding the popup from here on leaves the sound alone.
    counting_ = false;
    KillTweens(this);
    if (sound) sound->StopEffectLoop();
    // The tween may not have reached its last value when the timer runs out, so the exact score is
    // written once more.
    if (textScore) textScore->text = Utility::ChangeThousandsSeparator(target);

    co_await WaitForSeconds(1.0f);
    if (btnNoThanks) TweenScale(btnNoThanks->transform(), 1.0f, 0.25f).SetEase(Ease::OutCubic);
}

void PopupContinue::OnDisable() {
    // Hidden mid count-up (closed, or the scene left): the ticking loop must not outlive it.
    if (!counting_) return;
    counting_ = false;
    KillTweens(this);
    if (SoundManager* sound = SoundManager::Existing()) sound->StopEffectLoop();
}

void PopupContinue::Close() {
    // Without a canvas group there is no tween to time the delay, so the popup hides at once.
    if (!canvasGroup) {
        gameObject()->SetActive(false);
        return;
    }
    KillTweens(canvasGroup);
    GameObject* self = gameObject();
    // The popup holds its look for the 0.15 s and then goes at once.
    TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic).OnComplete([self] { self->SetActive(false); });
}

void PopupContinue::Click_Continue() {
    if (isClick || RunReplay::BlocksInput()) return;
    // Set before the request, so an outcome delivered during the call can still clear it. After a
    // finished video it stays true and further clicks are ignored.
    isClick = true;
    ADManager* ads = ADManager::Instance();
    const bool shown = ads && ads->ShowRewardedVideo([this](AdResult result) { VideoOutcome(result); });
    // No video to show: nothing will answer, so the button must stay usable for a later try.
    if (!shown) isClick = false;
}

void PopupContinue::VideoOutcome(AdResult result) {
    // Every outcome is recorded, finished or not, before it is acted on.
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->Continue(static_cast<int>(result));
    if (result == AdResult::Finished) {
        if (CtrGame* game = CtrGame::instance()) game->Continue();
    } else {
        isClick = false;
        ShowVideoMissed();
    }
    if (buttonContinue) buttonContinue->SetActive(false);
}

void PopupContinue::ShowVideoMissed() {
    if (buttonContinue) buttonContinue->SetActive(false);
    if (textVideoMissed) textVideoMissed->gameObject()->SetActive(true);
    // The message may be shown again, but the card is resized and the button moved at most once.
    if (closedUp_) return;
    closedUp_ = true;
    auto* card = popupBg ? popupBg->GetComponent<RectTransform>() : nullptr;
    // A height of 0 (the default), or one not below the present height, leaves the layout as it
    // is. Closing from 600 to 400 gives a rise of 100, which the no-thanks button moves up by.
    if (!card || missedCardHeight <= 0.0f || missedCardHeight >= card->sizeDelta.y) return;
    // The card shrinks about its centre: the lower edge rises by half the difference.
    const float rise = (card->sizeDelta.y - missedCardHeight) * 0.5f;
    card->sizeDelta.y = missedCardHeight;
    if (auto* button = btnNoThanks ? btnNoThanks->GetComponent<RectTransform>() : nullptr)
        button->anchoredPosition.y += rise;
}

void PopupContinue::Click_NoThanks() {
    if (RunReplay::BlocksInput()) return;
    // The run's ending is recorded before the scene change is requested.
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->End(RunDecision::Ending::GameOver);
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_result, false);
}
