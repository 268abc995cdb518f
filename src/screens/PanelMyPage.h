#pragma once
// The profile page of the home screen: nickname, best score and turn, level and EXP, and the
// five lifetime counters (info mode), or the icon carousel with its choose and buy buttons
// (icon mode). Close in icon mode only goes back to info mode; in info mode it closes the
// page and refreshes the home card.

#include "screens/PanelBase.h"

class CanvasGroup;
class GameObject;
class PanelMyPageScroll;
class PopupBuy;
class Slider;
class Text;
class Transform;

class PanelMyPage : public PanelBase {
public:
    Text* textName = nullptr;
    Text* textBestScore = nullptr;
    // "TURN {0}" with the best turn.
    Text* textTurn = nullptr;
    Text* textLevel = nullptr;
    Text* textCountPlay = nullptr;
    Text* textCountBreakBricks = nullptr;
    Text* textCountAllClear = nullptr;
    Text* textCountLuckyBonus = nullptr;
    Text* textCountHighestCombo = nullptr;
    // EXP toward the next level, 0..1.
    Slider* sliderExpBar = nullptr;
    // The statistics block, shown in info mode.
    CanvasGroup* myInfoGroup = nullptr;
    // The change-icon button, shown in info mode.
    GameObject* btnChange = nullptr;
    // The choose and buy buttons of icon mode (scaled 0 and 1).
    Transform* iconButtons = nullptr;
    PanelMyPageScroll* panelMyPageScroll = nullptr;
    // The home screen's confirmation popup.
    PopupBuy* popupBuy = nullptr;

    // Fills the statistics from the profile (thousands separators; the EXP bar at once).
    void SetMyPage();
    // Carousel filled and in info mode, the statistics refreshed, then the panel opens.
    void Open() override;
    // In icon mode: back to info mode only. Otherwise: the home card refreshed and the page closed.
    void Close() override;
    // The change-icon button: icon mode.
    void Click_ChangeIcon();
    // Info mode (true: statistics, currency hidden) or icon mode (false: buttons, currency shown).
    void SetInfoGroup(bool value);
};
