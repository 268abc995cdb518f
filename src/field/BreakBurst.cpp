/*
 * Plays a break effect of up to three particle systems in a block's colour. Awake stores the
 * template's counts and sizes, and Show scales from those stored values, so a pooled burst does
 * not grow from one pop to the next. Show also remembers its colour and kind for Brighten.
 */
#include "field/BreakBurst.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "field/BreakFeel.h"
#include "platform/render/ParticleSystem.h"

BreakBurst::Base BreakBurst::Keep(const ParticleSystem* fx) {
    if (!fx) return {};
    return {fx->burstCount, fx->startSizeMin, fx->startSizeMax};
}

void BreakBurst::Awake() {
    core_ = Keep(core);
    sparks_ = Keep(sparks);
    dots_ = Keep(dots);
    // Room for a pop's fuller burst, allocated once here rather than at the first pop.
    for (ParticleSystem* fx : {core, sparks, dots}) {
        if (!fx) continue;
        // Rounded up so the limit covers the count Play rounds to: 10 particles at 1.75 give 18,
        // and the limit becomes at least 22.
        const int pop = static_cast<int>(std::ceil(static_cast<float>(fx->burstCount) * BreakFeel::look.popCount));
        fx->maxParticles(std::max(fx->maxParticles(), pop + 4));
    }
}

Color BreakBurst::Tint(Color block, float lighten) {
    const float t = std::clamp(lighten, 0.0f, 1.0f);
    return Color::Lerp(block.WithAlpha(1.0f), Color::white(), t);
}

void BreakBurst::Play(ParticleSystem* fx, const Base& base, Color start, Color end, bool pop) {
    if (!fx) return;
    const BreakFeel::Look& look = BreakFeel::look;
    const float size = pop ? look.popSize : 1.0f;
    fx->burstCount = pop ? static_cast<int>(std::lround(static_cast<float>(base.count) * look.popCount)) : base.count;
    fx->startSizeMin = base.sizeMin * size;
    fx->startSizeMax = base.sizeMax * size;
    fx->startColor = start;
    fx->endColor = end;
    // Removes particles still alive from the plain burst, so Brighten replaces it instead of
    // adding to it.
    fx->Clear();
    fx->Play();
}

void BreakBurst::Brighten() {
    if (!pop_) Show(block_, true);
}

void BreakBurst::Show(Color block, bool pop) {
    block_ = block;
    pop_ = pop;
    const BreakFeel::Look& look = BreakFeel::look;
    const float more = pop ? look.popLighten : 0.0f;
    const Color body = Tint(block, more);
    // With the default look the core goes 0.35 toward white in a plain burst and 0.70 in a pop.
    Play(core, core_, Tint(block, look.coreLighten + more).WithAlpha(0.95f), body.WithAlpha(0.0f), pop);
    Play(sparks, sparks_, Tint(block, look.sparkLighten + more), body.WithAlpha(0.0f), pop);
    Play(dots, dots_, body.WithAlpha(0.9f), body.WithAlpha(0.0f), pop);
}
