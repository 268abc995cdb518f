#pragma once
// A world label that pops up where it is shown, rises and fades: the "+1" of a collected
// pickup. It plays each time its object becomes active (pooled effects are shown that way).

#include "platform/core/Component.h"

class TextRenderer;

class RiseLabel : public Component {
public:
    TextRenderer* label = nullptr;

    void Awake() override;
    // Starts the pop, the rise and the fade from the label's place in its object (BreakFeel::look).
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ready_ = false;
};
