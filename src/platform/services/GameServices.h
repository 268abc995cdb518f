#pragma once
// Sign-in, leaderboards and achievements through a local provider. The best score of each
// leaderboard and the progress of each achievement are kept in gameservices.json in the
// profile folder. Results arrive on a later frame (Services::Update), never inside the
// call. With a window the leaderboard and achievements screens are real overlays closed by
// a tap; headless they are only counted. Failures are logged and reported through the
// callbacks, never fatal.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class GameServiceCall { Authenticate, ReportScore, ReportProgress };

// One report handed to the service.
struct GameServiceSubmission {
    GameServiceCall call = GameServiceCall::ReportScore;
    std::string id;      // leaderboard or achievement
    double value = 0.0;  // score, or progress in percent
    bool success = false;
};

// One line of the leaderboard or achievements screen.
struct GameServiceRow {
    std::string name;
    std::string value;    // "12,345", "Unlocked", "40%", "Locked"
    bool locked = false;  // an achievement not complete yet: drawn greyed
};

// Scripted failures (tests and the harness).
class GameServicesScript {
public:
    // The next `times` calls of this kind fail.
    void FailNext(GameServiceCall call, int times = 1);
    // Every sign-in from now on succeeds (true, the default) or fails (false).
    void SetSignInResult(bool success);
    // Seconds before a sign-in answers (default 0.5 with a window, 0 headless: next frame).
    void SetAuthenticateDelay(float seconds);
};

class GameServices {
public:
    GameServices() = delete;

    // Readies the client once per run; later calls do nothing.
    static void Activate();
    static bool isActivated();
    // Turns the client's own log lines on or off.
    static void SetDebugLog(bool enabled);
    // Signs the local player in; the callback hears success on a later frame.
    static void Authenticate(std::function<void(bool success)> onDone);
    static bool IsAuthenticated();
    static void SignOut();

    // Reports a score; the leaderboard keeps the best. Fails when signed out.
    static void ReportScore(long score, std::string_view leaderboardId, std::function<void(bool)> onDone = {});
    // Reports achievement progress in percent (100 = complete); the highest is kept.
    static void ReportProgress(std::string_view achievementId, double percent, std::function<void(bool)> onDone = {});
    // Best stored score of a leaderboard, 0 when none.
    static long BestScore(std::string_view leaderboardId);
    // Stored progress of an achievement in percent, 0 when none.
    static double Progress(std::string_view achievementId);

    // Opens the leaderboard or achievements screen.
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
    // A game that draws its own leaderboard and achievements screens hands them in here: the
    // Show calls open those instead of the provider's overlays. Empty functions put the
    // overlays back (the game does so before its screens go).
    static void SetScreens(std::function<void()> leaderboard, std::function<void()> achievements);
    // What the leaderboard screen lists: each leaderboard with a stored score, in id order.
    static std::vector<GameServiceRow> LeaderboardRows();
    // What the achievements screen lists: every achievement of the catalogue in its order (locked
    // ones too), then any other achievement with stored progress.
    static std::vector<GameServiceRow> AchievementRows();
    // True while one of the screens is open.
    static bool isShowingUI();
    // The back key on the leaderboard or achievements screen closes it; true when one took the key.
    static bool Back();
    static int LeaderboardShownCount();
    static int AchievementsShownCount();

    // Every report handed to the service since the last Reset, oldest first.
    static const std::vector<GameServiceSubmission>& Submissions();
    static GameServicesScript& Script();

    // Delivers due answers and runs the open screen (once per frame).
    static void Update();
    // Signs out, forgets scripts, counters and the loaded file (the file on disk stays).
    static void Reset();
};
