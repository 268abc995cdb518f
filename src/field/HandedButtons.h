#pragma once
// Puts play's bottom buttons (return ball, speed, rocket) on the side of the player's hand: as
// laid out for the right hand, or mirrored across the screen's middle for the left, following
// the left-handed setting at once.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class RectTransform;

class HandedButtons : public Component {
public:
    // Takes the buttons' right-handed placement as it is now and applies the setting.
    void Init(std::vector<RectTransform*> buttons);
    void OnDestroy() override;

    // Places every button for the right hand (false) or the left (true).
    void Apply(bool leftHanded);

    // The mirror image of an anchored placement across the parent's vertical middle.
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    static Placement Mirrored(const Placement& p);

private:
    std::vector<RectTransform*> buttons_;
    std::vector<Placement> right_;
};
