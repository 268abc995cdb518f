#pragma once
// The popup the back key opens on the home screen: quit the app, stay, or visit the
// studio's other games. The back key inside it closes it.

#include "screens/PopupBase.h"

class PopupExit : public PopupBase {
public:
    // Quitting has begun.
    bool isQuit = false;

    // Plays the entrance as soon as the popup is up.
    void Start() override;
    // Back key: closes the popup.
    void Update() override;

    // Quits the app (once) and logs "Quit".
    void Click_Okay();
    // Opens the store page of the first or the second of the studio's other games.
    void Click_OtherGame1();
    void Click_OtherGame2();
    // Closes the popup with the close sound.
    void Close() override;
};
