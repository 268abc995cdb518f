#include "shell/Switch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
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

bool Switch::On() const { return isOn ? isOn() : !GameData::HapticOff(); }

void Switch::OnPointerClick(const PointerEventData& /*data*/) {
    const bool on = !On();
    if (setOn)
        setOn(on);
    else
        GameData::HapticOff(!on);
    SetSwitch();
}

void Switch::SetSwitch() {
    const bool off = !On();
    const size_t face = off ? 0 : 1;
    if (icon && face < spriteIcon.size()) icon->sprite = spriteIcon[face];
    Recolour(imageHandle, off ? "6b6185" : "29d2af");
    Recolour(imageBg, off ? "3b3253" : "16958e");
    if (!stwitchButton) return;
    const float x = off ? -handleX : handleX;
    // The handle is laid out by its rectangle, which ignores the transform's own position.
    if (auto* rect = stwitchButton->gameObject()->GetComponent<RectTransform>()) {
        KillTweens(rect);
        TweenAnchorPosX(rect, x, 0.2f).SetUpdate(true);
    } else {
        KillTweens(stwitchButton);
        TweenLocalMoveX(stwitchButton, x, 0.2f).SetUpdate(true);
    }
}
