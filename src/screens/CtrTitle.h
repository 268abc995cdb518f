#pragma once
// Controller of "1_Title": shows the spinner for 2 s, then loads the home scene.

#include "platform/core/Routine.h"
#include "shell/CtrBase.h"

class LoadingAnim;

class CtrTitle : public CtrBase {
public:
    LoadingAnim* loadingAnim = nullptr;

    // Starts the title sequence, then applies the system settings.
    void Start() override;

private:
    Routine StartCo();
    Routine LogInCheckCo();
};
