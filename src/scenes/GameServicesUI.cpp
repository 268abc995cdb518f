#include "scenes/GameServicesUI.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "scenes/Build.h"
#include "services/GDPSPlay.h"
#include "services/GPGSAuthetication.h"
#include "shell/PlayManager.h"

namespace GameServicesUI {

void AddSignIn(Scene& scene) { scene.CreateObject("GPGSAuthetication")->AddComponent<GPGSAuthetication>(); }

Button* MakeLeaderboardButton(Transform* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size) {
    Button* button =
        Build::MakeButton(parent, std::move(name), "button_blue", anchor, pos, size, "", "icon_leaderboard");
    button->onClick.AddListener([] {
        if (PlayManager* manager = PlayManager::Instance()) manager->ShowLeaderboardUI();
    });
    return button;
}

Button* MakeAchievementsButton(Transform* parent, std::string name, Vector2 anchor, Vector2 pos, Vector2 size) {
    Button* button =
        Build::MakeButton(parent, std::move(name), "button_blue", anchor, pos, size, "", "icon_achievement");
    button->onClick.AddListener([] {
        if (GDPSPlay* services = GDPSPlay::instance()) services->ShowAchievements();
    });
    return button;
}

}  // namespace GameServicesUI
