/*
 * Activates the client and then asks to sign in; the shared flag is set only after activation
 * succeeds, so a failed attempt is repeated by the next component that starts.
 */
#include "services/GPGSAuthetication.h"

#include "platform/core/Log.h"
#include "services/GameServicesSync.h"

void GPGSAuthetication::Start() {
    if (!platform) {
        if (!GameServicesSync::ActivateClient()) return;
        platform = true;
    }
    GameServicesSync::SignIn([](bool success) {
        if (success)
            Debug::Log("Logged in siccessfully!");
        else
            Debug::LogWarning("FAILED TO LOGIN :(");
    });
}
