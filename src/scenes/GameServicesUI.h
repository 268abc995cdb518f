#pragma once
// The game-services pieces a screen carries: the sign-in when it starts, and what the
// leaderboard and achievements controls do.

class CanvasGroup;
class Scene;

namespace GameServicesUI {

// An object "GPGSAuthetication" that signs the player in when the scene starts.
void AddSignIn(Scene& scene);
// PlayManager.ShowLeaderboardUI: the leaderboard screen, signing in first when needed.
void ShowLeaderboard();
// GDPSPlay.ShowAchievements: the achievements screen, signed in only.
void ShowAchievements();
// A round achievements button "Achievements" at the top left of the home menu's layer.
void AddAchievementsButton(CanvasGroup* menu);

}  // namespace GameServicesUI
