/*
 * Decides on the home screen whether an earlier game is offered again or a new one starts.
 * SetPanelStart takes the first case that fits: an interrupted run, an immediate new game for a
 * short saved game, or the halved saved game. The paths that start a game all end in Click_Play;
 * RePlay sets isSaveGameStart and Click_Resume calls RunResume::Begin before it. isClick holds off
 * the buttons during a close or a video, and isResume remembers which offer is up.
 */
#include "screens/PanelStart.h"

#include <optional>
#include <string>

#include "field/RunResume.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "screens/HomeUI.h"
#include "services/ADManager.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

void PanelStart::UIReset() {
    // The advertising service starts now, so a video can be ready when the offer shows.
    ADManager::Instance();
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    // The same 0.9 that Close leaves behind, so that Show has a size to grow from.
    transform()->localScale({0.9f, 0.9f, 1.0f});
}

void PanelStart::SetPanelStart() {
    // Comes first and returns early, so showing an interrupted run never halves the saved game.
    if (const std::optional<InterruptedRun> run = RunResume::Stored()) {
        ShowTexts(true, run->turn, run->score);
        Show();
        return;
    }
    // Tested before the halving: a saved turn of 50 still qualifies and is offered as 25.
    if (GameData::Save_Turn() < kMinSaveTurn) {
        Click_Play();
        return;
    }
    // Turn and Score are the same keys as Save_Turn and Save_Score: each showing halves again.
    GameData::Save_Turn(GameData::Turn() / 2);
    // Integer division drops the remainder: turn 75 and score 1001 are offered as 37 and 500. If
    // nothing else is saved in between, the next call finds 37, below kMinSaveTurn, and starts a
    // new game instead.
    GameData::Save_Score(GameData::Score() / 2);
    ShowTexts(false, GameData::Save_Turn(), GameData::Save_Score());
    Show();
}

void PanelStart::ShowTexts(bool resume, int turn, int score) {
    isResume = resume;
    if (textTitle) textTitle->text = resume ? "RESUME?" : "CONTINUE?";
    if (textInfo) textInfo->text = resume ? "Your last game stopped here." : "Pick up your last game from halfway.";
    if (buttonReplay) buttonReplay->SetActive(!resume);
    if (buttonResume) buttonResume->SetActive(resume);
    if (textTurnScore)
        textTurnScore->text = "<size=18>TURN</size> " + std::to_string(turn) + " <size=18>SCORE</size> " +
                              (resume ? Utility::ChangeThousandsSeparator(score) : std::to_string(score));
}

void PanelStart::Show() {
    if (replayLight) {
        // The glow loops without end, so the loop of an earlier showing is stopped first, and
        // alpha goes back to 1 to give the new one its full range.
        KillTweens(replayLight);
        replayLight->color = replayLight->color.WithAlpha(1.0f);
        TweenFade(replayLight, 0.0f, 0.5f).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
    }
    gameObject()->SetActive(true);
    KillTweens(transform());
    TweenScale(transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 1.0f, 0.2f).SetEase(Ease::OutCubic);
    }
    if (HomeUI* home = HomeUI::Current()) home->SetHomeUI(false);
}

void PanelStart::Click_Play() {
    PlayManager* manager = PlayManager::Instance();
    // A scene load already under way wins: a second press neither loads again nor repeats the
    // sounds.
    if (!manager || manager->isLoadScene) return;
    manager->LoadScene(Data::scene_play, false);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayEffect(SoundList::sound_home_btn_start);
        sound->PlayEffect(SoundList::sound_common_btn_in);
        sound->PlayEffect(SoundList::sound_play_sfx_in);
    }
}

void PanelStart::Close() {
    if (isClick) return;
    // Stays set until the fade completes, so the other buttons that check it refuse presses on a
    // panel that is going away.
    isClick = true;
    SoundManager::Play(SoundList::sound_common_btn_close);
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 0.0f, 0.2f).SetEase(Ease::OutCubic).OnComplete([this] {
            isClick = false;
            gameObject()->SetActive(false);
            KillTweens(transform());
            transform()->localScale({0.9f, 0.9f, 1.0f});
        });
    } else {
        isClick = false;
        gameObject()->SetActive(false);
    }
    // The home menu comes back as the fade begins, not after it.
    if (HomeUI* home = HomeUI::Current()) home->SetHomeUI(true);
}

void PanelStart::Click_Replay() {
    if (isClick) return;
    isClick = true;
    ADManager* ads = ADManager::Instance();
    // The outcome arrives through the callback. A finished video keeps isClick set, since the play
    // scene is about to load; any other outcome releases the buttons for another try.
    const bool asked = ads && ads->ShowRewardedVideo([this](AdResult result) {
        if (result == AdResult::Finished)
            RePlay();
        else
            isClick = false;
    });
    // No video on its way means no outcome will ever come back: the panel must stay usable.
    if (!asked) isClick = false;
}

void PanelStart::RePlay() {
    // Set before Click_Play, which may start the load at once.
    if (PlayManager* manager = PlayManager::Instance()) manager->isSaveGameStart = true;
    Click_Play();
}

void PanelStart::Click_Resume() {
    if (isClick) return;
    const PlayManager* manager = PlayManager::Existing();
    // Checked ahead of Begin because Click_Play would refuse during a load, after the run had
    // already been rebuilt.
    if (manager && manager->isLoadScene) return;
    // Read afresh at the press; if the run is gone or cannot be rebuilt, isClick is still false
    // and the panel keeps working.
    const std::optional<InterruptedRun> run = RunResume::Stored();
    if (!run || RunResume::Begin(*run) == nullptr) {
        Debug::LogWarning("PanelStart: no interrupted run to resume");
        return;
    }
    isClick = true;
    Click_Play();
}

void PanelStart::Click_NewGame() {
    if (isClick) return;
    if (isResume) {
        const PlayManager* manager = PlayManager::Existing();
        // Must come before Discard: otherwise a press during a load would give up the run without
        // starting a new game.
        if (manager && manager->isLoadScene) return;
        RunResume::Discard();
        isResume = false;
    }
    Click_Play();
}

bool PanelStart::IsShown() const { return gameObject()->activeSelf(); }
