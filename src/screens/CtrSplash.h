#pragma once
// Controller of "0_Splash": fades the studio logo in and out, creates the app manager with
// its opening fade, and loads the title 3.2 s after the first frame. The game's logo fades in
// as the studio logo leaves, where the title shows it, so the hand-over never shows an empty screen.

#include "platform/core/Routine.h"
#include "shell/CtrBase.h"

class Image;

class CtrSplash : public CtrBase {
public:
    // The studio logo.
    Image* imageQuorvex = nullptr;
    // The game's logo, placed as on the title.
    Image* imageTitle = nullptr;

    // Makes both logos transparent (does not register as the current controller).
    void Awake() override;
    // Starts the splash sequence, then applies the system settings.
    void Start() override;

private:
    Routine StartCo();
    Routine CheckUpdateCo();
};
