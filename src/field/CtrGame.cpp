/*
 * Drives a game from its first row to the result scene. A turn change runs from NextTurn through
 * NextTurnCo to CtrBlock::NextTurn, and comes back in NextTurnMoveEnd; the first step sets isLock
 * and the last lifts it. Breaks and bonuses fill turnScore during the turn, the HUD receives it
 * early in that chain, and the end of the chain clears it with the combo. GameOver offers the
 * continue once, and after that loads the result scene.
 */
#include "field/CtrGame.h"

#include <string>

#include "field/ButtonRocket.h"
#include "field/ComboEffectText.h"
#include "field/CtrBlock.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "field/RunRecorder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Graphics.h"
#include "platform/store/PrefsTransaction.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "services/Achievements.h"
#include "services/Haptic.h"
#include "services/SceneInstance.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {
// The rows' stream of the generator family (Pcg32 streams keep families apart).
constexpr uint64_t kRowStream = 17;
}  // namespace

CtrGame* CtrGame::instance() { return SceneInstance(_instance); }

// Keeps no state: asking again for the same seed and turn restarts the same sequence, so earlier
// draws cannot shift a later row.
Pcg32 CtrGame::RowRandom(int turn) const {
    return Pcg32(Pcg32::Mix(seed, static_cast<uint64_t>(static_cast<int64_t>(turn))), kRowStream);
}

bool CtrGame::IsLock() const {
    if (!isStart) return true;
    // Balls in flight block input even when isLock is false, so the flag alone does not tell
    // whether the player may act.
    if (const Player* player = Player::instance(); player && !player->activeBall.empty()) return true;
    if (isGameOver) return true;
    return isLock;
}

void CtrGame::IsLock(bool value) { isLock = value; }

void CtrGame::Awake() {
    _instance = this;
    // Stays locked until StartCo has placed the first row and finished its second wait.
    isLock = true;
    // Play is drawn every frame, moving or not; only still menus rest.
    Graphics::DrawEveryFrame(true);
    PlayManager* manager = PlayManager::Instance();
    // Without a manager the game goes on with the default seed and turn 1, and nothing is
    // restored.
    if (!manager) return;
    seed = manager->TakeRunSeed();
    manager->countPlay = 0;
    manager->countBreakeBrick = 0;
    manager->countAllClear = 0;
    manager->countLuckyBonus = 0;
    manager->countHighestCombo = 0;
    if (!manager->isSaveGameStart) {
        manager->score = 0;
        return;
    }

    // The request is used up here, so a later game does not resume unless it is asked for again.
    manager->isSaveGameStart = false;
    int savedTurn = GameData::Save_Turn();
    int savedScore = GameData::Save_Score();
    // A damaged profile must not start a game without balls or with a negative score.
    if (savedTurn < 1) {
        Debug::LogWarning("CtrGame: saved turn " + std::to_string(savedTurn) + " is not a turn; resuming at turn 1");
        savedTurn = 1;
    }
    if (savedScore < 0) {
        Debug::LogWarning("CtrGame: saved score " + std::to_string(savedScore) + " is negative; resuming with 0");
        savedScore = 0;
    }
    isResumed = true;
    // One ball per turn reached, and the rocket charged by as many turns as it holds.
    StartAt(savedTurn, savedScore, savedTurn, savedTurn);
}

void CtrGame::StartAt(int turn, int score, int balls, int rocketCharge) {
    turnCount = turn;
    if (PlayManager* manager = PlayManager::Instance()) manager->score = score;
    if (CtrUI* ui = CtrUI::instance()) {
        ui->SetTurn(turnCount);
        if (ui->textScore) ui->textScore->text = Utility::ChangeThousandsSeparator(score);
    }
    if (Player* player = Player::instance()) {
        player->ballCount = balls;
        player->ballMaxCount = balls;
    }
    // The wired button takes precedence over the scene lookup.
    ButtonRocket* rocket = buttonRocket ? buttonRocket : ButtonRocket::instance();
    if (!rocket) return;
    // With 25 points needed, a charge of 12 shows a partly filled ring, while 25 or 30 is capped
    // at 25 and makes the rocket ready.
    if (rocket->reloadMaxCount > static_cast<float>(rocketCharge)) {
        rocket->reloadCount = static_cast<float>(rocketCharge);
        rocket->SetFillAmount();
    } else {
        rocket->reloadCount = rocket->reloadMaxCount;
        rocket->Reload();
    }
}

void CtrGame::Start() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundList::sound_play_bgm(), true);
    StartCoroutine(StartCo());
}

void CtrGame::OnDestroy() {
    Graphics::DrawEveryFrame(false);
    ForgetSceneInstance(_instance, this);
}

Routine CtrGame::StartCo() {
    if (const PlayManager* manager = PlayManager::Existing();
        manager && manager->commonUI && manager->commonUI->_CoinGem)
        manager->commonUI->_CoinGem->Hide();
    if (Player* player = Player::instance()) player->SetData();
    co_await WaitForSeconds(0.01f);
    // A game resumed at turn 30 starts with one row of count 30, not with the rows it had before.
    if (CtrBlock* field = CtrBlock::instance()) field->SpwanBlock(0, turnCount);
    co_await WaitForSeconds(0.5f);
    isStart = true;
    isLock = false;
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->RunStarted();
}

void CtrGame::NextTurn() {
    // By now no ball is flying, so without this lock IsLock would let the player shoot while the
    // rows are still moving.
    isLock = true;
    // Raised before the field advances, because the next row takes both its count and its draws
    // from this number.
    turnCount += 1;
    if (CtrUI* ui = CtrUI::instance()) ui->SetTurn(turnCount);
    StartCoroutine(NextTurnCo());
}

Routine CtrGame::NextTurnCo() {
    if (CtrUI* ui = CtrUI::instance()) ui->AddScore(turnScore);
    co_await WaitForSeconds(0.2f);
    // With the wait above, the rows settle about 0.4 s after the turn closes.
    if (CtrBlock* field = CtrBlock::instance()) field->NextTurn(0.2f);
}

void CtrGame::NextTurnMoveEnd() {
    // A row's arrival can end the game during the descent. The lock then stays on, and the turn's
    // score and combo are left as they are.
    if (isGameOver) return;
    CtrUI* ui = CtrUI::instance();
    if (ComboEffectText* presenter = ui ? ui->_ComboEffectText : nullptr) {
        // Passes the finished turn's clear on to the controller, where the next AllClear reads it
        // as a streak. The presenter's flag is cleared so that one clear counts for one turn only;
        // a turn without a clear breaks the streak.
        if (presenter->isAllClear) {
            isAllClear = true;
            presenter->isAllClear = false;
        } else {
            presenter->allClearCount = 0;
            isAllClear = false;
        }
    } else {
        isAllClear = false;
    }
    if (ui) ui->NextTurnReady();
    // Must run before the combo is zeroed below, since the achievement check receives comboCount.
    StoreTurnEnd();
    turnScore = 0;
    comboCount = 0;
    isLock = false;
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->TurnOpened();
    if (Player* player = Player::instance(); player && player->guideLine) player->guideLine->GuidelineOn();
}

void CtrGame::StoreTurnEnd() {
    RunRecorder* recorder = RunRecorder::instance();
    // A replay stores nothing and reports nothing.
    if (recorder && recorder->IsReplay()) return;
    const PlayManager* manager = PlayManager::Existing();
    // Opened before the achievement check and the recorder's store, so that the writes of both
    // fall under the single commit.
    PrefsTransaction transaction;
    Achievements::CheckTurnEnd(turnCount, comboCount, manager ? manager->countBreakeBrick : 0,
                               manager ? manager->countAllClear : 0);
    if (recorder) recorder->Store();
    transaction.Commit();
}

void CtrGame::GameOver() {
    Debug::Log("GameOver");
    isGameOver = true;
    Haptic::Buzz(HapticCue::GameOver);
    PlayManager* manager = PlayManager::Instance();
    if (manager) manager->turn = turnCount;
    if (SoundManager* sound = SoundManager::Instance()) sound->PauseBGM();
    // True only from the second game over on: the first opens the popup, and Continue sets the
    // flag.
    if (isContinue) {
        if (RunRecorder* recorder = RunRecorder::instance()) recorder->End(RunDecision::Ending::GameOver);
        if (manager) manager->LoadScene(Data::scene_result, false);
        return;
    }
    if (CtrUI* ui = CtrUI::instance(); ui && ui->_PopupContinue) ui->_PopupContinue->Open();
}

void CtrGame::Continue() {
    // A repeated call would remove another four rows and resume the launcher twice.
    if (isContinue) return;
    isContinue = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->ResumeBGM();
    if (CtrUI* ui = CtrUI::instance(); ui && ui->_PopupContinue) ui->_PopupContinue->Close();
    StartCoroutine(ContinueCo());
}

Routine CtrGame::ContinueCo() {
    if (CtrBlock* field = CtrBlock::instance()) field->DestroyContinueBlock();
    co_await WaitForSeconds(0.1f);
    if (Player* player = Player::instance()) player->ContinuePlayer();
}

void CtrGame::ShotSound() {
    // Counts 0, 1 and 2 pass, so at most three slots are taken; a contact beyond that is dropped,
    // not queued.
    if (shotSoundCount > 2) return;
    shotSoundCount += 1;
    if (audio) {
        // The sound manager's effect channel already holds the stored volume (kept current by
        // the settings slider), so a contact never reads the profile store.
        const SoundManager* sound = SoundManager::Existing();
        // Without an effect channel, the stored volume is read from the profile instead.
        audio->volume = sound && sound->activeEffect ? sound->activeEffect->volume : Data::VolumeEffect();
        audio->PlayOneShot(clip);
    }
    // Counted in real time: a sped-up volley plays its sounds at their own pitch and length, so
    // the throttle holds the same few at once at any speed.
    StartCoroutine(RemoveSoundCo(clip ? clip->length() : 0.0f));
}

Routine CtrGame::RemoveSoundCo(float time) {
    co_await WaitForSecondsRealtime(time);
    if (shotSoundCount > 0) shotSoundCount -= 1;
}
