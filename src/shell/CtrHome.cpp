/*
 * Fills the home screen's labels from the profile, refreshes and shows the currency display, and
 * hides it again when the controller goes. Starting a game and the exit popup both depend on
 * PlayManager's state, so neither acts while a scene is loading.
 */
#include "shell/CtrHome.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/data/Resources.h"
#include "platform/system/Input.h"
#include "platform/ui/Text.h"
#include "progression/CoinGem.h"
#include "progression/Data.h"
#include "progression/GameData.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

void CtrHome::Start() {
    if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
    if (textLevel) textLevel->text = "Lv. " + std::to_string(GameData::PlayerLevel());
    if (CoinGem* display = CoinGem::Existing()) {
        display->SetCoin();
        display->SetGem();
        display->Show();
    }
    // Endless yoyo: 0.8 s up to 1.05 and 0.8 s back, so one pulse takes 1.6 s.
    if (playButton) TweenScale(playButton, 1.05f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void CtrHome::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    const PlayManager* manager = PlayManager::Existing();
    // Without an app manager nothing can block the key, so the popup still opens.
    if (manager && (manager->panelBase || manager->isPopupOn || manager->isLoadScene)) return;
    if (const Template* popup = Resources::LoadTemplate("Popup/Popup_Exit")) Instantiate(*popup);
}

void CtrHome::OnDestroy() {
    if (CoinGem* display = CoinGem::Existing()) display->Hide();
}

void CtrHome::ClickPlay() {
    PlayManager* manager = PlayManager::Instance();
    if (!manager || manager->isLoadScene) return;
    // LoadScene sets isLoadScene before it returns, so a second tap stops at the check above and
    // the sounds do not play twice.
    manager->LoadScene(Data::scene_play, false);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayEffect(SoundList::sound_home_btn_start);
        sound->PlayEffect(SoundList::sound_common_btn_in);
        sound->PlayEffect(SoundList::sound_play_sfx_in);
    }
}
