#include "shell/Switch.h"

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "shell/Utility.h"

namespace {

// Tints image toward the hex colour over 0.15 s of real time, replacing a tint that runs.
void Recolour(Image* image, std::string_view hex) {
    if (!image) return;
    KillTweens(image);
    TweenColor(image, Utility::HexToColor(hex), 0.15f).SetEase(Ease::OutCubic).SetUpdate(true);
}

}  // namespace

void Switch::Start() { SetSwitch(); }

void Switch::OnPointerClick(const PointerEventData& /*data*/) {
    GameData::HapticOff(!GameData::HapticOff());
    SetSwitch();
}

void Switch::SetSwitch() {
    const bool off = GameData::HapticOff();
    const size_t face = off ? 0 : 1;
    if (icon && face < spriteIcon.size()) icon->sprite = spriteIcon[face];
    Recolour(imageHandle, off ? "6b6185" : "29d2af");
    Recolour(imageBg, off ? "3b3253" : "16958e");
    if (stwitchButton) {
        KillTweens(stwitchButton);
        TweenLocalMoveX(stwitchButton, off ? -kHandleX : kHandleX, 0.2f).SetUpdate(true);
    }
}
