/*
 * Passes two leaderboard actions on to GameServicesSync, showing the board and reporting the best
 * score, and logs how the report went.
 */
#include "services/ShowLeaderboard.h"

#include "platform/core/Log.h"
#include "services/GameServicesSync.h"

void ShowLeaderboard::ShowLeaderboardUI() { GameServicesSync::ShowLeaderboardUI(); }

void ShowLeaderboard::OnAddScoreToLeaderBorad() {
    // The callback captures nothing, so it does not depend on this component still existing when
    // it runs.
    GameServicesSync::ReportBest(leaderboard, [](bool success) {
        if (success)
            Debug::Log("Update Score Success");
        else
            Debug::LogWarning("Update Score Fail");
    });
}
