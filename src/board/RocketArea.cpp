/*
 * Animates the panel with two independent effects, an endless backdrop pulse and a coroutine that
 * blinks the arrows in turn, and uses the opacities saved in Awake to undo a half-finished blink
 * on hiding.
 */
#include "board/RocketArea.h"

#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

void RocketArea::Awake() {
    baseAlpha_.clear();
    // An empty slot still gets an entry, so indexes match those of arrow.
    for (const Image* image : arrow) baseAlpha_.push_back(image ? image->color.a : 1.0f);
}

void RocketArea::OnEnable() {
    if (backImage) {
        KillTweens(backImage);
        backImage->color.a = 0.5f;
        TweenFade(backImage, 1.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    StartCoroutine(SetAreaCo());
}

void RocketArea::OnDisable() {
    if (backImage) KillTweens(backImage);
    for (size_t i = 0; i < arrow.size(); ++i) {
        if (!arrow[i]) continue;
        KillTweens(arrow[i]);
        if (i < baseAlpha_.size()) arrow[i]->color.a = baseAlpha_[i];
    }
}

Routine RocketArea::SetAreaCo() {
    while (true) {
        for (int i = static_cast<int>(arrow.size()) - 1; i >= 0; --i) {
            // A blink lasts 2 x 0.35 = 0.7 s but the next starts after 0.2 s, so neighbouring
            // blinks overlap.
            if (Image* image = arrow[static_cast<size_t>(i)])
                TweenFade(image, 0.75f, 0.35f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
            co_await WaitForSeconds(0.2f);
        }
        co_await WaitForSeconds(0.3f);
    }
}
