#pragma once
// Controller of "2_Home": the menu hub. Shows the best score and level, starts a game, keeps
// the currency display up while the home screen shows, and opens the exit popup on the back
// key when no panel or popup is open.

#include "shell/CtrBase.h"

class Text;
class Transform;

class CtrHome : public CtrBase {
public:
    Text* textBest = nullptr;
    Text* textLevel = nullptr;
    // The play button, pulsing gently to invite a tap.
    Transform* playButton = nullptr;

    // Fills the labels from the profile and shows the currency display (no system settings here).
    void Start() override;
    // Back key: the exit popup, unless a panel or a popup is open.
    void Update() override;
    void OnDestroy() override;

    // Starts a new game: loads "3_Play" through the app manager, with the start sounds.
    void ClickPlay();
};
