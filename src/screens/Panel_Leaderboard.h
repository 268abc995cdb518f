#pragma once
// Shows and hides a leaderboard panel from one control.

#include "platform/core/Component.h"

class GameObject;

class Panel_Leaderboard : public Component {
public:
    // The panel the toggle shows and hides; nothing happens while it is unset.
    GameObject* PanelLeaderboard = nullptr;

    // Shows the panel when hidden, hides it when shown.
    void OpenPanel();
};
