/*
 * Passes a screen's leaderboard controls on to GameServicesSync, logging whether the score report
 * succeeded.
 */
#include "screens/ShowLeaderboard.h"

#include "platform/core/Log.h"
#include "services/GameServicesSync.h"

void ShowLeaderboard::ShowLeaderboardUI() { GameServicesSync::ShowLeaderboardUI(); }

void ShowLeaderboard::OnAddScoreToLeaderBorad() {
    GameServicesSync::ReportBest(
        leaderboard, [](bool success) { Debug::Log(success ? "Update Score Success" : "Update Score Fail"); });
}
