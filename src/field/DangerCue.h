#pragma once
// Warns before a game over: while a row that still holds a block or a pickup stands one step
// above the removal line, a band behind that row pulses and the field's lower edge glows.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SpriteRenderer;

class DangerCue : public Component {
public:
    // The band behind the row in danger, and the glow along the field's lower edge (both
    // transparent while nothing is in danger).
    SpriteRenderer* rowBand = nullptr;
    SpriteRenderer* edgeGlow = nullptr;
    // The warning's colour in the default and the colour-safe palette (alpha unused).
    Color warning[2] = {Color::white(), Color::white()};
    // Peak opacities and the seconds of one half pulse.
    float bandAlpha = 0.35f;
    float glowAlpha = 0.85f;
    float pulseSeconds = 0.45f;
    // A row is in danger now.
    bool isOn = false;

    // Starts with both pictures transparent in the palette in force, and follows the palette.
    void Awake() override;
    void OnDestroy() override;
    // Follows the field: starts or stops the cue when a row enters or leaves the danger step.
    void Update() override;

    // True for a row at row position rowId (0 = spawn line) that still holds something, one step
    // above the removal line at lastAnchor.
    static bool RowInDanger(int rowId, int lastAnchor, bool holdsAnything);
    // The component's own Start stays as it is; Start(rowY) below only lights the cue.
    using Component::Start;

private:
    void Start(float rowY);
    void ShowPalette();
    void Stop();
};
