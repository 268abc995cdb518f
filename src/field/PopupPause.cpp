/*
 * Runs the pause popup. Open saves the running time scale and sets it to zero, and Close puts the
 * saved value back, so every fade here uses SetUpdate(true) to keep moving while game time stands
 * still. Home and Again both pass through LeaveRun before they load a scene. The music arrows
 * change the index held in GameData and then redraw its label.
 */
#include "field/PopupPause.h"

#include "platform/system/Application.h"

#include <string>

#include "field/RunRecorder.h"
#include "field/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Switch.h"
#include "shell/Utility.h"

void PopupPause::UIReset() {
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 0.0f, 0.0f).SetUpdate(true);
    }
    if (buttonSwitch) {
        // The whole row around the switch is toggled; a switch without a parent toggles its own
        // object instead.
        Transform* row = buttonSwitch->transform()->parent();
        (row ? row->gameObject() : buttonSwitch->gameObject())->SetActive(Vibration::available());
    }
}

void PopupPause::Open() {
    if (isOn) return;
    isOn = true;
    // A clock that is already stopped is not saved, so resumeTimeScale keeps its last positive
    // value and Close cannot bring back a zero.
    if (Time::timeScale() > 0.0f) resumeTimeScale = Time::timeScale();
    Time::timeScale(0.0f);
    if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
    gameObject()->SetActive(true);
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic).SetUpdate(true);
    }
    ShowMusic();
}

void PopupPause::Close() {
    if (!isOn) return;
    isOn = false;
    SoundManager::Play(SoundList::sound_common_btn_in);
    // Game time runs again from here, while the popup is still on screen for its last 0.15 s.
    Time::timeScale(resumeTimeScale);
    GameObject* self = gameObject();
    if (!canvasGroup) {
        self->SetActive(false);
        return;
    }
    KillTweens(canvasGroup);
    // The popup holds its look for the 0.15 s and then goes at once.
    TweenFade(canvasGroup, 1.0f, 0.15f).SetEase(Ease::OutCubic).SetUpdate(true).OnComplete([self] {
        self->SetActive(false);
    });
}

bool PopupPause::LeaveRun() {
    if (RunReplay* replay = RunReplay::Current()) {
        replay->Leave();
        return true;
    }
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->End(RunDecision::Ending::Quit);
    return false;
}

void PopupPause::Click_Home() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    // A watched replay has handled its own exit by now, so the scene load is skipped.
    if (LeaveRun()) return;
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_home, false);
}

void PopupPause::Click_Again() {
    SoundManager::Play(SoundList::sound_common_btn_in);
    if (LeaveRun()) return;
    if (PlayManager* manager = PlayManager::Instance()) manager->LoadScene(Data::scene_play, false);
    SoundManager::Play(SoundList::sound_play_sfx_in);
}

void PopupPause::Click_Music_Right_Arrow() { StepMusic(1); }

void PopupPause::Click_Music_Left_Arrow() { StepMusic(-1); }

void PopupPause::Click_Sound() {}

void PopupPause::StepMusic(int step) {
    // A damaged stored index still lands on a shipped track.
    int track = GameData::BgmCount() + step;
    if (track >= SoundList::bgmTrackCount) track = 0;
    // From track 0 a step of -1 gives -1, which becomes the last track; a step of 1 from the last
    // track gives bgmTrackCount, which becomes 0.
    if (track < 0) track = SoundList::bgmTrackCount - 1;
    GameData::BgmCount(track);
    ShowMusic();
}

void PopupPause::ShowMusic() {
    if (textMusic) textMusic->text = "Music " + std::to_string(GameData::BgmCount() + 1);
}

void PopupPause::SetMusicOnOff(bool value) {
    const Color color = Utility::HexToColor(value ? "dbd5e4" : "3b3253");
    if (textMusic) textMusic->color = color;
    if (imageArrowR) imageArrowR->color = color;
    if (imageArrowL) imageArrowL->color = color;
    if (musicGroup) {
        musicGroup->interactable = value;
        musicGroup->blocksRaycasts = value;
    }
}

void PopupPause::SetSoundButton(bool value) {
    const size_t face = value ? 0 : 1;
    // A sprite list too short for the wanted face leaves the current sprite in place.
    if (soundButton && face < spriteSoundButton.size()) soundButton->sprite = spriteSoundButton[face];
}
