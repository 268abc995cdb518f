/*
 * Registers one opener for each sheet with the game services and closes an open sheet on the back
 * key.
 */
#include "screens/GameServicesScreens.h"

#include "platform/services/GameServices.h"
#include "platform/system/Input.h"
#include "screens/ServiceScreen.h"

void GameServicesScreens::Start() {
    // The callbacks capture the sheet pointers, not this component.
    ServiceScreen* board = leaderboard;
    ServiceScreen* list = achievements;
    GameServices::SetScreens(
        [board] {
            if (board) board->Open();
        },
        [list] {
            if (list) list->Open();
        });
}

void GameServicesScreens::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // One press closes one sheet at most, achievements first.
    for (ServiceScreen* screen : {achievements, leaderboard}) {
        if (!screen || !screen->isOpen) continue;
        Input::UseKey(KeyCode::Escape);
        screen->Close();
        return;
    }
}

// Empty callbacks replace the ones that hold this scene's sheet pointers.
void GameServicesScreens::OnDestroy() { GameServices::SetScreens({}, {}); }
