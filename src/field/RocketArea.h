#pragma once
// The rocket's area panel: a pulsing backdrop, one target per launch column with an arrow at its
// foot, and the arrows blinking one after another across every column while the player picks
// one; the column under the finger lights up.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class Image;

class RocketArea : public Component {
public:
    std::vector<Image*> arrow;
    Image* backImage = nullptr;
    // The column targets, left to right; lit while the finger is over them.
    std::vector<Image*> columns;
    Color columnColor = Color::white().WithAlpha(0.16f);
    Color columnLitColor = Color::white().WithAlpha(0.5f);

    // Keeps each arrow's resting opacity.
    void Awake() override;
    // Starts the pulse and the arrow chase whenever the panel is shown.
    void OnEnable() override;
    // Stops the pulse and puts the arrows and columns back to rest.
    void OnDisable() override;
    // Lights the column under a pressed pointer, and only that one.
    void Update() override;

    // The arrow chase, last arrow first, repeated while the panel is shown.
    Routine SetAreaCo();
    // Index of the column whose target holds the screen point (pixels), or -1.
    int ColumnAt(Vector2 screenPoint) const;

private:
    void Light(int lit);

    std::vector<float> baseAlpha_;
};
