#pragma once
// Signs the player in when its screen starts. The first one of the run activates the client;
// every one asks to sign in.

#include "platform/core/Component.h"

class GPGSAuthetication : public Component {
public:
    // The client has been activated by one of these in this run; later ones only sign in.
    static inline bool platform = false;

    // Activates the client unless done already, then asks to sign in and logs the outcome.
    void Start() override;
};
