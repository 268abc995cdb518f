#pragma once
// Leaderboard controls of a screen: open the leaderboard (signing in first when needed) and
// report the best score.

#include <string>

#include "platform/core/Component.h"
#include "services/GPGSIds.h"

class ShowLeaderboard : public Component {
public:
    // The leaderboard the best score goes to.
    std::string leaderboard = std::string(GPGSIds::leaderboard_leaderboard);

    // Signed in: shows the leaderboard screen; signed out: signs in and shows it on success.
    void ShowLeaderboardUI();
    // Signed in: reports the stored best score and logs the outcome; signed out it stays pending.
    void OnAddScoreToLeaderBorad();
};
