/*
 * Connects the leaderboard and achievement controls to the game services. Awake publishes the
 * instance, then Start activates the client and signs in only if activation succeeded. The two
 * Show methods do nothing while signed out.
 */
#include "services/GDPSPlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/GameServices.h"
#include "services/GPGSIds.h"
#include "services/GameServicesSync.h"

void GDPSPlay::Awake() { _instance = this; }

void GDPSPlay::Start() {
    DontDestroyOnLoad(gameObject());
    if (!GameServicesSync::ActivateClient()) return;
    GameServicesSync::SignIn();
}

void GDPSPlay::AddScoreToLeaderboard() { GameServicesSync::ReportBest(GPGSIds::leaderboard_leaderboard); }

void GDPSPlay::ShowLeaderboard() {
    if (GameServices::IsAuthenticated()) GameServices::ShowLeaderboardUI();
}

void GDPSPlay::ShowAchievements() {
    if (GameServices::IsAuthenticated()) GameServices::ShowAchievementsUI();
}

void GDPSPlay::UnlockAchievement() {
    if (!achievementID.empty()) GameServicesSync::Unlock(achievementID);
}

void GDPSPlay::OnDestroy() {
    // A newer instance may have taken the slot in Awake, so this one clears it only while it still
    // holds it.
    if (_instance == this) _instance = nullptr;
}
