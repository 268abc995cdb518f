#pragma once
// Drawing and tap helpers shared by the full-screen screens of the local service providers
// (test advertisement, leaderboard). Everything is in draw-list pixels: origin top-left, y down.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextLayout.h"

namespace ServiceOverlay {

// Draw order of the service screens: above every UI canvas.
inline constexpr int kDrawOrder = 1000;

// True when a window is open to show service screens in; without one, outcomes follow the script.
bool HasWindow();
// Size of the screen in pixels.
Vector2 ScreenSize();
// A solid rectangle (x, y top-left).
void Fill(DrawList& list, const Rect& pixels, Color color);
// A cross of two bars inside a square box (the close button's mark).
void Cross(DrawList& list, const Rect& box, float thickness, Color color);

// One service screen's place among the top drawers, drawn at kDrawOrder while open.
class Layer {
public:
    // Shows the screen drawn by draw (a layer already open is closed first).
    void Open(std::function<void(DrawList&)> draw);
    // Takes the screen off; nothing when it is not open.
    void Close();
    // True while the screen is shown.
    bool IsOpen() const { return drawer_ >= 0; }

private:
    int drawer_ = -1;
};

// A line of text that is laid out again only when its content or box changes.
class Label {
public:
    // Sets what to show; cheap when nothing changed.
    void Set(std::string_view text, const Rect& box, float fontSize, Color color,
             TextAnchor anchor = TextAnchor::MiddleCenter);
    void Draw(DrawList& list) const;

private:
    TextLayout layout_;
    std::string text_;
    Rect box_;
    float fontSize_ = 0.0f;
    Color color_;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    bool built_ = false;
};

// Follows the pointer for a screen that opened this frame: a tap is a press and release that
// both happened after it opened (the release of the press that opened it does not count).
class TapTracker {
public:
    // Forgets presses so far (call when the screen opens).
    void Reset();
    // Reads this frame's pointer events; true when a tap ended inside area (or anywhere when
    // area is empty), with the press also inside it.
    bool Tapped(const Rect& area = {});

private:
    bool pressed_ = false;
    bool pressInside_ = false;
    // The first read after opening skips its events: they belong to whatever opened the screen,
    // whether it opened while the frame's input was dispatched or later in the frame.
    bool skipNextRead_ = false;
};

}  // namespace ServiceOverlay
