/*
 * Writes a best score or a reached achievement to PlayerPrefs first and then tries to send it, so
 * a report outlives a failure or being signed out. ReportBest and Unlock store and send; SignIn
 * calls SendPending to retry what is left. SendBest and SendAchievement share the InFlight set,
 * which holds one entry per report awaiting its answer. The answer removes the entry, and success
 * clears the pending best or marks the achievement Reported.
 */
#include "services/GameServicesSync.h"

#include <cstdio>
#include <set>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/GameData.h"
#include "services/Achievements.h"
#include "services/GPGSAuthetication.h"
#include "services/GPGSIds.h"

namespace {

// Reports handed to the service whose answer has not come yet, so a second sign-in meanwhile
// does not send them again ("best:<leaderboard>", "achievement:<id>").
std::set<std::string, std::less<>>& InFlight() {
    static std::set<std::string, std::less<>> inFlight;
    return inFlight;
}

std::string Today() {
    const DateTime now = Clock::UtcNow();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

std::string BestFlight(std::string_view leaderboardId) { return "best:" + std::string(leaderboardId); }
std::string AchievementFlight(std::string_view id) { return "achievement:" + std::string(id); }

// onDone is dropped unheard when nothing is pending, the player is signed out or a report for this
// board is already in flight.
void SendBest(std::string_view leaderboardId, std::function<void(bool)> onDone) {
    int best = GameServicesSync::PendingBest(leaderboardId);
    if (best <= 0 || !GameServices::IsAuthenticated()) return;
    // The only score ever reported is the stored best: a damaged pending value above it is not sent.
    if (const int stored = GameData::BestScore(); best > stored) {
        Debug::LogWarning("Pending best " + std::to_string(best) + " is above the stored best " +
                          std::to_string(stored) + "; the stored best is sent");
        best = stored;
        // Without storing the lowered value, the answer below would find a higher pending best and
        // send again after each success.
        PlayerPrefs::SetInt(GameServicesSync::KeyPendingBest(leaderboardId), best);
        if (best <= 0) return;
    }
    std::string flight = BestFlight(leaderboardId);
    if (!InFlight().insert(flight).second) return;
    // The answer may come after the caller's view has expired, so the callback owns copies of the
    // texts.
    std::string board(leaderboardId);
    GameServices::ReportScore(best, leaderboardId, [board, best, flight, onDone = std::move(onDone)](bool success) {
        // Removed first, because the resend below would otherwise find this entry and stop. If 120
        // was sent and 150 became pending meanwhile, success keeps the key and sends 150.
        InFlight().erase(flight);
        if (success) {
            // A higher best may have been kept while this one was on its way: that one goes next.
            if (GameServicesSync::PendingBest(board) <= best)
                PlayerPrefs::DeleteKey(GameServicesSync::KeyPendingBest(board));
            else
                SendBest(board, {});
        }
        if (onDone) onDone(success);
    });
}

// The stored state is not checked here: Unlock and SendPending have already left out achievements
// that were reported.
void SendAchievement(std::string_view achievementId) {
    if (!GameServices::IsAuthenticated()) return;
    std::string flight = AchievementFlight(achievementId);
    if (!InFlight().insert(flight).second) return;
    std::string id(achievementId);
    GameServices::ReportProgress(achievementId, 100.0, [id, flight](bool success) {
        InFlight().erase(flight);
        if (success)
            PlayerPrefs::SetInt(GameServicesSync::KeyAchievement(id),
                                static_cast<int>(GameServicesSync::AchievementState::Reported));
        else
            Debug::LogWarning("Achievement " + id + " not reported; it stays pending");
    });
}

}  // namespace

bool GameServicesSync::ActivateClient() {
    GameServices::SetDebugLog(true);
    GameServices::Activate();
    if (GameServices::isActivated()) return true;
    Debug::LogWarning("Game services did not come up; playing on without them");
    return false;
}

void GameServicesSync::SignIn(std::function<void(bool success)> then) {
    GameServices::Authenticate([then = std::move(then)](bool success) {
        if (success) SendPending();
        if (then) then(success);
    });
}

void GameServicesSync::ReportBest(std::string_view leaderboardId, std::function<void(bool success)> onDone) {
    const int best = GameData::BestScore();
    // Raises the pending value but does not lower it; a best of 0 stores nothing.
    if (best > PendingBest(leaderboardId)) PlayerPrefs::SetInt(KeyPendingBest(leaderboardId), best);
    SendBest(leaderboardId, std::move(onDone));
}

void GameServicesSync::Unlock(std::string_view achievementId, int rewardGems) {
    const AchievementState state = State(achievementId);
    if (state == AchievementState::Reported) return;
    if (state == AchievementState::NotReached) {
        // The state, the day and the gems are committed together, so the gems go with the mark
        // that stops a second grant. A failed commit sends nothing. An achievement already Pending
        // skips this block and is just sent again.
        PrefsTransaction transaction;
        PlayerPrefs::SetInt(KeyAchievement(achievementId), static_cast<int>(AchievementState::Pending));
        PlayerPrefs::SetString(KeyReachedDate(achievementId), Today());
        if (rewardGems > 0) GameData::AddGem(rewardGems);
        if (!transaction.Commit()) return;
        Debug::Log("Achievement reached: " + std::string(achievementId) + ", +" + std::to_string(rewardGems) + " gems");
    }
    SendAchievement(achievementId);
}

void GameServicesSync::SendPending() {
    if (!GameServices::IsAuthenticated()) return;
    SendBest(GPGSIds::leaderboard_leaderboard, {});
    // Only the ids in kMilestones are looked at, so a new achievement has to be listed there to be
    // retried after a sign-in.
    for (const Achievements::Milestone& m : Achievements::kMilestones)
        if (State(m.id) == AchievementState::Pending) SendAchievement(m.id);
}

void GameServicesSync::ShowLeaderboardUI() {
    if (GameServices::IsAuthenticated()) {
        GameServices::ShowLeaderboardUI();
        return;
    }
    SignIn([](bool success) {
        if (success) GameServices::ShowLeaderboardUI();
    });
}

GameServicesSync::AchievementState GameServicesSync::State(std::string_view achievementId) {
    const int stored = PlayerPrefs::GetInt(KeyAchievement(achievementId), 0);
    // Values above 2 count as Reported and negative ones as NotReached, so any stored integer maps
    // to a state.
    if (stored >= static_cast<int>(AchievementState::Reported)) return AchievementState::Reported;
    if (stored == static_cast<int>(AchievementState::Pending)) return AchievementState::Pending;
    return AchievementState::NotReached;
}

int GameServicesSync::PendingBest(std::string_view leaderboardId) {
    return PlayerPrefs::GetInt(KeyPendingBest(leaderboardId), 0);
}

std::string GameServicesSync::KeyPendingBest(std::string_view leaderboardId) {
    return "GS_PendingBest_" + std::string(leaderboardId);
}

std::string GameServicesSync::KeyAchievement(std::string_view achievementId) {
    // Changing this prefix would hide the stored states, and achievements already reached would
    // grant their gems again.
    return "GS_Achievement_" + std::string(achievementId);
}

std::string GameServicesSync::KeyReachedDate(std::string_view achievementId) {
    return "GS_AchievementDate_" + std::string(achievementId);
}

std::string GameServicesSync::ReachedDate(std::string_view achievementId) {
    if (State(achievementId) == AchievementState::NotReached) return "";
    return PlayerPrefs::GetString(KeyReachedDate(achievementId), "");
}

void GameServicesSync::BeginRun() {
    // An entry whose answer did not arrive in the last run would block that report in this one.
    InFlight().clear();
    GPGSAuthetication::platform = false;
}
