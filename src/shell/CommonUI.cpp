#include "shell/CommonUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "services/ADManager.h"
#include "shell/CoinGem.h"
#include "shell/LoadingAnim.h"
#include "shell/PlayManager.h"

namespace {

bool FadeRequested() {
    const PlayManager* manager = PlayManager::Existing();
    return manager && manager->isFade;
}

}  // namespace

void CommonUI::Awake() {
    // The currency display follows every change of the stored totals, shown or not.
    if (CoinGem* display = _CoinGem)
        GameData::ListenCurrency(this, [display](ItemGetType currency) { display->ShowTotal(currency); });
    if (FadeRequested()) FadeOut(0.0f);
    UIReset();
    // A video that grants nothing says so, whichever screen asked for it.
    ADManager::SetMissedRewardNotice([this](std::string_view words) { SetToast(words); });
}

void CommonUI::OnDestroy() {
    GameData::StopListeningCurrency(this);
    ADManager::SetMissedRewardNotice(nullptr);
}

void CommonUI::Start() {
    if (FadeRequested()) {
        FadeIn(0.25f);
    } else if (fade) {
        // No opening fade asked for (a scene started directly): the fade image must not cover it.
        KillTweens(fade);
        fade->gameObject()->SetActive(false);
    }
    // The profile opened before this overlay existed, and the overlay lives as long as the run:
    // the first screen with it is the first that can say so, and the only one that does.
    if (PlayerPrefs::RunningFromMemory()) SetToast(kCannotSaveToast);
}

void CommonUI::FadeOut(float time) {
    if (!fade) return;
    fade->gameObject()->SetActive(true);
    KillTweens(fade);
    TweenFade(fade, 1.0f, time).SetEase(Ease::OutCubic);
}

void CommonUI::FadeIn(float time) {
    if (!fade) return;
    KillTweens(fade);
    Image* image = fade;
    TweenFade(fade, 0.0f, time).SetEase(Ease::OutCubic).OnComplete([image] { image->gameObject()->SetActive(false); });
}

void CommonUI::UIReset() {
    if (toast) {
        KillTweens(toast);
        toast->anchoredPosition.y = kToastHiddenY;
    }
    if (canvasGroupLoading) {
        KillTweens(canvasGroupLoading);
        canvasGroupLoading->alpha = 0.0f;
    }
}

std::string CommonUI::ToastText(std::string_view info) {
    std::string out;
    out.reserve(info.size());
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    for (size_t i = 0; i < info.size();) {
        const std::string_view rest = info.substr(i);
        if (rest.starts_with(kClose)) {
            i += kClose.size();
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                i += end + 1;
                continue;
            }
        }
        out.push_back(info[i++]);
    }
    return out;
}

void CommonUI::SetToast(std::string_view info, float /*time*/) {
    if (!toast || !textToast) return;
    if (coroutine) {
        StopCoroutine(coroutine);
        coroutine = {};
        toast->anchoredPosition.y = kToastHiddenY;
    }
    KillTweens(toast);
    textToast->text = ToastText(info);
    // Real time throughout, so a toast also comes and goes while the game is paused.
    TweenAnchorPosY(toast, 0.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
    coroutine = StartCoroutine(ToastCo());
}

void CommonUI::Toast(std::string_view info, float time) {
    const PlayManager* manager = PlayManager::Existing();
    if (manager && manager->commonUI) manager->commonUI->SetToast(info, time);
}

Routine CommonUI::ToastCo() {
    co_await WaitForSecondsRealtime(kToastStay);
    TweenAnchorPosY(toast, kToastHiddenY, 0.25f).SetEase(Ease::OutCubic).SetUpdate(true);
    coroutine = {};
}

void CommonUI::Loading(bool value) { LoadingAnim::SetLoading(canvasGroupLoading, loading, value); }
