#pragma once
// The screen-space presenter of the lucky and all-clear banners, each with its skeletal
// animation; also adds the two bonuses to the running turn's score.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class CanvasGroup;
class ParticleSystem;
class SkeletonGraphic;
class Text;

class ComboEffectText : public Component {
public:
    // The all-clear animation (skins "None" and "x2").
    SkeletonGraphic* animAllClear = nullptr;
    // "+{0}" with the all-clear bonus; its parent is the banner that scales in.
    Text* textAllClear = nullptr;
    // An all clear happened in the running turn (read and cleared by the play controller).
    bool isAllClear = false;
    // Turns in a row that each ended with an all clear, this one included.
    int allClearCount = 0;
    // The burst of the lucky bonus.
    ParticleSystem* fxShot = nullptr;
    // The lucky animation.
    SkeletonGraphic* animLucky = nullptr;
    // The lucky banner, faded and scaled as a whole.
    CanvasGroup* imageLucky = nullptr;
    // The lucky presentation is running.
    bool isLucky = false;

    // Hides both banners (scale 0).
    void UIReset();
    // The lucky bonus: +200 one frame later and its banner.
    void Lucky();
    // The all-clear bonus: +100, or +200 after an all-clear turn, credited to the running turn
    // at once; its banner follows.
    void AllClear();
    // The timed lucky presentation (1.5 s after one frame).
    Routine LuckyCo();
    // The timed all-clear presentation of bonus points (waits for a running lucky banner, then 1.8 s).
    Routine AllClearCo(int bonus);

    static constexpr int kLuckyBonus = 200;
    static constexpr int kAllClearBonus = 100;
    static constexpr int kAllClearStreakBonus = 200;
};
