#pragma once
// A screen-space overlay the UI is drawn in. Canvas units are reference pixels: the canvas
// is scaled so the reference resolution fits the screen, blending a width fit and a height
// fit in log space by matchWidthOrHeight (0: match width, 1: match height), or, in Expand mode,
// so the whole reference rectangle stays on screen (the canvas grows along the longer side
// instead of cutting the shorter one). Canvases draw in
// increasing sortingOrder (ties in the order they were enabled) after the world; the topmost takes
// the pointer first.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix2D.h"

class Camera;
class DrawList;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // MatchWidthOrHeight mode only
    int sortingOrder = 0;
    // Kept for the game, which points it at the scene camera; overlays do not use it.
    Camera* worldCamera = nullptr;
    // The part of the screen the canvas covers, in fractions of the screen's width and height
    // (origin bottom-left); the whole screen by default. Elements anchor to this area and the
    // reference resolution fits it; nothing is clipped to it.
    Rect screenArea{0.0f, 0.0f, 1.0f, 1.0f};

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // screenArea in screen pixels (origin bottom-left).
    Rect ScreenPixels() const;
    // The canvas rectangle in canvas units, centred on the origin.
    Rect rect() const;
    // Canvas units (origin at the centre) to screen pixels (origin bottom-left).
    Matrix2D CanvasToScreen() const;
    // True for a canvas not inside another one (only these draw; nested ones draw with their root).
    bool isRootCanvas() const;

    // Root canvases that draw this frame, in draw order (bottom first). Reuses one buffer.
    static const std::vector<Canvas*>& DrawOrder();
    // Draws every root canvas into the list (the overlay drawer).
    static void DrawAll(DrawList& list);

    void OnEnable() override;

private:
    int enableSerial_ = 0;
};
