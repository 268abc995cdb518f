#pragma once
// Plays a run's record back in the real game. The driver lives among the objects kept across
// scene loads, so its FixedUpdate comes first in every physics step: there it makes each
// decision at the turn and the step it was made at, through the same calls the aim and the
// buttons make. No pointer event is timed, so a replay is the same game at any frame rate and
// at any speed. While a replay plays, the player's own aim and play buttons do nothing; the
// speed button and the pause popup still work.

#include <cstdint>
#include <string>

#include "field/RunRecord.h"
#include "field/RunState.h"
#include "platform/core/Component.h"

class CtrGame;
class RunRecorder;

class RunReplay : public Component {
public:
    enum class Status {
        Playing,
        // The record's end was reached.
        Finished,
        // The record stops before the run ended (a run killed mid-game).
        Unfinished,
        // The game did not follow the record.
        Diverged,
        // The viewer left.
        Left,
        // A rebuilt run went on as the player's.
        Resumed,
    };

    // Where a replay ended and what the game ended with.
    struct Outcome {
        Status status = Status::Playing;
        // What left the record, or where an unfinished one stops.
        std::string reason;
        int turn = 0;
        int score = 0;
        // Most balls of a volley.
        int balls = 0;
        int blocks = 0;
        int lucky = 0;
        int allClear = 0;
        double gameSeconds = 0.0;
        double wallSeconds = 0.0;
        RunState state;
    };

    // Physics steps a replay waits past what its next decision needs before it calls the game stuck.
    static constexpr int kStuckSteps = 120 * 300;

    // Makes the driver (among the objects kept across loads) for record; the next play scene plays it.
    static RunReplay* Begin(RunRecord record);
    // Makes the driver for a run rebuilt from its record: the next play scene catches up
    // (undrawn, behind the loading overlay) through record's first liveFrom decisions; where the
    // game then waits for the next one the run goes on as the player's, its record live (the
    // rest of record, if any, is still played: a test's way to finish the run alike).
    static RunReplay* BeginResume(RunRecord record, size_t liveFrom, RunRecord live);
    // The replay playing now, or null.
    static RunReplay* Current();
    // True while a replay plays and is not making a decision itself: a player's press does nothing.
    static bool BlocksInput();

    // Loads the play scene and runs the engine until the replay is over: frames of 1/60 s as
    // fast as they run, or paced in real time in a window (watch).
    static Outcome Run(RunRecord record, bool watch);

    // The record being played.
    const RunRecord& Record() const { return record_; }
    // Where the replay stands, and why it stopped.
    const Outcome& Result() const { return outcome_; }

    // Makes the decisions due at this physics step.
    void FixedUpdate() override;
    // Forgets the current replay.
    void OnDestroy() override;
    // True while a rebuilt run catches up.
    bool Resuming() const { return resuming_; }
    // The recorder saw the run end with decision, the game in state.
    void Ended(const RunDecision& decision, const RunState& state);
    // The viewer leaves before the end.
    void Leave();

private:
    // What to do about the next decision now.
    enum class Due { Wait, Apply, Diverge };
    Due When(const RunDecision& d, const CtrGame& game, const RunRecorder& recorder, std::string& why) const;
    // Makes decision d; false (with why) when the game would not take it.
    bool Apply(const RunDecision& d, CtrGame& game, RunRecorder& recorder, std::string& why);
    // While a turn waits for its shot, the guide line shows the shot's aim.
    void ShowAim(const RunDecision& d, const RunRecorder& recorder) const;
    // The game waits for a decision the record does not hold.
    bool Exhausted(const CtrGame& game, const RunRecorder& recorder) const;
    // The rebuilt run reached its last stored decision: the player takes over.
    void GoLive(RunRecorder& recorder, const CtrGame& game);
    // A rebuilt run that does not follow its record is given up: home, with a toast.
    void GiveUpResume();
    void EndCatchUp();
    void Stop(Status status, std::string reason);
    void Finish(Status status, std::string reason, const RunState& state);

    static inline RunReplay* current_ = nullptr;
    RunRecord record_;
    size_t next_ = 0;
    bool applying_ = false;
    bool resuming_ = false;
    size_t liveFrom_ = 0;
    RunRecord live_;
    int stepsWaiting_ = 0;
    double startTime_ = -1.0;
    Outcome outcome_;
};
