/*
 * Decides whether a submitted run may be ranked and on which boards. DailyWindow judges the date
 * of a daily run, CheckRecord compares the record with the run's claim and its parent, and Judge
 * turns the replay's outcome into a verdict, listing the boards only for a verified run. The
 * functions share no state: the time, the seed and the parent are passed in, and a refusal is a
 * sentence while an empty string means yes.
 */
#include "RunRules.h"

#include "Calendar.h"

namespace server {

std::vector<std::string> RunRules::Boards(const Run& run, int64_t now) {
    // The week is that of `now`, while the day board below uses the day the run names.
    std::vector<std::string> boards = {"all", "week-" + Calendar::Week(now)};
    if (run.mode == "daily") boards.push_back("day-" + run.day);
    return boards;
}

bool RunRules::ValidBoard(const std::string& board) {
    if (board == "all") return true;
    if (board.rfind("week-", 0) == 0) return Calendar::ValidWeek(std::string_view(board).substr(5));
    if (board.rfind("day-", 0) == 0) return Calendar::DayStart(std::string_view(board).substr(4)).has_value();
    return false;
}

std::string RunRules::DailyWindow(const std::string& day, int64_t now) {
    const std::optional<int64_t> start = Calendar::DayStart(day);
    if (!start) return "day is not a date YYYY-MM-DD";
    if (now < *start) return "the day " + day + " has not started";
    // The window is 48 hours from the day's start, end excluded: a run for the 1st is taken until
    // the 3rd begins.
    if (now >= *start + 24 * 3600 + kDailyGrace) return "the day " + day + " is closed (24 h after its end)";
    return "";
}

bool RunRules::HalvedFrom(int startTurn, int startScore, int endTurn, int endScore) {
    // One k must fit both numbers. From an end of turn 41, score 1000, the starts 20/500 and
    // 10/250 pass, but 20/250 does not. Shifts stop at 31, the most a 32-bit int allows.
    for (int k = 0; k < 32; ++k) {
        if ((endTurn >> k) == startTurn && (endScore >> k) == startScore) return true;
        // Once both are zero, further halving changes nothing.
        if ((endTurn >> k) == 0 && (endScore >> k) == 0) break;
    }
    return false;
}

std::string RunRules::CheckRecord(const Run& run, const RunRecord& record, const std::optional<uint64_t>& daySeed,
                                  const std::optional<Run>& parent, int maxTurns) {
    const RunRecord::Mode mode = run.mode == "daily" ? RunRecord::Mode::Daily : RunRecord::Mode::Classic;
    if (record.mode != mode) return "the record is not a " + run.mode + " run";
    if (mode == RunRecord::Mode::Daily && (!daySeed || *daySeed != record.seed))
        return "the record is not played on the seed of " + run.day;
    if (run.turn > maxTurns) return "the run is longer than " + std::to_string(maxTurns) + " turns";
    for (const RunDecision& d : record.decisions)
        if (d.turn > maxTurns) return "the record is longer than " + std::to_string(maxTurns) + " turns";
    // Without a parent the run must be a fresh game: the record names no parent and its start
    // equals a default RunStart.
    if (!parent) {
        if (record.parent) return "the record continues a run it does not name";
        if (record.start != RunStart{}) return "the record starts mid-game without a parent";
        return "";
    }
    if (parent->status != RunStatus::Verified) return "its parent run " + parent->key.run + " was rejected";
    // The link is by identity, computed from the parent's stored replay, so a record made from
    // another run is refused even if the numbers agree.
    if (!record.parent || *record.parent != RunRecord::Identity(parent->replay))
        return "the record does not continue the record of " + parent->key.run;
    if (!HalvedFrom(record.start.turn, record.start.score, parent->endTurn, parent->endScore))
        return "its start (turn " + std::to_string(record.start.turn) + ", score " +
               std::to_string(record.start.score) + ") is not its parent's end halved";
    return "";
}

Verdict RunRules::Judge(const Run& run, const ReplayOutcome& outcome, int64_t now) {
    Verdict v;
    // Filled before the switch, so rejected runs also carry the end the replay reached.
    v.endTurn = outcome.turn;
    v.endScore = outcome.score;
    switch (outcome.status) {
        case ReplayOutcome::Status::Finished: break;
        case ReplayOutcome::Status::Unfinished: v.reason = "the record stops before the run ends"; return v;
        case ReplayOutcome::Status::Diverged:
            v.reason = "the game does not follow the record: " + outcome.reason;
            return v;
        case ReplayOutcome::Status::TooLong: v.reason = outcome.reason; return v;
        case ReplayOutcome::Status::Failed: v.reason = "the record cannot be played: " + outcome.reason; return v;
    }
    // A clean finish is not enough: turn and score must both equal the claim.
    if (outcome.turn != run.turn || outcome.score != run.score) {
        v.reason = "the record ends at turn " + std::to_string(outcome.turn) + " with score " +
                   std::to_string(outcome.score) + ", not turn " + std::to_string(run.turn) + " with score " +
                   std::to_string(run.score);
        return v;
    }
    v.verified = true;
    v.boards = Boards(run, now);
    return v;
}

}  // namespace server
