#include "screens/CtrTitle.h"

#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "profile/Data.h"
#include "shell/LoadingAnim.h"
#include "shell/PlayManager.h"

namespace {

constexpr float kPulseScale = 1.04f;
constexpr float kPulseSeconds = 0.6f;  // each way, in-out-sine

}  // namespace

void CtrTitle::Start() {
    StartCoroutine(StartCo());
    CtrBase::Start();
    if (imageLogo)
        TweenScale(imageLogo->transform(), kPulseScale, kPulseSeconds)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
}

void CtrTitle::OnDestroy() {
    if (imageLogo) KillTweens(imageLogo->transform());
    CtrBase::OnDestroy();
}

Routine CtrTitle::StartCo() {
    if (loadingAnim) loadingAnim->SetLoading(true);
    co_await LogInCheckCo();
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_home, false);
}

Routine CtrTitle::LogInCheckCo() { co_await WaitForSeconds(2.0f); }
