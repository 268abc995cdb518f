#pragma once
// An on/off switch: a sliding handle on a coloured track with an icon. A click flips the stored
// setting (haptics unless bound to another); every change slides and recolours on real time so
// it works while paused.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

class Image;
class Sprite;
class Transform;

class Switch : public Component, public PointerHandler {
public:
    Image* icon = nullptr;
    // [0] shown when haptics are off, [1] when on.
    std::vector<Sprite*> spriteIcon;
    // The sliding handle.
    Transform* stwitchButton = nullptr;
    Image* imageHandle = nullptr;
    Image* imageBg = nullptr;
    // Local x of the handle when on (minus it when off), canvas units.
    float handleX = kHandleX;
    // The setting shown: reads whether it is on, and stores a flip. Unset: haptics (on = !HapticOff).
    std::function<bool()> isOn;
    std::function<void(bool)> setOn;

    // Shows the stored setting.
    void Start() override;
    // Flips the stored setting and shows it.
    void OnPointerClick(const PointerEventData& data) override;
    // Moves the handle (0.2 s) and recolours handle and track (0.15 s) to the stored setting.
    void SetSwitch();

    // Local x of the haptic switch's handle for on and off, canvas units.
    static constexpr float kHandleX = 42.3f;

private:
    bool On() const;
};
