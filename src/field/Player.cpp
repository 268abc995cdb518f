#include "field/Player.h"

#include <string>
#include <utility>

#include "field/Ball.h"
#include "field/BlockBase.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/FadeAlpha.h"
#include "field/GuideLine.h"
#include "field/PlayLayout.h"
#include "field/PopupPause.h"
#include "field/RunRecord.h"
#include "field/RunRecorder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "profile/GameData.h"
#include "services/SceneInstance.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/PoolManager.h"
#include "shell/Utility.h"

namespace {

constexpr float kLaunchGap = 0.035f;                    // physics seconds between two balls of a volley
constexpr float kLaunchSpeed = PlayLayout::kBallSpeed;  // world units per second a ball leaves at

void PlayComeBack() { SoundManager::Play(SoundList::sound_play_sfx_ball_comback); }

void ShowBallCount(int count) {
    if (CtrUI* ui = CtrUI::instance()) ui->SetBallCount(count);
}

}  // namespace

Player* Player::instance() { return SceneInstance(_instance); }

void Player::OnDestroy() { ForgetSceneInstance(_instance, this); }

int Player::SkinIndex(int stored) const {
    const int index = Utility::IndexOrFirst(stored, static_cast<int>(balls.size()));
    if (index == stored) return index;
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
    if (center) {
        const GameObject* prototype = selectBall->Prototype();
        const Ball* look = prototype ? prototype->GetComponent<Ball>() : nullptr;
        auto* marker = center->GetComponent<SpriteRenderer>();
        if (marker && look && look->spriteBall) marker->sprite = look->spriteBall->sprite;
    }
    if (!PoolManager::FindPool(selectBall)) PoolManager::CreatePool(selectBall, 50, false, 0);
    if (!shotRot) shotRot = CreateObject("ShotRot");
    if (guideLine) nextPosition = guideLine->transform()->position();
    nextPosition.y = transform()->position().y;
    ShowBallCount(ballCount);
}

void Player::ShotBall() {
    if (!guideLine || !shotRot || !selectBall) {
        Debug::LogError("Player: ShotBall before SetData");
        return;
    }
    // A hidden launcher (rocket column picker up) runs no routine, so the lock would never lift.
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Player: ShotBall while the launcher is hidden; ignored");
        return;
    }
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(true);
    isReturnBall = false;
    volleyFlying_ = true;
    SetVolleySpeed(1);
    Transform* aim = guideLine->transform();
    // The volley flies the aim its record keeps, to the bit: whole 1/1000 degrees.
    const int recorded = RunRecord::QuantiseAim(aim->angle());
    aim->angle(RunRecord::AimDegrees(recorded));
    shotRot->transform()->position(aim->position());
    shotRot->transform()->angle(aim->angle());
    if (RunRecorder* recorder = RunRecorder::instance()) recorder->Shot(recorded);
    if (CtrGame* game = CtrGame::instance()) game->isLock = true;
    StartCoroutine(ShotBallCo());
    StartCoroutine(SpeedButtonCo());
    guideLine->GuidelineOff();
}

Routine Player::SpeedButtonCo() {
    co_await WaitForSeconds(kSpeedButtonDelay);
    if (!volleyFlying_ || isReturnBall) co_return;
    if (CtrUI* ui = CtrUI::instance()) ui->SetSpeedButton(true);
}

int Player::NextVolleySpeed(int speed) {
    if (speed < 2) return 2;
    if (speed < 4) return 4;
    return 1;
}

void Player::SetVolleySpeed(int speed) {
    volleySpeed = speed == 2 || speed == 4 ? speed : 1;
    if (CtrUI* ui = CtrUI::instance()) ui->SetSpeedLabel(volleySpeed);
    // The pause popup restores the scale it froze; while it is up the game stays frozen.
    if (PopupPause* pause = CtrUI::instance() ? CtrUI::instance()->_PopupPause : nullptr; pause && pause->isOn) {
        pause->resumeTimeScale = static_cast<float>(volleySpeed);
        return;
    }
    Time::timeScale(static_cast<float>(volleySpeed));
}

Routine Player::ShotBallCo() {
    if (center) center->SetActive(false);
    shotLaunch_ = guideLine->transform()->position();
    shotTotal_ = ballMaxCount;
    shotFired_ = 0;
    shotClock_ = 0.0;
    // Ball 0 leaves now; FixedUpdate releases the others on the physics clock.
    ReleaseDueBalls();
    // The count fades two gaps after the last ball's release time, read on the clock that
    // released it: a frame-timed wait would start on whichever frame noticed the last ball.
    const double fadeAt = kLaunchGap * static_cast<double>(shotTotal_ + 1);
    while (shotFired_ < shotTotal_ || shotClock_ + 1e-9 < fadeAt) co_await NextFrame{};
    if (CtrUI* ui = CtrUI::instance()) ui->HideBallCount();
    StartCoroutine(CheckTurnCo());
}

void Player::FixedUpdate() {
    if (!volleyFlying_) return;
    // The clock reads the physics time at the start of this step, counted from ball 0's release.
    if (shotFired_ < shotTotal_) ReleaseDueBalls();
    shotClock_ += Time::fixedDeltaTime();
}

void Player::ReleaseDueBalls() {
    // A ball whose time fell inside the last step starts that far along the line, so after the
    // coming step it stands exactly where it would had it left on time: the stream stays evenly
    // spaced however many steps a frame runs (the step cap slows the game, not the spacing).
    const Vector2 direction = shotRot ? shotRot->transform()->up().normalized() : Vector2{0.0f, 1.0f};
    while (shotFired_ < shotTotal_) {
        const double due = kLaunchGap * static_cast<double>(shotFired_);
        if (due > shotClock_ + 1e-9) return;
        const float ahead = static_cast<float>(shotClock_ - due) * kLaunchSpeed;
        const Vector3 at{shotLaunch_.x + direction.x * ahead, shotLaunch_.y + direction.y * ahead, shotLaunch_.z};
        if (CtrGame* game = CtrGame::instance()) game->ShotSound();
        GameObject* copy = PoolManager::Spawn(selectBall, at, 0.0f);
        ballCount -= 1;
        ShowBallCount(ballCount < 0 ? 0 : ballCount);
        if (Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr) {
            if (shotFired_ == 0) ball->isFirst = true;
            activeBall.push_back(ball);
            ball->SetData(1);
        }
        if (ballCount < 0) ballCount = 0;
        ++shotFired_;
    }
}

Routine Player::CheckTurnCo() {
    while (!activeBall.empty()) co_await NextFrame{};
    StartCoroutine(ReadyPlayerCo());
}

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

void Player::EndVolleySpeed() {
    volleyFlying_ = false;
    SetVolleySpeed(1);
    if (CtrUI* ui = CtrUI::instance()) {
        ui->SetReturnBallButton(false);
        ui->SetSpeedButton(false);
    }
}

Routine Player::ReadyPlayerCo() { return GatherCo(false); }

Routine Player::ContinuePlayerCo() { return GatherCo(true); }

void Player::ContinuePlayer() { StartCoroutine(ContinuePlayerCo()); }

Routine Player::GatherCo(bool isContinue) {
    EndVolleySpeed();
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

    co_await WaitForSeconds(0.15f);

    const int k = static_cast<int>(addBallBlock.size());
    if (k >= 1 && textGetBallCount) {
        Transform* label = textGetBallCount->transform();
        KillTweens(textGetBallCount);
        KillTweens(label);
        std::string added = std::to_string(k);
        added.insert(added.begin(), '+');
        textGetBallCount->text(added);
        label->position(nextPosition);
        textGetBallCount->color.a = 1.0f;
        // Pops up large over the launcher so the balls won read at a glance.
        label->localScale(Vector3{0.5f, 0.5f, 1.0f});
        TweenScale(label, 1.0f, 0.18f).SetEase(Ease::OutBack);
        TweenMove(label, Vector3{0.0f, 0.5f, 0.0f}, 0.2f).SetRelative().SetEase(Ease::OutCubic);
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
    StopAllCoroutines();
    shotFired_ = shotTotal_;  // balls not yet fired stay unfired
    if (CtrUI* ui = CtrUI::instance()) {
        ui->SetReturnBallButton(false);
        ui->SetSpeedButton(false);
    }
    StartCoroutine(ReturnBallCo());
}

Routine Player::ReturnBallCo() {
    for (Ball* ball : activeBall)
        if (ball) ball->ReturnBall();
    co_await WaitForSeconds(0.25f);
    activeBall.clear();
    SetNextPositionX(nextPosition.x);
    StartCoroutine(ReadyPlayerCo());
}
