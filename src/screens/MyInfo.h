#pragma once
// The profile card of the home menu: the chosen profile icon, the nickname, the level and the
// EXP bar. Hidden until it is filled, then it fades in and the bar grows to the stored EXP.

#include <string>

#include "platform/core/Component.h"

class CanvasGroup;
class Image;
class PanelMyPageScroll;
class Slider;
class Text;

class MyInfo : public Component {
public:
    Image* imageIcon = nullptr;
    Text* textName = nullptr;
    Text* textLv = nullptr;
    // EXP toward the next level, 0..1.
    Slider* slider = nullptr;
    // Alpha of the card.
    CanvasGroup* canvasGroup = nullptr;
    // Where the icon pictures come from (the profile page's carousel).
    PanelMyPageScroll* panelMyPageScroll = nullptr;

    // Seconds of the fade-in and of the EXP bar's growth.
    static constexpr float kShowSeconds = 0.25f;

    // Alpha 0 and hidden.
    void Awake() override;
    // Fills the card from the profile and shows it.
    void SetMyInfo();
    // The level caption shown for level ("Lv. 3").
    static std::string LevelText(int level);
};
