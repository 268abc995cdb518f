#pragma once
// The game-services object that lives for the whole run, on the app manager: it brings the
// client up and signs in once when the run starts, and offers the leaderboard and
// achievement operations to the controls bound to it.

#include <string>

#include "platform/core/Component.h"

class GDPSPlay : public Component {
public:
    // Not read by any operation.
    int score = 0;
    // Not read by any operation.
    std::string leaderboardID;
    // The achievement UnlockAchievement completes.
    std::string achievementID;

    void Awake() override;
    // Keeps the object across scene loads, activates the client and asks to sign in.
    void Start() override;
    void OnDestroy() override;

    // Signed in: reports the stored best score to the leaderboard.
    void AddScoreToLeaderboard();
    // Signed in: shows the leaderboard screen.
    void ShowLeaderboard();
    // Signed in: shows the achievements screen.
    void ShowAchievements();
    // Marks achievementID reached and reports it complete when signed in.
    void UnlockAchievement();

    // The run's instance (on the app manager), or null before the app manager exists.
    static GDPSPlay* instance() { return _instance; }

private:
    static inline GDPSPlay* _instance = nullptr;
};
