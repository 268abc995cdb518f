#pragma once
// The start panel of the home screen. Below saved turn 50 the play button starts a new game at
// once; from turn 50 the panel offers to continue the saved game (halved turn and score) after a
// rewarded video, with a glowing continue button, or to start afresh.

#include "platform/core/Component.h"

class CanvasGroup;
class GameObject;
class Image;
class Text;

class PanelStart : public Component {
public:
    CanvasGroup* canvasGroup = nullptr;
    // "TURN n SCORE m" of the offered game.
    Text* textTurnScore = nullptr;
    // Glow on the continue button.
    Image* replayLight = nullptr;
    // Video icon of the continue button.
    GameObject* iconAds = nullptr;
    // An action of the panel (closing, a video) is under way.
    bool isClick = false;

    // Saved turn from which the continue offer shows.
    static constexpr int kMinSaveTurn = 50;

    // Closed look at once: alpha 0, scale 0.9.
    void UIReset();
    // A new game below kMinSaveTurn; otherwise halves the saved game and shows the offer.
    void SetPanelStart();
    // Loads "3_Play" through the app manager, with the start sounds.
    void Click_Play();
    // Fades the panel out (0.2 s) and restores the home menu.
    void Close();
    // Asks for a rewarded video; a finished one resumes the saved game. With no video to come
    // the panel stays usable.
    void Click_Replay();
    // Resumes the saved game.
    void RePlay();
    // The panel shows (also while it fades out).
    bool IsShown() const;
};
