#include "shell/Switch.h"

#include "platform/Image.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/UiTweens.h"
#include "progression/GameData.h"
#include "shell/Utility.h"

void Switch::Start() { SetSwitch(); }

void Switch::OnPointerClick(const PointerEventData& /*data*/) {
    GameData::HapticOff(!GameData::HapticOff());
    SetSwitch();
}

void Switch::SetSwitch() {
    const bool off = GameData::HapticOff();
    const size_t face = off ? 0 : 1;
    if (icon && face < spriteIcon.size()) icon->sprite = spriteIcon[face];
    if (imageHandle) {
        KillTweens(imageHandle);
        TweenColor(imageHandle, Utility::HexToColor(off ? "6b6185" : "29d2af"), 0.15f)
            .SetEase(Ease::OutCubic)
            .SetUpdate(true);
    }
    if (imageBg) {
        KillTweens(imageBg);
        TweenColor(imageBg, Utility::HexToColor(off ? "3b3253" : "16958e"), 0.15f).SetEase(Ease::OutCubic).SetUpdate(true);
    }
    if (stwitchButton) {
        KillTweens(stwitchButton);
        TweenLocalMoveX(stwitchButton, off ? -kHandleX : kHandleX, 0.2f).SetUpdate(true);
    }
}
