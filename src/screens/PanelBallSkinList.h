#pragma once
// One row of the ball-skin panel: chosen, owned (a "choose" face), or locked with its price in
// coins or gems, or with its video progress ("FREE" and how many videos are still needed).

#include <array>

#include "platform/core/Component.h"
#include "profile/BallSkinData.h"

class Button;
class GameObject;
class Image;
class PanelBallSkin;
class Text;

class PanelBallSkinList : public Component {
public:
    // Videos an ad-priced skin needs in all.
    static constexpr int kVideos = 3;

    // [0] coin icon, [1] gem icon of the price tag.
    std::array<GameObject*, 2> costIcon{};
    Text* textCost = nullptr;
    Text* textName = nullptr;
    Text* textAdsFree = nullptr;
    // "Chosen" marker, and the "choose" face of owned rows not chosen.
    GameObject* selected = nullptr;
    GameObject* select = nullptr;
    // Price group, and video-unlock group.
    GameObject* objCost = nullptr;
    GameObject* objAds = nullptr;
    Image* imageBall = nullptr;
    // Progress of the video unlock (filled image).
    Image* sliderAds = nullptr;
    BallSkinData ballSkinData;
    // The row's own button.
    Button* button = nullptr;
    PanelBallSkin* panel = nullptr;

    // Refreshes the row from its skin and the profile; keeps the chosen mark.
    void SetList();
    // The row's button: choose an owned skin, else buy it.
    void Click_List();
    // Marks / unmarks the row as the chosen one (idempotent).
    void Select();
    void UnSelect();
    // Starts obtaining a locked skin: the confirmation popup, or a rewarded video.
    void Buy();
    // After OK: takes the price and unlocks the skin in one transaction (balance checked again).
    void BuySuccess();
    // Stores the skin as owned.
    void BallUnlockByID();

    int adsvalue() const { return adsvalue_; }
    // The video counter's text for videos still needed.
    static std::string AdsText(int videosLeft);

private:
    // A rewarded video's outcome for an ad-priced skin.
    void OnVideo(bool finished);
    void ShowMarks();

    bool isSelect_ = false;
    int adsvalue_ = kVideos;
};
