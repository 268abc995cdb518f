#pragma once
// The pause popup: stops the game clock while open and offers resume, home and restart.
// It animates on real time because the game clock is stopped.

#include "platform/Component.h"

class CanvasGroup;
class Text;

class PopupPause : public Component {
public:
    // Alpha of the popup.
    CanvasGroup* canvasGroup = nullptr;
    // Best score with thousands separators.
    Text* textBest = nullptr;
    // The popup is open.
    bool isOn = false;
    int c = 1;

    // Transparent at once.
    void UIReset();
    // Stops the game clock and fades in (0.15 s real time); ignored while open.
    void Open();
    // Restarts the game clock and fades out (0.15 s real time); ignored while closed.
    void Close();
    // Leaves for the home screen.
    void Click_Home();
    // Starts a fresh game.
    void Click_Again();
};
