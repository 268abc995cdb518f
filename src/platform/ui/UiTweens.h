#pragma once
// Tween shortcuts for UI elements. The target of each tween is the component passed in, so
// KillTweens(image) stops the fades of that image. Seconds of game time unless SetUpdate(true).

#include "platform/core/Math.h"
#include "platform/core/Tween.h"

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Alpha of the graphic's colour to alpha (0..1).
Tween TweenFade(Graphic* graphic, float alpha, float seconds);
// Alpha of the group to alpha (0..1).
Tween TweenFade(CanvasGroup* group, float alpha, float seconds);
Tween TweenColor(Graphic* graphic, Color to, float seconds);
// Fill amount of a filled image to amount (0..1).
Tween TweenFill(Image* image, float amount, float seconds);
// Slider value to value (in the slider's range; onValueChanged fires on the way).
Tween TweenValue(Slider* slider, float value, float seconds);
// Anchored position / size to a target in canvas units.
Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float seconds);
Tween TweenAnchorPosX(RectTransform* rect, float to, float seconds);
Tween TweenAnchorPosY(RectTransform* rect, float to, float seconds);
Tween TweenSize(RectTransform* rect, Vector2 to, float seconds);
