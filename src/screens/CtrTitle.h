#pragma once
// Controller of "1_Title": shows the spinner for 2 s, then loads the home scene. The game's
// logo breathes meanwhile, so the wait reads as signing in rather than a stall.

#include "platform/core/Routine.h"
#include "shell/CtrBase.h"

class Image;
class LoadingAnim;

class CtrTitle : public CtrBase {
public:
    LoadingAnim* loadingAnim = nullptr;
    // The game's logo; may be null.
    Image* imageLogo = nullptr;

    // Starts the title sequence, then applies the system settings.
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartCo();
    Routine LogInCheckCo();
};
