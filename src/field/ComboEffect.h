#pragma once
// The combo picture that pops up where a block broke: picks the picture and the break sound
// by the turn's combo, shakes the camera, adds the combo's points to the turn and returns
// itself to its pool 1.15 s later.

#include "platform/core/Component.h"

class SpriteRenderer;

class ComboEffect : public Component {
public:
    // The combo picture.
    SpriteRenderer* imageCombo = nullptr;
    // A copy laid over the picture that fades faster.
    SpriteRenderer* imageCombo_overay = nullptr;

    // Presents the k-th break of the running turn (k = the play controller's comboCount).
    void SetCombo();

    // Seconds the picture grows back from k + 0.5 to 1, and the fades that follow: a break's
    // picture is gone 0.55 s after the break, so it never lingers over the next hits.
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kFadeSeconds = 0.4f;
};
