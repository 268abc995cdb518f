/*
 * Runs the title as two nested coroutines: the outer one turns the spinner on, waits for the inner
 * sign-in wait, and then asks the app manager for the home scene whether the sign-in succeeded,
 * failed or never answered. The sign-in callback and the waiting loop share one flag, which the
 * loop polls once a frame against a deadline.
 */
#include "screens/CtrTitle.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "profile/Data.h"
#include "services/GPGSAuthetication.h"
#include "services/GameServicesSync.h"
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

// The pulse loops without end, so it must be stopped before the logo goes.
void CtrTitle::OnDestroy() {
    if (imageLogo) KillTweens(imageLogo->transform());
    CtrBase::OnDestroy();
}

Routine CtrTitle::StartCo() {
    if (loadingAnim) loadingAnim->SetLoading(true);
    co_await LogInCheckCo();
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_home, false);
}

Routine CtrTitle::LogInCheckCo() {
    // The answer may come after the title has gone: it is kept outside the routine.
    auto answered = std::make_shared<bool>(false);
    // Without a client the flag is set at once, so the loop below ends before its first wait.
    if (GameServicesSync::ActivateClient()) {
        GPGSAuthetication::platform = true;
        GameServicesSync::SignIn([answered](bool success) {
            *answered = true;
            Debug::Log(success ? "Title: signed in" : "Title: sign-in failed");
        });
    } else {
        *answered = true;
    }
    // Begun at game time 5.0, the wait ends on the first frame at or after 7.0.
    const double until = Time::time() + kLogInWait;
    while (!*answered && Time::time() < until) co_await NextFrame();
}
