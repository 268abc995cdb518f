#include "screens/CtrTitle.h"

#include "profile/Data.h"
#include "shell/LoadingAnim.h"
#include "shell/PlayManager.h"

void CtrTitle::Start() {
    StartCoroutine(StartCo());
    CtrBase::Start();
}

Routine CtrTitle::StartCo() {
    if (loadingAnim) loadingAnim->SetLoading(true);
    co_await LogInCheckCo();
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_home, false);
}

Routine CtrTitle::LogInCheckCo() { co_await WaitForSeconds(2.0f); }
