/*
 * Drives an overlay and its spinner through tweens on real time; the member overload passes its
 * own pair to the static one, where the work is done. Each call kills the overlay's running fade
 * first, so the latest request wins.
 */
#include "shell/LoadingAnim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

void LoadingAnim::SetLoading(bool value) { SetLoading(canvasGroupLoading, loading, value); }

void LoadingAnim::SetLoading(CanvasGroup* overlay, RectTransform* spinner, bool value) {
    if (!overlay) return;
    Transform* turn = spinner ? spinner->transform() : nullptr;
    if (value) {
        overlay->gameObject()->SetActive(true);
        if (turn) {
            // The turn loops forever, so a repeated show would otherwise stack a second rotation.
            KillTweens(turn);
            TweenRotate(turn, -360.0f, 1.0f)
                .SetRelative(true)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .SetUpdate(true);
        }
        KillTweens(overlay);
        TweenFade(overlay, 1.0f, 0.25f).SetEase(Ease::OutSine).SetUpdate(true);
        return;
    }
    KillTweens(overlay);
    TweenFade(overlay, 0.0f, 0.15f).SetEase(Ease::OutSine).SetUpdate(true).OnComplete([overlay, turn] {
        // The spinner keeps turning until the overlay has faded out.
        if (turn) KillTweens(turn);
        overlay->gameObject()->SetActive(false);
    });
}
