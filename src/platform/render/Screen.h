#pragma once
// The drawing surface: its size in pixels, the safe area and the pixel density.
// Screen rectangles here use the engine convention: origin bottom-left, y up.

#include "platform/core/Math.h"

class Screen {
public:
    // Size of the frame in pixels.
    static int width();
    static int height();
    // Part of the screen not covered by notches or rounded corners, pixels, origin bottom-left.
    // The whole screen on desktop unless a test sets one.
    static Rect safeArea();
    // Overrides the safe area (tests, device simulation); a zero-sized rect goes back to the whole screen.
    static void SetSafeArea(const Rect& pixels);
    // Changes the frame size in pixels (window resize, headless tests).
    static void SetSize(int widthPixels, int heightPixels);
    // Pixels per inch of the display; 96 when unknown.
    static float dpi();
    static void SetDpi(float value);
    // Drawable pixels per window point (2 on a high-density display); pointer events in points
    // are multiplied by this to get pixels.
    static float pixelsPerPoint();
    static void SetPixelsPerPoint(float value);
    // Where the frame sits in the window's drawable: pixels from its top-left corner. A window
    // whose shape differs from the frame's shows bars around it; {} when frame and window agree.
    static Rect frameInWindow();
    static void SetFrameInWindow(const Rect& pixels);
};
