#pragma once
// The game's touch feedback: a short buzz on a few moments of play, where the device can vibrate
// and the player has not switched it off (GameData::HapticOff).

enum class HapticCue {
    Streak,    // a run of breaks in one volley reached a step (Haptic::IsStreakStep)
    Pickup,    // a +ball pickup collected
    Rocket,    // a rocket launched
    GameOver,  // the game ended
};

class Haptic {
public:
    Haptic() = delete;

    // Buzzes for the cue, briefly; nothing where the device cannot vibrate or haptics are off.
    static void Buzz(HapticCue cue);
    // Length of a cue's buzz, milliseconds.
    static int Milliseconds(HapticCue cue);
    // True for the break counts of a turn that make a streak worth a buzz (5 and 10).
    static bool IsStreakStep(int comboCount);
};
