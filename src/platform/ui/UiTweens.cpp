/*
 * Builds tweens that animate one property of a UI component, each from a getter, a setter, a goal
 * and a duration. The lambdas hold the raw component pointer and use it without a null check, so
 * the component must exist for as long as the tween calls them.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

Tween TweenFade(Graphic* graphic, float alpha, float seconds) {
    // Writes the alpha channel alone, so colour changes made by other code during the fade are
    // kept.
    return Tween::Float([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
                        seconds)
        .SetTarget(graphic);
}

Tween TweenFade(CanvasGroup* group, float alpha, float seconds) {
    return Tween::Float([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, seconds)
        .SetTarget(group);
}

Tween TweenColor(Graphic* graphic, Color to, float seconds) {
    // Writes the whole colour, alpha included, so it competes with a TweenFade running on the same
    // graphic.
    return Tween::Colour([graphic] { return graphic->color; }, [graphic](const Color& c) { graphic->color = c; }, to,
                         seconds)
        .SetTarget(graphic);
}

Tween TweenFill(Image* image, float amount, float seconds) {
    return Tween::Float([image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, amount,
                        seconds)
        .SetTarget(image);
}

Tween TweenValue(Slider* slider, float value, float seconds) {
    // Goes through the slider's notifying setter, so each step is clamped and, with wholeNumbers,
    // rounded. The slider then moves in whole steps, and listeners hear only the steps that change
    // the stored value.
    return Tween::Float([slider] { return slider->value(); }, [slider](float v) { slider->value(v); }, value, seconds)
        .SetTarget(slider);
}

Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float seconds) {
    // The tween works on Vector3, so the position is widened for reading and cut back to x and y
    // for writing.
    return Tween::Vector([rect] { return Vector3{rect->anchoredPosition}; },
                         [rect](const Vector3& p) { rect->anchoredPosition = p.xy(); }, Vector3{to}, seconds)
        .SetTarget(rect);
}

Tween TweenAnchorPosX(RectTransform* rect, float to, float seconds) {
    // Leaves y untouched, so it can run beside TweenAnchorPosY with a different duration or ease;
    // KillTweens(rect) stops both.
    return Tween::Float([rect] { return rect->anchoredPosition.x; }, [rect](float x) { rect->anchoredPosition.x = x; },
                        to, seconds)
        .SetTarget(rect);
}

Tween TweenAnchorPosY(RectTransform* rect, float to, float seconds) {
    return Tween::Float([rect] { return rect->anchoredPosition.y; }, [rect](float y) { rect->anchoredPosition.y = y; },
                        to, seconds)
        .SetTarget(rect);
}

Tween TweenSize(RectTransform* rect, Vector2 to, float seconds) {
    return Tween::Vector([rect] { return Vector3{rect->sizeDelta}; },
                         [rect](const Vector3& s) { rect->sizeDelta = s.xy(); }, Vector3{to}, seconds)
        .SetTarget(rect);
}
