// Plain white shapes the game tints and fades: dims, dots, rings, sparks, the spinner and
// the rocket column hints.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Sparkle.h"

namespace {

constexpr double kPi = std::numbers::pi;

void DrawWhite(cairo_t* cr) {
    SetColor(cr, pal::White);
    cairo_paint(cr);
}

void DrawCircle(cairo_t* cr) {
    SetColor(cr, pal::White);
    // Radius 31 in the 64 px picture leaves one pixel clear on each side, so the smoothed rim
    // isn't cut off at the edge.
    Circle(cr, 32, 32, 31);
    cairo_fill(cr);
}

void DrawSoftDot(cairo_t* cr) {
    // The last stop reaches zero alpha at radius 32, exactly the picture's edge, so painting the
    // whole square leaves no visible border.
    SetRadial(
        cr, 32, 32, 0, 32, 32, 32,
        {{0, pal::White}, {0.25, Alpha(pal::White, 0.8)}, {0.6, Alpha(pal::White, 0.25)}, {1, Alpha(pal::White, 0)}});
    cairo_paint(cr);
}

void DrawSpark(cairo_t* cr) {
    SetRadial(cr, 32, 32, 0, 32, 32, 20, {{0, Alpha(pal::White, 0.6)}, {1, Alpha(pal::White, 0)}});
    cairo_paint(cr);
    Sparkle(cr, 32, 32, 30, pal::White);
    // The half-size sparkle is drawn at the origin after moving it to the centre, so the 45 degree
    // turn happens about the middle of the picture. The restore keeps that turn from reaching
    // later drawing.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, kPi / 4);
    Sparkle(cr, 0, 0, 15, pal::White);
    cairo_restore(cr);
}

void DrawRing(cairo_t* cr) {
    SetColor(cr, pal::White);
    Ring(cr, 64, 64, 62, 52);
    cairo_fill(cr);
}

void DrawGuideDot(cairo_t* cr) {
    SetColor(cr, pal::White);
    Circle(cr, 16, 16, 13);
    cairo_fill(cr);
}

// The arc fades smoothly from its clear tail to its bright round head; painted per pixel so
// the fade has no seams.
void DrawSpinner(cairo_t* cr) {
    constexpr double cx = 64, cy = 64, radius = 48, half = 6, sweep = 1.6 * kPi;
    cairo_surface_t* s = cairo_get_target(cr);
    // Cairo must finish pending drawing before the pixels are written directly, and be told
    // afterwards that they changed. These writes ignore cairo's transform and clip, and the loops
    // assume an image of at least 128 by 128 with four bytes per pixel.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Coverage of the 12 px wide band: full up to 5.5 px from the centre line, zero from
            // 6.5 px, with a one-pixel ramp between as smoothing.
            const double band = std::clamp(half + 0.5 - std::abs(std::hypot(dx, dy) - radius), 0.0, 1.0);
            // Angle measured clockwise from the top, 0..2pi.
            double a = std::atan2(dy, dx) + kPi / 2;
            // Adding a quarter turn leaves the top-left quadrant negative; wrapping it puts those
            // pixels at the end of the turn instead of before the start.
            if (a < 0) a += 2 * kPi;
            const double t = a <= sweep ? a / sweep : 0.0;
            // Squaring t keeps the tail faint for longer: halfway along the sweep t is 0.5 and the
            // value is 64, not 128.
            const auto v = static_cast<unsigned char>(std::lround(255 * band * t * t));
            unsigned char* px = &data[y * stride + x * 4];
            // Cairo stores colour premultiplied by alpha, so white at alpha v is v in all four
            // bytes and byte order doesn't matter.
            px[0] = px[1] = px[2] = px[3] = v;
        }
    }
    cairo_surface_mark_dirty(s);
    // The same sweep end in cairo's angles, which start at the right instead of the top. The disc
    // has the band's half width, so it rounds off the bright end.
    const double head = -kPi / 2 + sweep;
    SetColor(cr, pal::White);
    Circle(cr, cx + radius * std::cos(head), cy + radius * std::sin(head), half);
    cairo_fill(cr);
}

void DrawColumnHighlight(cairo_t* cr) {
    SetVertical(cr, 0, 256, Alpha(pal::White, 0), Alpha(pal::White, 0.55));
    cairo_rectangle(cr, 0, 0, 64, 256);
    cairo_fill(cr);
    // Fade the side edges so neighbouring columns blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // Only the alpha of this gradient counts: it erases fully at both sides and not at all between
    // about x 14 and 50.
    SetLinear(cr, 0, 0, 64, 0,
              {{0, pal::White}, {0.22, Alpha(pal::White, 0)}, {0.78, Alpha(pal::White, 0)}, {1, pal::White}});
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void ArrowPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 6);
    cairo_line_to(cr, 42, 6);
    cairo_line_to(cr, 42, 28);
    cairo_line_to(cr, 55, 28);
    cairo_line_to(cr, 32, 56);
    cairo_line_to(cr, 9, 28);
    cairo_line_to(cr, 22, 28);
    cairo_close_path(cr);
}

void DrawArrowDown(cairo_t* cr) {
    // Stroking as well as filling makes the glow start from the outlined arrow, 3 px wider than
    // the bare path.
    Glow(
        cr,
        [](cairo_t* c) {
            ArrowPath(c);
            cairo_set_line_width(c, 6);
            cairo_stroke_preserve(c);
            cairo_fill(c);
        },
        5, Alpha(Hex(0xffb020), 0.8));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ArrowPath(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, Hex(0x8a3a00));
    // The fill that follows covers the inner half of this 5 px stroke, leaving 2.5 px of outline
    // outside the path.
    cairo_stroke_preserve(cr);
    SetVertical(cr, 6, 56, Hex(0xfff2a0), Hex(0xff9a1a));
    cairo_fill(cr);
    Polygon(cr, {{24, 9}, {40, 9}, {40, 22}, {24, 22}});
    SetColor(cr, Alpha(pal::White, 0.35));
    cairo_fill(cr);
}

}  // namespace

// The drawing functions use fixed coordinates, so a size changed here must be changed there too.
// The names must match those in RequiredSprites.
void AddParticles(PictureList& list) {
    list.push_back({"dim", 8, 8, DrawWhite});
    list.push_back({"white", 8, 8, DrawWhite});
    list.push_back({"circle", 64, 64, DrawCircle});
    list.push_back({"soft_dot", 64, 64, DrawSoftDot});
    list.push_back({"spark", 64, 64, DrawSpark});
    list.push_back({"ring", 128, 128, DrawRing});
    list.push_back({"guide_dot", 32, 32, DrawGuideDot});
    list.push_back({"spinner", 128, 128, DrawSpinner});
    list.push_back({"column_highlight", 64, 256, DrawColumnHighlight});
    list.push_back({"arrow_down", 64, 64, DrawArrowDown});
}
