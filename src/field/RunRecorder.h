#pragma once
// Writes the record of the running game as it is played, for a player and the autoplayer
// alike: the play scene's hooks hand it each decision as it happens (the launcher's shot, the
// return-ball button, the rocket's column, the continue offer's video, the game over or the
// player leaving). It counts the physics steps since the turn opened, so each decision carries
// the step it was made at. The game stores the record so far at each turn's end; a replay's
// recorder takes the replay's seed and start and stores nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "field/RunRecord.h"
#include "platform/core/Component.h"

class RunRecorder : public Component {
public:
    // A run this session finished: its record, the state it ended with, the file it went to.
    struct Finished {
        int index = 0;
        std::string bytes;
        uint64_t state = 0;
        std::filesystem::path file;
    };

    // The scene's RunRecorder (looked up on first use and cached), or null.
    static RunRecorder* instance();

    // Numbers the run; a replay's seed and start go into the game before its first row.
    void Awake() override;
    // Counts a physics step of the turn.
    void FixedUpdate() override;
    // Forgets the cached instance.
    void OnDestroy() override;

    // The first turn opens: the start is taken and the record stored.
    void RunStarted();
    // A turn opens (after a turn's end, or after a continue).
    void TurnOpened();
    // The launcher fires along aim (1/1000 degree).
    void Shot(int aim);
    // The return-ball button recalls the volley.
    void Recall();
    // A rocket leaves in column.
    void Rocket(int column);
    // The continue offer's video ended with outcome (0 failed, 1 skipped, 2 finished).
    void Continue(int outcome);
    // The run ends: the result follows (game over) or the player left (quit).
    void End(RunDecision::Ending ending);
    // Stores the record so far in the profile (with the turn and score it stops at) and the
    // record file; a replay stores nothing.
    void Store();
    // A run rebuilt from its record goes on as the player's: record is the run so far (the one
    // stored, not the rebuild's copy, whose continue and end steps follow the frames), stored
    // again at each turn's end.
    void GoLive(RunRecord record);

    // The start has been taken (the first turn opened, or the run ended before it).
    bool Started() const { return started_; }
    // A turn is open and its shot not fired yet.
    bool Aiming() const { return aiming_; }
    // A volley was fired in this turn.
    bool InVolley() const { return volley_; }
    // Physics steps since the turn opened.
    int TurnStep() const { return turnStep_; }
    // Physics steps since the volley was fired.
    int VolleyStep() const { return turnStep_ - shotStep_; }
    // The run's end is recorded.
    bool Ended() const { return ended_; }
    // Playing a record back.
    bool IsReplay() const { return replay_; }
    // The record so far.
    const RunRecord& Record() const { return record_; }

    // Writes every run of this session to file (numbered: file-1, file-2, ...; otherwise the
    // first run to file and any later one to file-2, file-3, ...); an empty path writes none.
    static void RecordTo(std::filesystem::path file, bool numbered);
    // The file the index-th run (from 1) of this session goes to; empty when none.
    static std::filesystem::path FileFor(int index);
    // The last run this session finished, if any.
    static const std::optional<Finished>& LastFinished();

private:
    void TakeStart();
    void Add(RunDecision decision);
    int Turn() const;
    void WriteFile(const std::string& bytes);

    static inline RunRecorder* _instance = nullptr;
    RunRecord record_;
    int index_ = 0;
    bool replay_ = false;
    bool started_ = false;
    bool aiming_ = false;
    bool volley_ = false;
    bool ended_ = false;
    bool fileFailed_ = false;
    // The day of a daily run ("" for a classic one), kept with the record.
    std::string day_;
    int turnStep_ = 0;
    int shotStep_ = 0;
};
