#pragma once
// A run that stopped without reaching its result (the process killed, the window or the tab
// closed) is still in the profile: its record up to the last turn it finished, with the turn
// and score it stood at then. Resuming plays that record again, undrawn behind the loading
// overlay, up to where it stopped, and the run goes on as the same run with the same record.

#include <optional>

#include "field/RunRecord.h"

class RunReplay;

struct InterruptedRun {
    RunRecord record;
    // Turn and score at the start of the turn the record stops in.
    int turn = 1;
    int score = 0;
};

class RunResume {
public:
    // The profile's interrupted run, if there is one the game can play (a record of other
    // rules or a damaged one is logged, left as it is and not offered).
    static std::optional<InterruptedRun> Stored();
    // The next play scene rebuilds run and hands it to the player where it stopped; with then
    // (a record of the same run that goes further), the rest of then is played too. The driver
    // of the rebuild, or null when then is not that run.
    static RunReplay* Begin(const InterruptedRun& run, const RunRecord* then = nullptr);
    // Gives the interrupted run up (a new game instead): it is offered no more.
    static void Discard();
    // True when then is the same run as run and goes on from where run stops.
    static bool Continues(const RunRecord& then, const RunRecord& run);
};
