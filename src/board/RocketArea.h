#pragma once
// The rocket's area panel: a pulsing backdrop and arrows that blink one after another while
// the player picks a launch column.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class Image;

class RocketArea : public Component {
public:
    std::vector<Image*> arrow;
    Image* backImage = nullptr;

    // Keeps each arrow's resting opacity.
    void Awake() override;
    // Starts the pulse and the arrow chase whenever the panel is shown.
    void OnEnable() override;
    // Stops the pulse and puts the arrows back to rest.
    void OnDisable() override;

    // The arrow chase, last arrow first, repeated while the panel is shown.
    Routine SetAreaCo();

private:
    std::vector<float> baseAlpha_;
};
