/*
 * Flips the panel between shown and hidden from its own active state.
 */
#include "screens/Panel_Leaderboard.h"

#include "platform/core/GameObject.h"

void Panel_Leaderboard::OpenPanel() {
    if (PanelLeaderboard) PanelLeaderboard->SetActive(!PanelLeaderboard->activeSelf());
}
