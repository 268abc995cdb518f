#pragma once
// The game-services pieces a screen carries: the sign-in when it starts, and the leaderboard
// and achievements buttons of a menu.

#include <string>

#include "platform/core/Math.h"

class Button;
class Scene;
class Transform;

namespace GameServicesUI {

// An object "GPGSAuthetication" that signs the player in when the scene starts.
void AddSignIn(Scene& scene);
// A leaderboard button bound to PlayManager.ShowLeaderboardUI (signs in first when needed).
Button* MakeLeaderboardButton(Transform* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size);
// An achievements button bound to GDPSPlay.ShowAchievements (signed in only).
Button* MakeAchievementsButton(Transform* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size);

}  // namespace GameServicesUI
