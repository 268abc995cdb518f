#pragma once
// The start panel of the home screen. Below saved turn 50 the play button starts a new game at
// once; from turn 50 the panel offers to continue the saved game (halved turn and score) after a
// rewarded video, with a glowing continue button, or to start afresh. A run that stopped before
// its result (killed, closed) takes the place of that offer: Resume it where it stood (its turn
// and score, no video, nothing halved) or start a new game, which gives it up.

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
    // The panel's heading and line under it.
    Text* textTitle = nullptr;
    Text* textInfo = nullptr;
    // The continue button (a video) and the resume button (an interrupted run), one shown.
    GameObject* buttonReplay = nullptr;
    GameObject* buttonResume = nullptr;
    // The panel offers an interrupted run.
    bool isResume = false;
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
    // Rebuilds the interrupted run and plays it on from where it stopped.
    void Click_Resume();
    // A new game; with an interrupted run on offer, that run is given up first.
    void Click_NewGame();
    // The panel shows (also while it fades out).
    bool IsShown() const;

private:
    // The continue offer's or the resume offer's texts and button.
    void ShowTexts(bool resume, int turn, int score);
    // Scales and fades the panel in over the shrunk home menu.
    void Show();
};
