/*
 * Keeps the drawing surface's metrics in file-scope variables shared by the whole program,
 * starting at 540x960; the size and density setters ignore values of zero or less and keep the
 * previous ones.
 */
#include "platform/render/Screen.h"

namespace {
int width_ = 540;
int height_ = 960;
Rect safeArea_{};
bool customSafeArea_ = false;
float dpi_ = 96.0f;
float pixelsPerPoint_ = 1.0f;
Rect frameInWindow_{};
}  // namespace

int Screen::width() { return width_; }
int Screen::height() { return height_; }

Rect Screen::safeArea() {
    if (customSafeArea_) return safeArea_;
    return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetSafeArea(const Rect& pixels) {
    // Both sides must be positive for the override to hold; otherwise safeArea() follows the
    // current frame size again.
    customSafeArea_ = pixels.width > 0.0f && pixels.height > 0.0f;
    safeArea_ = pixels;
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return;
    width_ = widthPixels;
    height_ = heightPixels;
}

float Screen::dpi() { return dpi_; }
void Screen::SetDpi(float value) {
    if (value > 0.0f) dpi_ = value;
}

float Screen::pixelsPerPoint() { return pixelsPerPoint_; }
void Screen::SetPixelsPerPoint(float value) {
    if (value > 0.0f) pixelsPerPoint_ = value;
}

Rect Screen::frameInWindow() { return frameInWindow_; }
void Screen::SetFrameInWindow(const Rect& pixels) { frameInWindow_ = pixels; }
