#pragma once
// One-time system settings, applied when a scene controller starts, and the sign-in control.

#include "services/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    // 60 frames per second, one pointer, screen never sleeps, one more reminder component, the
    // device-language code stored in the profile.
    void SetSystem();
    // Same as SetSystem.
    void Initialized();
    // Signs in when signed out; a failed sign-in shows the toast "Failed to authenticate".
    void LogIN();
};
