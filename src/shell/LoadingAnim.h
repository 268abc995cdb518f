#pragma once
// A spinner overlay: fades in while its spinner turns, fades out and stops. Runs on real
// time, so it also turns while the game is paused.

#include "platform/core/Component.h"

class CanvasGroup;
class RectTransform;

class LoadingAnim : public Component {
public:
    CanvasGroup* canvasGroupLoading = nullptr;
    RectTransform* loading = nullptr;

    // Shows (true) or hides (false) the spinner overlay.
    void SetLoading(bool value);

    // The same for any overlay and spinner (the common overlay and the ranking panel use it).
    static void SetLoading(CanvasGroup* overlay, RectTransform* spinner, bool value);
};
