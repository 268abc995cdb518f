#pragma once
// The reminder component: its title and text, and the time until the next UTC day begins.
// Posting reminders is switched off: the notification operations take no action.

#include <chrono>
#include <string>

#include "platform/core/Component.h"

class Localpush : public Component {
public:
    std::string title = "Break the brick with joy!";
    std::string contents = "Play right now!";

    // No action.
    void Init_Notification();
    // No action (title, body and delay in seconds of a reminder).
    void SetNotification(const std::string& title, const std::string& body, int second);
    // No action.
    void CancelAllNotification();
    // Time from now (UTC, Clock::UtcNow) to 00:00:00 of the next UTC day: more than 0, at most 24 h.
    std::chrono::seconds GetLeftTimeDay() const;

    // App focus change: on losing focus the time to the next day is worked out (and not used).
    void OnApplicationFocus(bool focus);
    // App about to quit: the time to the next day is worked out (and not used).
    void OnApplicationQuit();
    // The reminder lives on the game manager, which goes only when the app ends: its quit hook.
    void OnDestroy() override;
};
