// The rocket power-up: the rocket itself, its button and charge ring, and the blast.

#include <cmath>
#include <numbers>

#include "Button.h"
#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Color kRed = Hex(0xff4a4a);

// Traces the hull, symmetric about x 48, and leaves it as the current path. DrawRocket calls it
// again for the fill, the clip and the outline, because each of those uses the path up.
void BodyPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 48, 8);
    cairo_curve_to(cr, 64, 22, 72, 44, 71, 70);
    cairo_line_to(cr, 68, 132);
    cairo_line_to(cr, 28, 132);
    cairo_line_to(cr, 25, 70);
    cairo_curve_to(cr, 24, 44, 32, 22, 48, 8);
    cairo_close_path(cr);
}

void Flame(cairo_t* cr, double top, double bottom, double half, Color outer, Color inner) {
    cairo_new_path(cr);
    cairo_move_to(cr, 48 - half, top);
    cairo_curve_to(cr, 48 - half, top + (bottom - top) * 0.5, 48 - half * 0.2, bottom - 10, 48, bottom);
    cairo_curve_to(cr, 48 + half * 0.2, bottom - 10, 48 + half, top + (bottom - top) * 0.5, 48 + half, top);
    cairo_close_path(cr);
    // The colour is strongest at the nozzle and fades to nothing at the tip, so the flame has no
    // hard lower end.
    SetVertical(cr, top, bottom, inner, Alpha(outer, 0.0));
    cairo_fill(cr);
}

void DrawRocket(cairo_t* cr) {
    Glow(
        cr,
        [](cairo_t* c) {
            Ellipse(c, 48, 158, 20, 30);
            cairo_fill(c);
        },
        10, Alpha(Hex(0xff9a2a), 0.8));
    // Three flames share a top and are painted from longest to shortest, which keeps the brightest
    // one in front at the core.
    Flame(cr, 136, 190, 18, Hex(0xff5a1a), Hex(0xffa02a));
    Flame(cr, 136, 176, 12, Hex(0xffb02a), Hex(0xffe070));
    Flame(cr, 136, 160, 6, Hex(0xfff0a0), pal::White);

    // Fins behind the body.
    const auto fin = [&](double side) {
        Polygon(cr, {{48 + side * 18, 92}, {48 + side * 40, 128}, {48 + side * 38, 142}, {48 + side * 18, 128}});
        SetVertical(cr, 92, 142, kRed, Darker(kRed, 0.3));
        cairo_fill(cr);
    };
    fin(-1);
    fin(1);

    Polygon(cr, {{34, 130}, {62, 130}, {58, 142}, {38, 142}});
    SetVertical(cr, 130, 142, Hex(0x8a93ab), Hex(0x4a5270));
    cairo_fill(cr);

    BodyPath(cr);
    SetLinear(cr, 25, 0, 71, 0, {{0, Hex(0xc7cfe0)}, {0.35, pal::White}, {0.7, Hex(0xe8ecf5)}, {1, Hex(0xa3adc5)}});
    cairo_fill(cr);
    cairo_save(cr);
    BodyPath(cr);
    // The nose and stripe are plain full-width rectangles; the clip trims them to the hull's
    // curve. The restore lifts it for the parts that follow.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 96, 36);
    cairo_rectangle(cr, 0, 108, 96, 10);
    SetLinear(cr, 25, 0, 71, 0, {{0, Darker(kRed, 0.25)}, {0.35, Lighter(kRed, 0.25)}, {1, Darker(kRed, 0.35)}});
    cairo_fill(cr);
    cairo_restore(cr);

    // Runs 4 px past the hull's lower end at y 132, onto the nozzle, so it must be drawn after
    // both.
    cairo_rectangle(cr, 45, 96, 6, 40);
    SetColor(cr, Darker(kRed, 0.2));
    cairo_fill(cr);

    Circle(cr, 48, 66, 14);
    SetColor(cr, Hex(0x5a6584));
    cairo_fill(cr);
    Circle(cr, 48, 66, 10);
    SetRadial(cr, 44, 62, 1, 48, 66, 10, {{0, Hex(0xbff4ff)}, {1, Hex(0x2f8fe0)}});
    cairo_fill(cr);
    SetColor(cr, Alpha(pal::White, 0.8));
    Ellipse(cr, 45, 62, 3.5, 2.5);
    cairo_fill(cr);

    cairo_set_line_width(cr, 1.5);
    BodyPath(cr);
    SetColor(cr, Alpha(Hex(0x3a4260), 0.5));
    cairo_stroke(cr);
}

void DrawRocketButton(cairo_t* cr) {
    // The rocket itself is a separate icon drawn over the face.
    DrawButton(cr, 12, 8, 136, 146, 68, Hex(0xff6a3a), 10);
}

// The opaque ring covers the rim of the faint disc, so the 0.3 white shows only inside radius 58.
void DrawRocketFill(cairo_t* cr) {
    Circle(cr, 80, 76, 66);
    SetColor(cr, Alpha(pal::White, 0.3));
    cairo_fill(cr);
    Ring(cr, 80, 76, 68, 58);
    SetColor(cr, pal::White);
    cairo_fill(cr);
}

void DrawExplosion(cairo_t* cr) {
    SetRadial(cr, 64, 64, 0, 64, 64, 64,
              {{0, Alpha(pal::White, 0.9)}, {0.5, Alpha(pal::White, 0.35)}, {1, Alpha(pal::White, 0)}});
    cairo_paint(cr);
    cairo_new_path(cr);
    constexpr int spikes = 14;
    for (int i = 0; i < spikes * 2; ++i) {
        const double a = i * kPi / spikes;
        // Even points are spike tips and odd ones the valleys at 28. Tips alternate between 58 and
        // 48: i 0 is long, i 2 short, i 4 long. The pattern closes evenly only while spikes is
        // even.
        const double r = (i % 2 == 0) ? (i % 4 == 0 ? 58 : 48) : 28;
        cairo_line_to(cr, 64 + r * std::cos(a), 64 + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetRadial(cr, 64, 64, 0, 64, 64, 58,
              {{0, pal::White}, {0.5, Alpha(pal::White, 0.85)}, {1, Alpha(pal::White, 0.3)}});
    cairo_fill(cr);
    Circle(cr, 64, 64, 22);
    SetColor(cr, pal::White);
    cairo_fill(cr);
}

}  // namespace

// Sizes here must fit the fixed coordinates in the drawing functions, and the names are listed in
// RequiredSprites.
void AddRocket(PictureList& list) {
    list.push_back({"rocket", 96, 192, DrawRocket});
    list.push_back({"rocket_button", 160, 160, DrawRocketButton});
    list.push_back({"rocket_fill", 160, 160, DrawRocketFill});
    list.push_back({"explosion", 128, 128, DrawExplosion});
}
