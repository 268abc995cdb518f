#pragma once
// The pooled effect of a block break: a flash at the centre, sparks and dots, tinted with the
// block's colour by BreakFeel and played again from the start each time it is shown.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ParticleSystem;

class BreakBurst : public Component {
public:
    ParticleSystem* core = nullptr;
    ParticleSystem* sparks = nullptr;
    ParticleSystem* dots = nullptr;

    // Keeps the template's counts and sizes, the plain look that Show scales from.
    void Awake() override;
    // Plays the burst in the block's colour; a pop is brighter, larger and fuller (BreakFeel::look).
    void Show(Color block, bool pop);
    // Plays the last shown burst again as a pop, unless it already was one.
    void Brighten();
    // The colour a part starts in: the block's, lightened by lighten toward white (0..1).
    static Color Tint(Color block, float lighten);

private:
    struct Base {
        int count = 0;
        float sizeMin = 0.0f;
        float sizeMax = 0.0f;
    };
    static Base Keep(const ParticleSystem* fx);
    static void Play(ParticleSystem* fx, const Base& base, Color start, Color end, bool pop);
    Base core_, sparks_, dots_;
    Color block_ = Color::white();
    bool pop_ = false;
};
