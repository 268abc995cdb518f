#pragma once
// What a submitted run must be to be ranked: pure rules, no store and no simulation, so the
// verifier's decisions read in one place.

#include <optional>
#include <string>
#include <vector>

#include "Replayer.h"
#include "Store.h"
#include "field/RunRecord.h"

namespace server {

class RunRules {
public:
    // A daily run is taken until this long after its day ends, seconds.
    static constexpr int64_t kDailyGrace = 24 * 3600;

    // Boards a run verified at `now` enters: all, the week of now, and a daily run's day.
    static std::vector<std::string> Boards(const Run& run, int64_t now);
    // True for a board name the server makes ("all", "week-YYYY-Www", "day-YYYY-MM-DD").
    static bool ValidBoard(const std::string& board);
    // Why a run cannot be submitted for that day at `now` ("" when it can).
    static std::string DailyWindow(const std::string& day, int64_t now);

    // Why the record does not fit what the run says about itself, before any replay: its mode,
    // its day's seed, its turns, and its start against its parent (a verified run, or none when
    // the run names no parent). "" when it fits.
    static std::string CheckRecord(const Run& run, const RunRecord& record, const std::optional<uint64_t>& daySeed,
                                   const std::optional<Run>& parent, int maxTurns);
    // True when start is end halved zero or more times (turn and score together).
    static bool HalvedFrom(int startTurn, int startScore, int endTurn, int endScore);
    // The verdict on a replay's outcome for the run's claim.
    static Verdict Judge(const Run& run, const ReplayOutcome& outcome, int64_t now);
};

}  // namespace server
