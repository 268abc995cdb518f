// The game's own icon, for the desktop entry, the package and the page: a rounded tile with a
// row of numbered blocks, a volley of balls rising from the launcher and its aim dots; for the
// page also at 192 and 48 px and as a maskable icon.

#include <string>
#include <utility>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Text.h"

namespace {

constexpr double kSide = 512.0;
constexpr double kInset = 24.0;
constexpr double kRound = 104.0;

void TilePath(cairo_t* cr) { RoundRect(cr, kInset, kInset, kSide - 2 * kInset, kSide - 2 * kInset, kRound); }

void Block(cairo_t* cr, double x, double y, Color color, const std::string& number) {
    constexpr double kBlock = 96.0;
    RoundRect(cr, x, y, kBlock, kBlock, 18);
    SetVertical(cr, y, y + kBlock, Lighter(color, 0.25), color);
    cairo_fill(cr);
    TextPath(cr, number, x + kBlock / 2, y + kBlock / 2 + 2, 46, kBlock - 16);
    SetColor(cr, pal::White);
    cairo_fill(cr);
}

void AppIcon(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            TilePath(c);
            cairo_fill(c);
        },
        0, 10, 14, Alpha(pal::Black, 0.45));
    TilePath(cr);
    SetVertical(cr, kInset, kSide - kInset, pal::NavyLight, pal::Ink);
    cairo_fill_preserve(cr);
    cairo_clip(cr);

    Block(cr, 60, 84, pal::Magenta, "12");
    Block(cr, 166, 84, pal::Orange, "7");
    Block(cr, 272, 84, pal::Teal, "25");
    Block(cr, 378, 84, pal::Purple, "9");
    Block(cr, 113, 190, pal::Blue, "4");
    Block(cr, 325, 190, pal::Green, "18");

    // The aim dots from the launcher up to the gap between the blocks.
    for (int i = 0; i < 6; ++i) {
        const double t = i / 6.0;
        Circle(cr, 256 + t * (236 - 256), 440 + t * (300 - 440), 6);
        SetColor(cr, Alpha(pal::White, 0.35 + 0.1 * i));
        cairo_fill(cr);
    }
    // The volley already in flight, and the launcher's ball.
    for (const auto& [x, y] : {std::pair{232.0, 292.0}, {244.0, 330.0}, {250.0, 366.0}}) {
        Glow(
            cr,
            [x, y](cairo_t* c) {
                Circle(c, x, y, 15);
                cairo_fill(c);
            },
            10, Alpha(pal::Cyan, 0.7));
        Circle(cr, x, y, 15);
        SetRadial(cr, x - 5, y - 5, 1, x, y, 15, {{0.0, pal::White}, {1.0, pal::Cyan}});
        cairo_fill(cr);
    }
    Circle(cr, 256, 446, 20);
    SetRadial(cr, 250, 440, 1, 256, 446, 20, {{0.0, pal::White}, {1.0, pal::GoldLight}});
    cairo_fill(cr);

    cairo_reset_clip(cr);
    TilePath(cr);
    Gloss(cr, kInset, kInset, kSide - 2 * kInset, (kSide - 2 * kInset) * 0.4, 0.25);
    TilePath(cr);
    cairo_set_line_width(cr, 8.0);
    SetColor(cr, Alpha(pal::White, 0.4));
    cairo_stroke(cr);
}

// The same picture at a smaller size (the page's manifest and tab).
void Scaled(cairo_t* cr, int side) {
    cairo_scale(cr, side / kSide, side / kSide);
    AppIcon(cr);
}

// For a phone that cuts icons to a shape of its own: night blue edge to edge, and the tile
// shrunk so that all of it lies inside the middle 80%, which every cut keeps.
void Maskable(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kSide, kSide);
    SetVertical(cr, 0, kSide, pal::NavyLight, pal::Ink);
    cairo_fill(cr);
    constexpr double kShrink = 0.86;
    cairo_translate(cr, kSide / 2, kSide / 2);
    cairo_scale(cr, kShrink, kShrink);
    cairo_translate(cr, -kSide / 2, -kSide / 2);
    AppIcon(cr);
}

}  // namespace

void AddAppIcon(PictureList& list) {
    list.push_back({"app_icon", 512, 512, AppIcon});
    for (const int side : {192, 48})
        list.push_back({"app_icon_" + std::to_string(side), side, side, [side](cairo_t* cr) { Scaled(cr, side); }});
    list.push_back({"app_icon_maskable", 512, 512, Maskable});
}
