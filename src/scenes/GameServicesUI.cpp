/*
 * Connects screens to the shared game-service objects: signing in is a component placed in the
 * scene, while the two show functions look their instance up at each call and do nothing when
 * there is none. The achievements button sends its clicks through the same checked function, so it
 * can be pressed before that service exists.
 */
#include "scenes/GameServicesUI.h"

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/home/HomeLayout.h"
#include "services/GDPSPlay.h"
#include "services/GPGSAuthetication.h"
#include "shell/ButtonBase.h"
#include "shell/PlayManager.h"

namespace GameServicesUI {

void AddSignIn(Scene& scene) { scene.CreateObject("GPGSAuthetication")->AddComponent<GPGSAuthetication>(); }

void ShowLeaderboard() {
    if (PlayManager* manager = PlayManager::Instance()) manager->ShowLeaderboardUI();
}

void ShowAchievements() {
    if (GDPSPlay* services = GDPSPlay::instance()) services->ShowAchievements();
}

void AddAchievementsButton(CanvasGroup* menu) {
    if (!menu) return;
    // Mirrors the settings button at the top right, under the coin display.
    ButtonBase* button = HomeLayout::MakeHomeButton(menu->transform(), "Achievements", "button_round", {0.0f, 1.0f},
                                                    {100.0f, -250.0f}, {130.0f, 130.0f}, "", "icon_achievement");
    button->onClick.AddListener(ShowAchievements);
}

}  // namespace GameServicesUI
