/*
 * Animates the column picker. Awake stores the arrows' resting alphas, OnEnable starts the
 * backdrop pulse and the arrow chase, and OnDisable uses the stored alphas to undo a half-finished
 * blink. Separately, Update repaints the columns each frame from the pointer position.
 */
#include "field/RocketArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/system/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

void RocketArea::Awake() {
    baseAlpha_.clear();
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
    // No column has index -1, so this gives them all the resting colour.
    Light(-1);
}

void RocketArea::Update() { Light(Input::GetMouseButton(0) ? ColumnAt(Input::mousePosition().xy()) : -1); }

int RocketArea::ColumnAt(Vector2 screenPoint) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto* rect = columns[i] ? columns[i]->GetComponent<RectTransform>() : nullptr;
        if (rect && rect->ScreenRect().Contains(screenPoint)) return static_cast<int>(i);
    }
    return -1;
}

void RocketArea::Light(int lit) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i]) columns[i]->color = static_cast<int>(i) == lit ? columnLitColor : columnColor;
}

Routine RocketArea::SetAreaCo() {
    while (true) {
        // Each blink lasts 0.7 s (0.35 s out and back) but the next arrow starts after 0.2 s, so
        // neighbours overlap. With five arrows a pass takes 5 x 0.2 + 0.3 = 1.3 s.
        for (int i = static_cast<int>(arrow.size()) - 1; i >= 0; --i) {
            if (Image* image = arrow[static_cast<size_t>(i)])
                TweenFade(image, 0.75f, 0.35f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
            co_await WaitForSeconds(0.2f);
        }
        co_await WaitForSeconds(0.3f);
    }
}
