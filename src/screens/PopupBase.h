#pragma once
// Shared behaviour of the popups: opening marks a popup as up (the home screen's back key
// leaves it alone then) and plays the entrance; closing clears the mark and destroys it.

#include "platform/core/Component.h"

class CanvasGroup;
class RectTransform;

class PopupBase : public Component {
public:
    // The whole popup, faded in on Open.
    CanvasGroup* canvasGroup = nullptr;
    // The popup window, scaled up to 1 on Open.
    RectTransform* popup = nullptr;

    // Sets PlayManager.isPopupOn and fades the popup in while its window scales to 1 (0.15 s).
    void Open();
    // Clears PlayManager.isPopupOn and destroys the popup's object.
    virtual void Close();
    // Closed look of a popup placed in a screen's layout (not made from a template), put on
    // when its screen starts; nothing by default.
    virtual void UIReset();
    // A popup taken away by other means (its scene unloading) no longer counts as open.
    void OnDestroy() override;
};
