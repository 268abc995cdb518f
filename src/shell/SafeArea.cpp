/*
 * Turns a pixel rectangle into anchors, which are fractions of the screen size, and applies them
 * to the UI rectangle.
 */
#include "shell/SafeArea.h"

#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

void SafeArea::UpdateSafeArea() {
    if (!safeArea) return;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // A zero size would make the divisions below meaningless; the old anchors stay.
    if (width <= 0.0f || height <= 0.0f) return;
    const Rect area = Screen::safeArea();
    const Rect r{0.0f, 66.0f, area.width, area.height + 88.0f};
    // On a screen 2000 pixels high, a y of 66 gives a lower anchor of 0.033.
    saAnchorMin = Vector3(r.x / width, r.y / height, 0.0f);
    saAnchorMax = Vector3((r.x + r.width) / width, (r.y + r.height) / height, 0.0f);
    safeArea->anchorMin = saAnchorMin.xy();
    safeArea->anchorMax = saAnchorMax.xy();
}
