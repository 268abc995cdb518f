#pragma once
// The pause popup: stops the game clock while open and offers resume, home, restart, the two
// volume bars and the choice of the play scene's music track. It animates on real time
// because the game clock is stopped.

#include <vector>

#include "platform/core/Component.h"

class CanvasGroup;
class Image;
class Sprite;
class Switch;
class Text;

class PopupPause : public Component {
public:
    // Alpha of the popup.
    CanvasGroup* canvasGroup = nullptr;
    // Best score with thousands separators.
    Text* textBest = nullptr;
    // Haptic switch; its row is hidden.
    Switch* buttonSwitch = nullptr;
    // The popup is open.
    bool isOn = false;
    // The time scale Close brings back: the one in force when the popup opened (a sped-up
    // volley resumes at its speed).
    float resumeTimeScale = 1.0f;
    int c = 1;
    // Sound button face: spriteSoundButton[0] on, [1] off.
    Image* soundButton = nullptr;
    std::vector<Sprite*> spriteSoundButton;
    // "Music {0}", the track number from 1.
    Text* textMusic = nullptr;
    Image* imageArrowR = nullptr;
    Image* imageArrowL = nullptr;
    // Hit area of the music selector.
    CanvasGroup* musicGroup = nullptr;

    // Transparent at once (real time); shows the haptic row only where the device can vibrate.
    void UIReset();
    // Stops the game clock and fades in (0.15 s real time); ignored while open.
    void Open();
    // Restarts the game clock and hides after 0.15 s of real time (keeping its look until then); ignored while closed.
    void Close();
    // Leaves for the home screen.
    void Click_Home();
    // Starts a fresh game.
    void Click_Again();
    // Next music track, wrapping after the last.
    void Click_Music_Right_Arrow();
    // Previous music track, wrapping before the first.
    void Click_Music_Left_Arrow();
    // The sound button has no action of its own.
    void Click_Sound();
    // Colours the music selector and lets it take touches only while the music is audible.
    void SetMusicOnOff(bool value);
    // Sound button face for on (true) or off (false).
    void SetSoundButton(bool value);

private:
    // The player leaves the game: its record ends with a quit; a replay stops being watched
    // instead (true: there is nothing more to do).
    bool LeaveRun();
    void StepMusic(int step);
    void ShowMusic();
};
