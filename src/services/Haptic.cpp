/*
 * Buzzes for a cue when the device can vibrate and the player allows it, for the length that
 * Milliseconds gives.
 */
#include "services/Haptic.h"

#include "platform/system/Application.h"
#include "profile/GameData.h"

void Haptic::Buzz(HapticCue cue) {
    if (!Vibration::available() || GameData::HapticOff()) return;
    Vibration::Vibrate(Milliseconds(cue));
}

int Haptic::Milliseconds(HapticCue cue) {
    switch (cue) {
        case HapticCue::Streak: return 25;
        case HapticCue::Pickup: return 12;
        case HapticCue::Rocket: return 40;
        case HapticCue::GameOver: return 80;
    }
    // Reached only by a value outside the enum.
    return 0;
}

bool Haptic::IsStreakStep(int comboCount) { return comboCount == 5 || comboCount == 10; }
