/*
 * Drives the real game through a recorded list of decisions and checks that it follows. In each
 * physics step FixedUpdate asks When about the decision at next_, then waits, makes it through
 * Apply, or stops as diverged; Apply compares what the recorder wrote with what the record holds.
 * An end comes back from the recorder through Ended, and Finish settles the outcome once. A
 * resumed run uses the same path undrawn, until GoLive hands the game to the player or
 * GiveUpResume goes home. Begin has to run before the play scene loads, because the recorder looks
 * for the current replay when it wakes.
 */
#include "field/RunReplay.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "field/ButtonRocket.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "field/RunRecorder.h"
#include "field/RunResume.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PacedFrames.h"
#include "platform/services/Ads.h"
#include "profile/Data.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

namespace {

using Kind = RunDecision::Kind;

// Wording for the reasons shown in outcomes and logs, such as "a shot at turn 12".
std::string Describe(const RunDecision& d) {
    std::string what;
    switch (d.kind) {
        case Kind::Shot: what = "a shot"; break;
        case Kind::Recall: what = "a recall"; break;
        case Kind::Rocket: what = "a rocket"; break;
        case Kind::Continue: what = "a continue"; break;
        case Kind::End: what = d.ending == RunDecision::Ending::Quit ? "a quit" : "a game over"; break;
    }
    return what + " at turn " + std::to_string(d.turn);
}

// The continue offer is up: the first game over of a game, before a video brought a continue.
bool Offered(const CtrGame& game) {
    if (!game.isGameOver || game.isContinue) return false;
    const CtrUI* ui = CtrUI::instance();
    return ui && ui->_PopupContinue && ui->_PopupContinue->gameObject()->activeInHierarchy();
}

// The recorder wrote what the replay made: the same decision. A continue or an end lands on the
// first step it can at or after its own: it comes in a turn change, whose length follows the frames.
bool Same(const RunDecision& made, const RunDecision& recorded) {
    // A continue is matched by turn and outcome, a game over by turn, and a quit by its ending
    // alone, since a quit may be made in a later turn. Other kinds must agree in every field, the
    // step included. The order of the two arguments makes no difference.
    if (made.kind == Kind::Continue)
        return recorded.kind == made.kind && recorded.turn == made.turn && recorded.outcome == made.outcome;
    if (made.kind == Kind::End) {
        const bool quit = made.ending == RunDecision::Ending::Quit;
        return recorded.kind == made.kind && recorded.ending == made.ending && (quit || recorded.turn == made.turn);
    }
    return made == recorded;
}

}  // namespace

// The driver is put in the persistent scene, so the load of the play scene that follows doesn't
// remove it. Returns null when there is no such scene.
RunReplay* RunReplay::Begin(RunRecord record) {
    Scene* kept = PersistentScene();
    if (!kept) return nullptr;
    GameObject* object = kept->CreateObject("RunReplay");
    auto* replay = object->AddComponent<RunReplay>();
    replay->record_ = std::move(record);
    current_ = replay;
    return replay;
}

RunReplay* RunReplay::BeginResume(RunRecord record, size_t liveFrom, RunRecord live) {
    RunReplay* replay = Begin(std::move(record));
    if (!replay) return nullptr;
    replay->resuming_ = true;
    // Clamped so that next_ can reach it: with 38 decisions and a liveFrom of 40, the handover
    // comes after the 38th.
    replay->liveFrom_ = std::min(liveFrom, replay->record_.decisions.size());
    replay->live_ = std::move(live);
    Engine::CatchUp(true);
    if (const PlayManager* manager = PlayManager::Instance(); manager && manager->commonUI)
        manager->commonUI->Loading(true);
    return replay;
}

RunReplay* RunReplay::Current() { return current_; }

void RunReplay::EndCatchUp() {
    resuming_ = false;
    Engine::CatchUp(false);
    if (const PlayManager* manager = PlayManager::Existing(); manager && manager->commonUI)
        manager->commonUI->Loading(false);
}

void RunReplay::GoLive(RunRecorder& recorder, const CtrGame& game) {
    // Clears resuming_ first, so the handover isn't tried again and a later Finish doesn't give up
    // a run that is already live.
    EndCatchUp();
    Debug::Log("Run resumed at turn " + std::to_string(game.turnCount) + " after " + std::to_string(next_) +
               " decisions");
    recorder.GoLive(std::move(live_));
    // With decisions left, the driver stays current and goes on playing them, now with the
    // player's record in the recorder.
    if (next_ < record_.decisions.size()) return;
    // Nothing more to play: the player's own aim and buttons take over.
    outcome_.status = Status::Resumed;
    // Cleared at once, so BlocksInput lets the player's presses through from here on.
    if (current_ == this) current_ = nullptr;
    Destroy(gameObject());
}

// Called from Finish, which has already set the reason logged here. Without a PlayManager there is
// no toast and no way home, so it ends after the discard.
void RunReplay::GiveUpResume() {
    EndCatchUp();
    Debug::LogError("Run resume: the game did not follow the stored record: " + outcome_.reason);
    if (current_ == this) current_ = nullptr;
    Destroy(gameObject());
    RunResume::Discard();
    PlayManager* manager = PlayManager::Instance();
    if (!manager) return;
    if (manager->commonUI) manager->commonUI->SetToast("The last game could not be resumed.");
    manager->LoadScene(Data::scene_home, false);
}

// applying_ is set during Apply, whose calls are the ones the buttons make; without that exception
// the replay would block itself.
bool RunReplay::BlocksInput() { return current_ && !current_->applying_; }

void RunReplay::OnDestroy() {
    // A rebuild never left half done: the engine goes back to drawing every frame.
    if (resuming_) Engine::CatchUp(false);
    if (current_ == this) current_ = nullptr;
}

void RunReplay::Leave() {
    if (outcome_.status == Status::Playing) Stop(Status::Left, "left by the viewer");
}

// For stops the driver decides on itself: the state is captured now, whereas Ended passes on the
// one the recorder captured.
void RunReplay::Stop(Status status, std::string reason) { Finish(status, std::move(reason), RunState::Capture()); }

void RunReplay::Finish(Status status, std::string reason, const RunState& state) {
    // The first result stands. FixedUpdate may still call Stop after an end was judged, and that
    // must not overwrite it.
    if (outcome_.status != Status::Playing) return;
    outcome_.status = status;
    outcome_.reason = std::move(reason);
    outcome_.state = state;
    outcome_.turn = state.turn;
    outcome_.score = state.score;
    if (const PlayManager* manager = PlayManager::Existing()) {
        outcome_.blocks = manager->countBreakeBrick;
        outcome_.lucky = manager->countLuckyBonus;
        outcome_.allClear = manager->countAllClear;
    }
    outcome_.balls = std::max(outcome_.balls, state.balls);
    if (startTime_ >= 0.0) outcome_.gameSeconds = Time::time() - startTime_;
    // During catch-up any finish counts as a failed resume, even a matching end, because no game
    // is left for the player to go on with.
    if (resuming_) GiveUpResume();
}

// Judges an end the recorder reports, whether Apply caused it or the game came to it by itself.
void RunReplay::Ended(const RunDecision& decision, const RunState& state) {
    if (next_ >= record_.decisions.size()) {
        Finish(Status::Unfinished,
               "the record stops before its end; the game ended at turn " + std::to_string(state.turn), state);
        return;
    }
    const RunDecision& expected = record_.decisions[next_];
    if (!Same(expected, decision)) {
        Finish(Status::Diverged,
               "the game ended (" + Describe(decision) + ") where the record goes on with " + Describe(expected),
               state);
        return;
    }
    // The end is counted here; FixedUpdate leaves next_ alone for an end, so it isn't counted
    // twice.
    ++next_;
    Finish(Status::Finished, "", state);
}

void RunReplay::ShowAim(const RunDecision& d, const RunRecorder& recorder) const {
    if (d.kind != Kind::Shot || !recorder.Aiming()) return;
    // Only the eye sees it: the guide line points where the coming volley will fly.
    const Player* player = Player::instance();
    if (player && player->guideLine) player->guideLine->transform()->angle(RunRecord::AimDegrees(d.aim));
}

// Running out of decisions isn't enough: a volley still in flight plays on until the game needs an
// answer the record lacks.
bool RunReplay::Exhausted(const CtrGame& game, const RunRecorder& recorder) const {
    return next_ >= record_.decisions.size() && (recorder.Aiming() || Offered(game));
}

// Decides without changing the game. Wait means the moment can still come, Apply that it is now,
// and Diverge that it can't come any more, with the reason in why.
RunReplay::Due RunReplay::When(const RunDecision& d, const CtrGame& game, const RunRecorder& recorder,
                               std::string& why) const {
    const bool offered = Offered(game);
    const std::string now = std::to_string(game.turnCount);
    switch (d.kind) {
        case Kind::Shot:
        case Kind::Rocket:
            // No open turn means a volley or a turn change is still running, which is worth
            // waiting for, unless the continue offer is up: then no shot or rocket can follow.
            if (!recorder.Aiming()) {
                if (!offered) return Due::Wait;
                why = "the game is over at turn " + now + ", where the record goes on with " + Describe(d);
                return Due::Diverge;
            }
            if (game.turnCount != d.turn) {
                why = "turn " + now + " opened, where the record's next decision is " + Describe(d);
                return Due::Diverge;
            }
            // The step must match exactly, or the balls would fly in another game. A shot recorded
            // at step 45 waits at 44, goes at 45 and diverges at 46.
            if (recorder.TurnStep() < d.step) return Due::Wait;
            if (recorder.TurnStep() == d.step) return Due::Apply;
            why = Describe(d) + " is due at step " + std::to_string(d.step) + " of a turn already at step " +
                  std::to_string(recorder.TurnStep());
            return Due::Diverge;
        case Kind::Recall:
            // The shot before it has already been made, so the volley must be in flight now; there
            // is no waiting for one to begin. A recall at volley step 120 waits through 119.
            if (recorder.InVolley() && game.turnCount == d.turn && recorder.VolleyStep() <= d.step)
                return recorder.VolleyStep() == d.step ? Due::Apply : Due::Wait;
            why = "the volley of turn " + std::to_string(d.turn) +
                  " was over before the record's recall at volley step " + std::to_string(d.step);
            return Due::Diverge;
        case Kind::Continue:
        case Kind::End:
            // A quit needs no open turn, so it goes in at its step or at the first chance after
            // it: one recorded at turn 8, step 300 also goes in at any step of turn 9.
            if (d.kind == Kind::End && d.ending == RunDecision::Ending::Quit) {
                if (offered) {
                    why = "the game is over at turn " + now + ", where the record quits at turn " +
                          std::to_string(d.turn);
                    return Due::Diverge;
                }
                const bool reached =
                    game.turnCount > d.turn || (game.turnCount == d.turn && recorder.TurnStep() >= d.step);
                return reached ? Due::Apply : Due::Wait;
            }
            // The step is a lower bound here, as the length of a turn change varies. Once a
            // continue has been used, Offered is false, so a later game over waits here until the
            // recorder reports it to Ended.
            if (offered) {
                if (game.turnCount == d.turn) return recorder.TurnStep() >= d.step ? Due::Apply : Due::Wait;
                why = "the game is over at turn " + now + ", where the record has " + Describe(d);
                return Due::Diverge;
            }
            // A turn opened although the record has the game over here, so the two have parted.
            if (!recorder.Aiming()) return Due::Wait;
            why = "turn " + now + " opened, where the record's next decision is " + Describe(d);
            return Due::Diverge;
    }
    return Due::Wait;
}

// Makes the decision through the game's own calls, which may quietly do nothing when the game
// isn't ready. Success is therefore read from the recorder: exactly one new decision, equal to d.
bool RunReplay::Apply(const RunDecision& d, CtrGame& game, RunRecorder& recorder, std::string& why) {
    const size_t before = recorder.Record().decisions.size();
    Player* player = Player::instance();
    CtrUI* ui = CtrUI::instance();
    applying_ = true;
    switch (d.kind) {
        case Kind::Shot:
            if (player && player->guideLine && !game.IsLock()) {
                // The aim is set just before the shot. AimDegrees and QuantiseAim give the same
                // whole number back, so the recorded aim can be compared exactly.
                player->guideLine->transform()->angle(RunRecord::AimDegrees(d.aim));
                player->ShotBall();
            }
            break;
        case Kind::Recall:
            if (ui && player && !player->activeBall.empty()) ui->Click_ReturnBall();
            break;
        case Kind::Rocket:
            if (ButtonRocket* rocket = ButtonRocket::instance(); rocket && rocket->isRocketReady) {
                // Two presses as a player makes them: the first opens the choice of column, the
                // second picks it.
                rocket->Click_Rocket();
                if (rocket->IsChoosing()) rocket->Click_Rocket_Area(d.column);
            }
            break;
        case Kind::Continue:
            // The stored number is cast straight to AdResult, so the values of that enum have to
            // keep matching the record's outcomes.
            if (ui && ui->_PopupContinue) ui->_PopupContinue->VideoOutcome(static_cast<AdResult>(d.outcome));
            break;
        case Kind::End:
            if (d.ending == RunDecision::Ending::Quit)
                recorder.End(d.ending);
            else if (ui && ui->_PopupContinue)
                ui->_PopupContinue->Click_NoThanks();
            break;
    }
    applying_ = false;
    // The recorder hands an end to Ended, which judges it.
    const auto& made = recorder.Record().decisions;
    // An end is taken once the status has left Playing, whatever Ended made of it; a mismatch is
    // already stored as the outcome by then.
    const bool taken =
        d.kind == Kind::End ? outcome_.status != Status::Playing : made.size() == before + 1 && Same(d, made.back());
    if (!taken) why = "the game did not take " + Describe(d) + " at step " + std::to_string(d.step);
    return taken;
}

void RunReplay::FixedUpdate() {
    if (outcome_.status != Status::Playing) return;
    // Counts from the last decision made, and also before the run has started, so a scene that
    // never gets going is stopped too.
    ++stepsWaiting_;
    RunRecorder* recorder = RunRecorder::instance();
    CtrGame* game = CtrGame::instance();
    // The next decision's own step is added to the allowance. With a step of 600 the limit is
    // 36600, so the replay stops at 36601 waiting steps and reports 305 s.
    const int pending = next_ < record_.decisions.size() ? record_.decisions[next_].step : 0;
    if (stepsWaiting_ > kStuckSteps + pending) {
        Stop(Status::Diverged,
             "nothing the record needs happened for " + std::to_string(stepsWaiting_ / 120) + " s of game time");
        return;
    }
    if (!recorder || !game || !recorder->Started()) return;
    if (startTime_ < 0.0) startTime_ = Time::time();
    if (const Player* player = Player::instance()) outcome_.balls = std::max(outcome_.balls, player->ballMaxCount);
    // Decisions of one step (a rocket and the shot after it) go in together.
    while (outcome_.status == Status::Playing) {
        // Tested before Exhausted: when the whole record was caught up, both are true, and the
        // other order would end the resume as unfinished.
        if (resuming_ && next_ == liveFrom_ && (recorder->Aiming() || Offered(*game))) {
            GoLive(*recorder, *game);
            if (outcome_.status != Status::Playing) return;
        }
        if (Exhausted(*game, *recorder)) {
            Stop(Status::Unfinished, "the record stops at turn " + std::to_string(game->turnCount) + " before its end");
            return;
        }
        // The record is used up but the game isn't waiting for anything, so it runs on to its next
        // open turn, offer or end.
        if (next_ >= record_.decisions.size()) return;
        const RunDecision& d = record_.decisions[next_];
        std::string why;
        const Due due = When(d, *game, *recorder, why);
        if (due == Due::Wait) {
            ShowAim(d, *recorder);
            return;
        }
        // Apply runs only for a decision that is due. Both failures leave their reason in why.
        if (due == Due::Diverge || !Apply(d, *game, *recorder, why)) {
            Stop(Status::Diverged, why);
            return;
        }
        // Each decision made restarts the wait, so the limit holds for one gap and not for the
        // whole run.
        stepsWaiting_ = 0;
        if (d.kind != Kind::End) ++next_;
    }
}

// Blocks until the replay is over. Unwatched frames advance the game by 1/60 s each without
// waiting for real time.
RunReplay::Outcome RunReplay::Run(RunRecord record, bool watch) {
    using Clock = std::chrono::steady_clock;
    RunReplay* replay = Begin(std::move(record));
    if (!replay) {
        Outcome none;
        none.status = Status::Diverged;
        none.reason = "the engine is not running";
        return none;
    }
    SceneManager::LoadScene(std::string(Data::scene_play));
    constexpr float kFrame = 1.0f / 60.0f;
    const Clock::time_point start = Clock::now();
    if (!watch) {
        while (replay->outcome_.status == Status::Playing) Engine::Frame(kFrame);
    } else {
        PacedFrames frames;
        while (replay->outcome_.status == Status::Playing) {
            // Checked between frames, so closing the window ends the replay as Left and skips the
            // closing pause.
            if (Engine::quitRequested()) {
                replay->Leave();
                break;
            }
            frames.Frame();
        }
        // The last frame stays up a moment; no further frame runs, so the result is never shown.
        if (replay->outcome_.status != Status::Left) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    // Copied before the driver that owns it is destroyed.
    Outcome outcome = replay->outcome_;
    outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    Destroy(replay->gameObject());
    current_ = nullptr;
    return outcome;
}
