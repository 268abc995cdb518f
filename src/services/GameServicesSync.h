#pragma once
// Keeps the game's reports and the game services in step. Every sign-in of the game goes
// through here. A new best or a reached achievement is written to the profile before it is
// sent; what could not be sent (signed out, a failed report) stays pending and goes out after
// the next successful sign-in. An achievement is reported until one report of it succeeds,
// and never again after that.
//
// Profile keys: "GS_PendingBest_<leaderboard>" (a best score not yet on that leaderboard; 0
// or missing: none), "GS_Achievement_<id>" (AchievementState) and "GS_AchievementDate_<id>"
// (the UTC day it was reached, "2027-01-31"; written with the first unlock).

#include <functional>
#include <string>
#include <string_view>

class GameServicesSync {
public:
    GameServicesSync() = delete;

    enum class AchievementState { NotReached = 0, Pending = 1, Reported = 2 };

    // Builds the client's default configuration, turns its debug log on and activates it;
    // false (with a warning) when it did not come up.
    static bool ActivateClient();
    // Asks to sign the player in; on success sends what is pending, then tells `then`.
    static void SignIn(std::function<void(bool success)> then = {});
    // Keeps the stored best score pending for the leaderboard and sends it when signed in;
    // onDone hears the report's result (not called when nothing was sent).
    static void ReportBest(std::string_view leaderboardId, std::function<void(bool success)> onDone = {});
    // Marks the achievement reached the first time, with the day and rewardGems added to the
    // gems (saturating) in the same transaction, and reports it complete when signed in.
    static void Unlock(std::string_view achievementId, int rewardGems = 0);
    // Sends every pending best and achievement; signed out it does nothing.
    static void SendPending();
    // Shows the leaderboard screen; signed out it signs in first and shows it only on success.
    static void ShowLeaderboardUI();

    // Stored state of an achievement.
    static AchievementState State(std::string_view achievementId);
    // Best score waiting for the leaderboard, 0 when none.
    static int PendingBest(std::string_view leaderboardId);
    static std::string KeyPendingBest(std::string_view leaderboardId);
    static std::string KeyAchievement(std::string_view achievementId);
    static std::string KeyReachedDate(std::string_view achievementId);
    // The day the achievement was reached ("2027-01-31"), empty when not reached or not recorded.
    static std::string ReachedDate(std::string_view achievementId);

    // A new engine run: forgets the reports in flight and the activation of the last run.
    static void BeginRun();
};
