#pragma once
// The continue offer after the first game over: counts the score up, offers one continue paid
// by a rewarded video and, a moment later, the no-thanks button that leads to the result.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/Ads.h"

class CanvasGroup;
class GameObject;
class Text;

class PopupContinue : public Component {
public:
    Text* textScore = nullptr;
    // Alpha of the whole popup.
    CanvasGroup* canvasGroup = nullptr;
    // Scaled from 0 to 1 when it is offered.
    GameObject* btnNoThanks = nullptr;
    // The popup body, scaled from 0 to 1 on open.
    GameObject* popupBg = nullptr;
    // Advertisement badge; hidden on open.
    GameObject* iconAds = nullptr;
    Text* textBest = nullptr;
    Text* textTurn = nullptr;
    // Hidden for good after its first use.
    GameObject* buttonContinue = nullptr;
    // A video request is pending.
    bool isClick = false;
    // Shown in place of the offer when a video did not finish.
    Text* textVideoMissed = nullptr;
    // Height the card closes up to once the offer is gone (canvas units; its top moves down).
    float missedCardHeight = 0.0f;

    // Transparent, body and no-thanks button at scale 0, all at once.
    void UIReset();
    // Shows the offer with the turn reached and the score count-up.
    void Open();
    // Hides the popup after 0.15 s (it keeps its look until then).
    void Close();
    // Asks for the rewarded video; a finished one continues the game.
    void Click_Continue();
    // The video ended with result: a finished one continues the game, any other takes the offer away.
    void VideoOutcome(AdResult result);
    // Leaves for the result scene.
    void Click_NoThanks();
    // A video that did not finish: the offer goes, the card closes up around what is left and
    // says why; the no-thanks button follows the card's lower edge.
    void ShowVideoMissed();

    // Counts the score up over 0.5 s, then offers the no-thanks button after 1 s.
    Routine ScoreCo();
    // Stops the count-up's ticking loop when the popup is hidden during it.
    void OnDisable() override;

private:
    bool counting_ = false;
    bool closedUp_ = false;
    int scoreShown_ = 0;
};
