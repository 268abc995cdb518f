#pragma once
// Plays the real play scene to its end on the harness: fires every volley straight up and calls
// it back at once, so the rows march down until one reaches the bottom.

#include <string>

#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/Player.h"
#include "field/PopupContinue.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "screens/CtrResult.h"

namespace PlayFlow {

inline bool InScene(std::string_view name) { return SceneManager::ActiveSceneName() == name; }

// Plays turns until the game is over (or the scene has been left); false after maxSeconds.
inline bool LoseGame(Harness& h, float maxSeconds = 90.0f) {
    const double until = h.elapsed() + maxSeconds;
    while (h.elapsed() < until) {
        const CtrGame* game = CtrGame::instance();
        if (!InScene("3_Play") && !InScene("3_PlayArcade")) return true;
        if (game && game->isGameOver) return true;
        if (!PlayDriver::AimOpen()) {
            h.Frame();
            continue;
        }
        PlayDriver::Fire(h, 0.0f);
        if (CtrUI* ui = CtrUI::instance(); ui && (InScene("3_Play") || InScene("3_PlayArcade"))) ui->Click_ReturnBall();
    }
    return false;
}

inline PopupContinue* ContinuePopup() {
    const CtrUI* ui = CtrUI::instance();
    return ui ? ui->_PopupContinue : nullptr;
}

inline bool ContinueOffered() {
    const PopupContinue* popup = ContinuePopup();
    return popup && popup->gameObject()->activeInHierarchy();
}

// The result screen has finished its entrance and offers its play button.
inline bool ResultOffered() {
    const CtrResult* result = FindObjectOfType<CtrResult>(true);
    return result && !result->isShow && result->buttonPlay->transform()->localScale().x == 1.0f;
}

}  // namespace PlayFlow
