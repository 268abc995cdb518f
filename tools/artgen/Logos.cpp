// The studio splash logo and the game title.

#include <cmath>
#include <numbers>

#include "BlockColors.h"
#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Sparkle.h"
#include "Text.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Draws one half of a tilted ring, so that DrawStudio can paint the back half, then the ball, then
// the front half over it. With y pointing down, angles 0 to pi are the lower half, which is the
// near side.
void OrbitHalf(cairo_t* cr, double cx, double cy, bool front) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1, 0.32);
    cairo_new_path(cr);
    if (front)
        cairo_arc(cr, 0, 0, 84, 0, kPi);
    else
        cairo_arc(cr, 0, 0, 84, kPi, 2 * kPi);
    // The path keeps its squashed shape after the restore, but the pen is round again. Stroking
    // under the 0.32 scale would make the line thin at the top and bottom of the ring.
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    SetColor(cr, Alpha(Hex(0x9fe9ff), front ? 1.0 : 0.55));
    cairo_stroke(cr);
}

void DrawStudio(cairo_t* cr) {
    const double cx = 256, cy = 92;
    OrbitHalf(cr, cx, cy, false);
    Glow(
        cr,
        [&](cairo_t* c) {
            Circle(c, cx, cy, 46);
            cairo_fill(c);
        },
        14, Alpha(Hex(0xff8a4a), 0.6));
    SetRadial(cr, cx - 16, cy - 18, 4, cx, cy, 46, {{0, Hex(0xffe08a)}, {0.5, Hex(0xff8a3d)}, {1, Hex(0xe5366f)}});
    Circle(cr, cx, cy, 46);
    cairo_fill(cr);
    SetColor(cr, Alpha(pal::White, 0.5));
    Ellipse(cr, cx - 16, cy - 20, 13, 8);
    cairo_fill(cr);
    OrbitHalf(cr, cx, cy, true);

    // Point on the front half at arc angle 0.5, found by hand with OrbitHalf's radius 84, squash
    // 0.32 and tilt -0.35. It comes to about (329.7, 78.8). Change those numbers in both places,
    // or the small ball leaves its ring.
    const double mx = cx + 84 * std::cos(0.5) * std::cos(-0.35) - 84 * 0.32 * std::sin(0.5) * std::sin(-0.35);
    const double my = cy + 84 * std::cos(0.5) * std::sin(-0.35) + 84 * 0.32 * std::sin(0.5) * std::cos(-0.35);
    Glow(
        cr,
        [&](cairo_t* c) {
            Circle(c, mx, my, 9);
            cairo_fill(c);
        },
        8, Alpha(pal::Cyan, 0.9));
    SetColor(cr, pal::White);
    Circle(cr, mx, my, 8);
    cairo_fill(cr);
    Sparkle(cr, 170, 46, 10, pal::White);

    Lettering name;
    name.font = Font::Round;
    name.size = 50;
    name.maxWidth = 440;
    name.top = pal::White;
    name.bottom = Hex(0xd6e2ff);
    name.outlineWidth = 0;
    name.shadow = 0.4;
    name.gloss = 0;
    DrawLettering(cr, "Bright Orbit", 256, 188, name);
    // The second line reuses the settings above and replaces only the size and colours.
    name.size = 22;
    name.top = name.bottom = Hex(0x9fe9ff);
    DrawLettering(cr, "S  T  U  D  I  O", 256, 230, name);
}

// One alpha goes into all three stops, so the ball fades evenly and keeps its shading. The
// gradient starts up and to the left of the centre, which places the highlight there.
void TitleBall(cairo_t* cr, double x, double y, double r, double alpha) {
    SetRadial(cr, x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r,
              {{0, Alpha(pal::White, alpha)}, {0.6, Alpha(Hex(0xdff6ff), alpha)}, {1, Alpha(Hex(0x7fc8f0), alpha)}});
    Circle(cr, x, y, r);
    cairo_fill(cr);
}

void DrawTitle(cairo_t* cr) {
    // A few tilted blocks behind the word, in the block ramp colours.
    const struct {
        // Centre, side length and tilt in radians. The loop moves the origin to the centre, so a
        // side of 70 spans -35 to 35 and the block turns about its middle.
        double x, y, s, a;
        int color;
    } bricks[] = {{96, 96, 70, -0.3, 2}, {672, 214, 76, 0.25, 12}, {640, 70, 54, -0.2, 20}, {118, 236, 52, 0.35, 8}};
    for (const auto& b : bricks) {
        cairo_save(cr);
        cairo_translate(cr, b.x, b.y);
        cairo_rotate(cr, b.a);
        const Color c = BlockColor(b.color);
        Shadow(
            cr,
            [&](cairo_t* k) {
                RoundRect(k, -b.s / 2, -b.s / 2, b.s, b.s, b.s * 0.2);
                cairo_fill(k);
            },
            0, 5, 6, Alpha(pal::Black, 0.35));
        RoundRect(cr, -b.s / 2, -b.s / 2, b.s, b.s, b.s * 0.2);
        SetVertical(cr, -b.s / 2, b.s / 2, Lighter(c, 0.2), Darker(c, 0.15));
        cairo_fill(cr);
        // The fill used up the path, so it is built again for the gloss.
        RoundRect(cr, -b.s / 2, -b.s / 2, b.s, b.s, b.s * 0.2);
        Gloss(cr, -b.s / 2, -b.s / 2, b.s, b.s * 0.8, 0.3);
        cairo_restore(cr);
    }

    const std::string word = "SALV";
    const double size = 156;
    const TextSize t = MeasureText(cr, word, size, Font::Soft);
    // The O is a ball as high as the measured text, so the four letters, the gap and the ball are
    // centred together on x = 384. With a width of 400 and a height of 110, r is 55, total is 520,
    // x0 is 124 and the ball ends at 644.
    const double r = t.height * 0.5;
    const double gap = 10;
    const double total = t.width + gap + 2 * r;
    const double x0 = 384 - total / 2;
    const double cy = 168;

    // The volley: small balls arcing in towards the O.
    for (int i = 0; i < 5; ++i) {
        // u runs from 0 to 1 in steps of 0.25. The balls go from x = 150 to the left edge of the
        // O, grow from radius 7 to 11 and turn opaque. Their height is a parabola: y is 72.4 at
        // the start, 58 at its peak near u = 0.6 and 64.4 at the end.
        const double u = i / 4.0;
        const double bx = 150 + u * (x0 + t.width + gap - 150);
        const double by = 58 + 40 * (u - 0.6) * (u - 0.6);
        TitleBall(cr, bx, by, 7 + 4 * u, 0.6 + 0.4 * u);
    }

    Lettering l;
    l.font = Font::Soft;
    l.size = size;
    l.maxWidth = 1000;
    l.top = Hex(0xfff3a0);
    l.bottom = Hex(0xff8a1f);
    l.outline = Hex(0x1a1f45);
    l.outlineWidth = 9;
    l.rim = pal::White;
    l.rimWidth = 5;
    l.shadow = 0.5;
    l.gloss = 0.35;
    DrawLettering(cr, word, x0 + t.width / 2, cy, l);

    // The O is a ball, outlined like the letters.
    const double bx = x0 + t.width + gap + r;
    Shadow(
        cr,
        [&](cairo_t* c) {
            Circle(c, bx, cy, r + 14);
            cairo_fill(c);
        },
        0, 18, 6, Alpha(pal::Black, 0.5));
    // Stacked discs stand in for the letters' outline and rim: the white one reaches rimWidth (5)
    // past the ball, the dark one a further outlineWidth (9), hence 14. Those offsets are typed in
    // here, so they must follow any change to l.
    SetColor(cr, l.outline);
    Circle(cr, bx, cy, r + 14);
    cairo_fill(cr);
    SetColor(cr, pal::White);
    Circle(cr, bx, cy, r + 5);
    cairo_fill(cr);
    SetRadial(cr, bx - r * 0.35, cy - r * 0.4, r * 0.05, bx, cy, r,
              {{0, Hex(0xfff8d0)}, {0.45, Hex(0xffb83a)}, {1, Hex(0xf0601a)}});
    Circle(cr, bx, cy, r);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, bx - r * 0.38, cy - r * 0.42);
    cairo_rotate(cr, -0.6);
    SetRadial(cr, 0, 0, 0, 0, 0, r * 0.42, {{0, Alpha(pal::White, 0.95)}, {1, Alpha(pal::White, 0)}});
    Ellipse(cr, 0, 0, r * 0.42, r * 0.26);
    cairo_fill(cr);
    cairo_restore(cr);
    Sparkle(cr, bx + r * 0.75, cy - r * 0.9, 18, pal::White);
}

}  // namespace

void AddLogos(PictureList& list) {
    // The drawing code has these sizes built in, such as the centre lines x = 256 and x = 384.
    list.push_back({"logo_studio", 512, 256, DrawStudio});
    list.push_back({"logo_title", 768, 320, DrawTitle});
}
