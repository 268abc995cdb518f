/*
 * Turns the record bytes, turn and score kept in the profile into a run that can be played on, and
 * hands it to the replay driver. Stored decodes and filters, Begin lets a longer record through
 * only if Continues accepts it, and Discard clears the three values inside one transaction.
 */
#include "field/RunResume.h"

#include <algorithm>
#include <string>

#include "field/RunReplay.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/GameData.h"

std::optional<InterruptedRun> RunResume::Stored() {
    const std::string bytes = GameData::Run_Record();
    if (bytes.empty()) return std::nullopt;
    RunRecord::Read read = RunRecord::Decode(bytes);
    if (!read.record) {
        // Kept as it is for a look; it is just not offered.
        Debug::LogWarning("Run resume: the stored record is refused: " + read.refusal);
        return std::nullopt;
    }
    if (read.record->Ended()) return std::nullopt;
    InterruptedRun run;
    run.record = std::move(*read.record);
    run.turn = std::max(GameData::Run_Turn(), run.record.start.turn);
    run.score = std::max(GameData::Run_Score(), 0);
    return run;
}

RunReplay* RunResume::Begin(const InterruptedRun& run, const RunRecord* then) {
    if (then && !Continues(*then, run.record)) return nullptr;
    // The middle argument is where the stored run stops: with 40 stored decisions and 55 in then,
    // the driver gets the 55 and the mark 40.
    return RunReplay::BeginResume(then ? *then : run.record, run.record.decisions.size(), run.record);
}

void RunResume::Discard() {
    PrefsTransaction transaction;
    GameData::Run_Record("");
    GameData::Run_Turn(0);
    GameData::Run_Score(0);
    transaction.Commit();
}

bool RunResume::Continues(const RunRecord& then, const RunRecord& run) {
    if (then.seed != run.seed || then.mode != run.mode || then.start != run.start || then.parent != run.parent)
        return false;
    // Has to precede std::equal, which reads as many decisions from then as run holds and would
    // pass the end of a shorter one.
    if (then.decisions.size() < run.decisions.size()) return false;
    return std::equal(run.decisions.begin(), run.decisions.end(), then.decisions.begin());
}
