#pragma once
// Alpha fade of a world renderer (SpriteRenderer, TextRenderer): the renderer is the tween's
// target, so KillTweens(renderer) stops it.

#include "platform/core/Tween.h"

// Tweens the renderer's colour alpha to alpha over seconds; a null renderer gives an empty tween.
template <class WorldRenderer>
Tween FadeAlpha(WorldRenderer* renderer, float alpha, float seconds) {
    if (!renderer) return {};
    return Tween::Float([renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, alpha,
                        seconds)
        .SetTarget(renderer);
}
