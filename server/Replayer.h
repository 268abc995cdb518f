#pragma once
// The replay of one record with the game's own simulation, headless (no window, no sound, a
// profile in memory). The engine is one per process, so every verification runs this in a child
// process of its own (salvo-server --replay-child): a record that crashes or hangs the game
// takes only that child down, and the verifier kills a child that runs past its time.

#include <string>

#include "field/RunRecord.h"

namespace server {

struct ReplayOutcome {
    enum class Status { Finished, Unfinished, Diverged, TooLong, Failed };
    Status status = Status::Failed;
    std::string reason;
    int turn = 0;
    int score = 0;
    double gameSeconds = 0.0;
    // RunState hash, 16 hex digits.
    std::string state;
    // The child gave no outcome (it died or ran out of wall time): worth another try.
    bool lost = false;

    // One line of JSON, and back (Failed with the reason for anything else).
    std::string ToJson() const;
    static ReplayOutcome FromJson(const std::string& line);
};

class Replayer {
public:
    // Plays record in this process, giving up after maxGameSeconds of game time.
    static ReplayOutcome Play(RunRecord record, double maxGameSeconds);
    // The child's main: reads a record on stdin, writes its outcome on stdout; exit code 0.
    static int ChildMain(double maxGameSeconds);
};

}  // namespace server
