/*
 * Draws the basic shapes and text of full-screen service screens and turns pointer events into
 * taps. Layer keeps the handle of the draw callback it registered with Graphics, which is what
 * lets the screen be taken off again. Label remembers the inputs of its last layout, so Set can be
 * called every frame, and TapTracker carries a press over to a release in a later frame.
 */
#include "platform/services/ServiceOverlay.h"

#include <cmath>

#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/system/Input.h"

namespace ServiceOverlay {

namespace {
bool Inside(const Rect& area, Vector2 p) { return area.width <= 0.0f || area.height <= 0.0f || area.Contains(p); }
}  // namespace

bool HasWindow() { return Graphics::window() != nullptr; }

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void Fill(DrawList& list, const Rect& pixels, Color color) { list.Quad(nullptr, pixels, Rect{0, 0, 1, 1}, color); }

// The arm length comes from the width alone, so the bars reach the corners only in a square box.
// With a width of 40 and a thickness of 4, half is 20 and each bar's edges lie 2 pixels to either
// side of its diagonal.
void Cross(DrawList& list, const Rect& box, float thickness, Color color) {
    const Vector2 c = {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    const float half = box.width * 0.5f;
    // Each bar is a quad along a diagonal; its corners are offset across the diagonal.
    const Vector2 diagonals[2][2] = {{{-half, -half}, {half, half}}, {{half, -half}, {-half, half}}};
    for (const auto& d : diagonals) {
        const Vector2 a = c + d[0];
        const Vector2 b = c + d[1];
        const Vector2 dir = (b - a).normalized();
        const Vector2 across = Vector2{-dir.y, dir.x} * (thickness * 0.5f);
        const Vector2 corners[4] = {a - across, b - across, b + across, a + across};
        list.Quad(nullptr, corners, Rect{0, 0, 1, 1}, color);
    }
}

void Layer::Open(std::function<void(DrawList&)> draw) {
    // Without this the new handle would overwrite the old one, and the earlier drawer could no
    // longer be removed.
    Close();
    drawer_ = Graphics::AddTopDrawer(kDrawOrder, std::move(draw));
}

void Layer::Close() {
    if (drawer_ >= 0) Graphics::RemoveTopDrawer(drawer_);
    drawer_ = -1;
}

void Label::Set(std::string_view text, const Rect& box, float fontSize, Color color, TextAnchor anchor) {
    // built_ covers the first call, whose arguments may equal the default members while nothing is
    // laid out yet.
    if (built_ && text == text_ && box == box_ && fontSize == fontSize_ && color == color_ && anchor == anchor_) return;
    text_.assign(text);
    box_ = box;
    fontSize_ = fontSize;
    color_ = color;
    anchor_ = anchor;
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.color = color;
    settings.alignment = anchor;
    settings.wrap = true;
    layout_.Build(text_, settings, {box.width, box.height});
    built_ = true;
}

void Label::Draw(DrawList& list) const {
    if (built_) layout_.Draw(list, {box_.x, box_.y}, 1.0f);
}

void TapTracker::Reset() {
    pressed_ = false;
    pressInside_ = false;
    skipNextRead_ = true;
}

bool TapTracker::Tapped(const Rect& area) {
    if (skipNextRead_) {
        skipNextRead_ = false;
        return false;
    }
    bool tapped = false;
    for (const PointerEvent& e : Input::pointerEvents()) {
        const Vector2 p = Input::ScreenToDrawPixels(e.position);
        if (e.kind == PointerEvent::Kind::Down) {
            pressed_ = true;
            pressInside_ = Inside(area, p);
        } else if (e.kind == PointerEvent::Kind::Up && pressed_) {
            // Keeps a tap found earlier in the same frame when a later release falls outside the
            // area.
            tapped = tapped || (pressInside_ && Inside(area, p));
            pressed_ = false;
        }
    }
    return tapped;
}

}  // namespace ServiceOverlay
