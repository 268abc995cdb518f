#include "screens/CtrSplash.h"

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "profile/Data.h"
#include "shell/PlayManager.h"

void CtrSplash::Awake() {
    if (imageQuorvex) imageQuorvex->color = imageQuorvex->color.WithAlpha(0.0f);
    if (imageTitle) imageTitle->color = imageTitle->color.WithAlpha(0.0f);
}

void CtrSplash::Start() {
    StartCoroutine(StartCo());
    CtrBase::Start();
}

namespace {

// The logos grow into place as they fade in, inside the fades' own time.
constexpr float kEntranceScale = 0.86f;

void Enter(Image* logo, float seconds, float delay) {
    Transform* t = logo->transform();
    t->localScale(Vector3{kEntranceScale, kEntranceScale, 1.0f});
    TweenScale(t, 1.0f, seconds).SetEase(Ease::OutBack).SetDelay(delay);
}

}  // namespace

Routine CtrSplash::StartCo() {
    if (imageQuorvex) {
        TweenFade(imageQuorvex, 1.0f, 0.25f).SetEase(Ease::OutCubic);
        Enter(imageQuorvex, 0.25f, 0.0f);
    }
    co_await WaitForSeconds(2.0f);
    if (imageQuorvex) TweenFade(imageQuorvex, 0.0f, 0.2f).SetEase(Ease::InCubic);
    // A cross-fade: the game's logo is well in before the studio logo is gone.
    if (imageTitle) {
        TweenFade(imageTitle, 1.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.1f);
        Enter(imageTitle, 0.3f, 0.1f);
    }
    co_await WaitForSeconds(0.2f);
    // First use of the app manager: it is created here, with the common overlay.
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->isFade = true;
    co_await CheckUpdateCo();
    if (manager) manager->LoadScene(Data::scene_title, false);
}

Routine CtrSplash::CheckUpdateCo() { co_await WaitForSeconds(1.0f); }
