/*
 * Runs a volley as a chain of coroutines. SetData must come first: it picks the ball template,
 * makes its pool and sets the launch point. ShotBall then locks the game and starts ShotBallCo,
 * which fires the balls; CheckTurnCo waits for activeBall to empty, and GatherCo collects the
 * pickups and hands the turn back to CtrGame. ReturnBall breaks the chain and rejoins it at the
 * gathering step. ballMaxCount is the size of a volley, ballCount what is left of it, and
 * nextPosition where the next one starts.
 */
#include "play/Player.h"

#include <string>
#include <utility>

#include "board/BlockBase.h"
#include "board/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "play/Ball.h"
#include "play/CtrGame.h"
#include "play/CtrUI.h"
#include "play/FadeAlpha.h"
#include "play/GuideLine.h"
#include "progression/GameData.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/SceneInstance.h"

namespace {

constexpr float kLaunchGap = 0.035f;  // seconds between two balls of a volley

void PlayComeBack() { SoundManager::Play(SoundList::sound_play_sfx_ball_comback); }

void ShowBallCount(int count) {
    if (CtrUI* ui = CtrUI::instance()) ui->SetBallCount(count);
}

}  // namespace

Player* Player::instance() { return SceneInstance(_instance); }

void Player::OnDestroy() { ForgetSceneInstance(_instance, this); }

// An index outside the list falls back to 0: with three skins, 2 is kept while 3 and -1 become 0.
// The caller must have ruled out an empty list, since 0 would not be valid there either.
int Player::SkinIndex(int stored) const {
    if (stored >= 0 && stored < static_cast<int>(balls.size())) return stored;
    Debug::LogWarning("Player: stored ball skin " + std::to_string(stored) + " is not a skin; using skin 0");
    return 0;
}

void Player::SetData() {
    if (balls.empty()) {
        Debug::LogError("Player: no ball templates");
        return;
    }
    selectBall = balls[static_cast<size_t>(SkinIndex(GameData::SelectBallNum()))];
    if (!selectBall) {
        Debug::LogError("Player: the selected ball template is empty");
        return;
    }
    // The launcher's marker borrows the sprite of the chosen ball, so the two look alike.
    if (center) {
        const GameObject* prototype = selectBall->Prototype();
        const Ball* look = prototype ? prototype->GetComponent<Ball>() : nullptr;
        auto* marker = center->GetComponent<SpriteRenderer>();
        if (marker && look && look->spriteBall) marker->sprite = look->spriteBall->sprite;
    }
    // The pool is made only when the template has none, so SetData can run again with the same
    // skin.
    if (!PoolManager::FindPool(selectBall)) PoolManager::CreatePool(selectBall, 50, false, 0);
    if (!shotRot) shotRot = CreateObject("ShotRot");
    // The x comes from the guide line and the height from this object; later turns change only the
    // x.
    if (guideLine) nextPosition = guideLine->transform()->position();
    nextPosition.y = transform()->position().y;
    ShowBallCount(ballCount);
}

void Player::ShotBall() {
    if (!guideLine || !shotRot || !selectBall) {
        Debug::LogError("Player: ShotBall before SetData");
        return;
    }
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(true);
    // Lets Click_ReturnBall work once for this volley.
    isReturnBall = false;
    // The aim is copied to shotRot because SetNextPositionX turns the guide line back to angle 0
    // while balls may still be flying.
    Transform* aim = guideLine->transform();
    shotRot->transform()->position(aim->position());
    shotRot->transform()->angle(aim->angle());
    if (CtrGame* game = CtrGame::instance()) game->isLock = true;
    StartCoroutine(ShotBallCo());
    guideLine->GuidelineOff();
}

Routine Player::ShotBallCo() {
    if (center) center->SetActive(false);
    // Taken once by value: SetNextPositionX can move the guide line before the last ball has left,
    // and the whole volley must start from one point.
    const Vector3 launch = guideLine->transform()->position();
    // Ball k leaves 0.035 k s after the release: each wait runs to the next ball's own time, so
    // the frame rate never stretches the stream.
    const double released = Time::time();
    for (int i = 0; i < ballMaxCount; ++i) {
        if (CtrGame* game = CtrGame::instance()) game->ShotSound();
        GameObject* copy = PoolManager::Spawn(selectBall, launch, 0.0f);
        ballCount -= 1;
        ShowBallCount(ballCount < 0 ? 0 : ballCount);
        // A failed spawn still uses up its shot but never enters activeBall, so CheckTurnCo does
        // not wait for it.
        if (Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr) {
            if (i == 0) ball->isFirst = true;
            activeBall.push_back(ball);
            ball->SetData(1);
        }
        // If the wait after ball 0 ends late, at 0.1 s, ball 1 leaves at once and so does ball 2,
        // since 0.070 has passed; the next wait then runs to 0.105.
        const double due = released + kLaunchGap * static_cast<double>(i + 1);
        if (due > Time::time()) co_await WaitForSeconds(static_cast<float>(due - Time::time()));
        if (ballCount < 0) ballCount = 0;
    }
    co_await WaitForSeconds(kLaunchGap);
    if (CtrUI* ui = CtrUI::instance()) ui->HideBallCount();
    // Started only after the last ball is out. Any earlier, activeBall could be empty between two
    // shots and end the turn too soon.
    StartCoroutine(CheckTurnCo());
}

Routine Player::CheckTurnCo() {
    while (!activeBall.empty()) co_await NextFrame{};
    StartCoroutine(ReadyPlayerCo());
}

// Moves the launch point sideways, straightens the aim and shows the marker that ShotBallCo hid.
void Player::SetNextPositionX(float posX) {
    nextPosition.x = posX;
    if (guideLine) {
        Transform* aim = guideLine->transform();
        Vector3 p = aim->position();
        p.x = posX;
        aim->position(p);
        aim->angle(0.0f);
    }
    if (center) center->SetActive(true);
    PlayComeBack();
}

Routine Player::ReadyPlayerCo() { return GatherCo(false); }

Routine Player::ContinuePlayerCo() { return GatherCo(true); }

void Player::ContinuePlayer() { StartCoroutine(ContinuePlayerCo()); }

// Shared end of a normal turn and of a continue. A continue leaves out the come-back sounds, keeps
// the count where it is and ends in a different CtrGame call.
Routine Player::GatherCo(bool isContinue) {
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(false);
    if (!isContinue) PlayComeBack();
    if (CtrUI* ui = CtrUI::instance()) ui->ShowBallCount(nextPosition.x, !isContinue);
    ballCount = ballMaxCount;
    ShowBallCount(ballCount);

    for (BlockBase* pickup : addBallBlock) {
        if (!pickup) continue;
        KillTweens(pickup->transform());
        TweenMove(pickup->transform(), nextPosition, isContinue ? 0.15f : 0.1f);
        if (!isContinue) PlayComeBack();
        if (fxGet) {
            fxGet->transform()->position(nextPosition);
            fxGet->Play();
        }
    }

    // No pickup flight is set longer than this, so they have their time to reach the launcher
    // before being destroyed.
    co_await WaitForSeconds(0.15f);

    // Taken now because destroying the pickups may shrink the list. With 10 balls and 3 pickups
    // the label says +3 and the next volley has 13.
    const int k = static_cast<int>(addBallBlock.size());
    if (k >= 1 && textGetBallCount) {
        Transform* label = textGetBallCount->transform();
        // The fade targets the label and the move its transform, so both are stopped before the
        // label is put back at full alpha.
        KillTweens(textGetBallCount);
        KillTweens(label);
        std::string added = std::to_string(k);
        added.insert(added.begin(), '+');
        textGetBallCount->text(added);
        label->position(nextPosition);
        textGetBallCount->color.a = 1.0f;
        TweenMove(label, Vector3{0.0f, 0.5f, 0.0f}, 0.2f).SetRelative().SetEase(Ease::OutCubic);
        // The fade waits out the 0.2 s rise, so the label is gone 1.2 s after it appears.
        FadeAlpha(textGetBallCount, 0.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f);
    }

    // Destroying a pickup may take it out of addBallBlock, so walk a copy.
    gathered_.clear();
    gathered_.insert(gathered_.end(), addBallBlock.begin(), addBallBlock.end());
    for (BlockBase* pickup : gathered_)
        if (pickup) pickup->Destory();
    gathered_.clear();

    ballMaxCount += k;
    ballCount = ballMaxCount;
    ShowBallCount(ballMaxCount);
    // Emptied before CtrGame goes on, so these pickups are not counted again next turn.
    addBallBlock.clear();
    inBall.clear();
    isFirst = false;

    CtrGame* game = CtrGame::instance();
    if (!game) co_return;
    if (isContinue) {
        game->isGameOver = false;
        game->NextTurnMoveEnd();
    } else {
        game->NextTurn();
    }
}

void Player::ReturnBall() {
    // Stops the firing and also CheckTurnCo, which would otherwise see the list emptied below and
    // start a second gathering. Balls not yet fired are simply dropped; GatherCo sets the count
    // anew.
    StopAllCoroutines();
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(false);
    StartCoroutine(ReturnBallCo());
}

Routine Player::ReturnBallCo() {
    for (Ball* ball : activeBall)
        if (ball) ball->ReturnBall();
    co_await WaitForSeconds(0.25f);
    activeBall.clear();
    // The x stays as it was; the call is made to straighten the aim, show the marker and play the
    // sound.
    SetNextPositionX(nextPosition.x);
    StartCoroutine(ReadyPlayerCo());
}
