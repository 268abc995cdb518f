#pragma once
// Controller of "1_Title": shows the spinner while the player is signed in to the game
// services, then loads the home scene: as soon as the sign-in has answered, or after 2 s
// without an answer. The game's logo breathes meanwhile, so the wait reads as signing in.

#include "platform/core/Routine.h"
#include "shell/CtrBase.h"

class Image;
class LoadingAnim;

class CtrTitle : public CtrBase {
public:
    LoadingAnim* loadingAnim = nullptr;
    // The game's logo; may be null.
    Image* imageLogo = nullptr;

    // Seconds of game time the title waits for the sign-in at most.
    static constexpr float kLogInWait = 2.0f;

    // Starts the title sequence, then applies the system settings.
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartCo();
    Routine LogInCheckCo();
};
