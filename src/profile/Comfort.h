#pragma once
// The player's comfort settings: each a switch stored in the profile under its own key, off by
// default so a new profile plays and looks as it always has. None of them touches a rule of
// play; they change what is drawn, where the buttons sit and how much moves.

#include <array>
#include <functional>
#include <string_view>

enum class ComfortSetting {
    Colour = 0,      // a palette that keeps red-green colour blind players' cues apart
    LeftHanded = 1,  // play's bottom buttons on the other side
    LessMotion = 2,  // no camera shake or screen flashes, shorter bursts
    LargerText = 3,  // labels a step larger where their boxes have room
    AimHelp = 4,     // the guide line marks where the first ball meets the first block
};

class Comfort {
public:
    Comfort() = delete;

    static constexpr std::array<ComfortSetting, 5> kAll = {ComfortSetting::Colour, ComfortSetting::LeftHanded,
                                                           ComfortSetting::LessMotion, ComfortSetting::LargerText,
                                                           ComfortSetting::AimHelp};

    // Profile key of a setting ("ComfortColour" ...).
    static std::string_view Key(ComfortSetting setting);
    // Short label the settings rows show ("Colour", "Left hand" ...).
    static std::string_view Label(ComfortSetting setting);
    // The switch as last read from or written to the profile (absent reads off). Kept in memory
    // because play reads some of them on every hit and every physics step.
    static bool On(ComfortSetting setting);
    // Stores the switch and applies it at once (engine knobs, then every listener).
    static void Set(ComfortSetting setting, bool on);
    // Reads every switch from the profile and applies them; run after every engine start.
    static void Load();
    // Hears every change applied; one listener per owner.
    static void Listen(const void* owner, std::function<void()> listener);
    static void StopListening(const void* owner);

    // Multiplier of every label's size: one step up with larger text (the only place it is chosen).
    static float TextScale();
    // Multiplier of particle burst lengths: shorter with less motion (the only place it is chosen).
    static float BurstScale();
    // True when the camera may shake and the screen may flash: the less-motion switch, read here only.
    static bool MotionAllowed();

    static constexpr float kLargerTextScale = 1.2f;
    static constexpr float kLessMotionBurstScale = 0.5f;
};
