// Pictures of the studio's other games, shown on the exit popup's buttons: app-icon tiles
// with a rounded frame, a gradient sky and a small scene of each game.

#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

constexpr double kSide = 128.0;
constexpr double kInset = 8.0;
constexpr double kRound = 26.0;

void TilePath(cairo_t* cr) { RoundRect(cr, kInset, kInset, kSide - 2 * kInset, kSide - 2 * kInset, kRound); }

// The tile with its shadow, filled with a vertical gradient and clipped for the scene drawn next.
void Tile(cairo_t* cr, Color top, Color bottom) {
    Shadow(
        cr,
        [](cairo_t* c) {
            TilePath(c);
            cairo_fill(c);
        },
        0, 4, 6, Alpha(pal::Black, 0.45));
    TilePath(cr);
    SetVertical(cr, kInset, kSide - kInset, top, bottom);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
}

// The tile's rim and a soft sheen over its top, after the scene.
void Finish(cairo_t* cr) {
    cairo_reset_clip(cr);
    TilePath(cr);
    Gloss(cr, kInset, kInset, kSide - 2 * kInset, (kSide - 2 * kInset) * 0.45, 0.35);
    TilePath(cr);
    cairo_set_line_width(cr, 3.0);
    SetColor(cr, Alpha(pal::White, 0.55));
    cairo_stroke(cr);
}

// "Comet Garden": a comet with its tail over a row of round flowers on a night sky.
void CometGarden(cairo_t* cr) {
    Tile(cr, Hex(0x2b2f7a), Hex(0x6a3fb5));
    for (const auto& [x, y, r] :
         {std::tuple{30.0, 30.0, 1.6}, {92.0, 24.0, 1.2}, {70.0, 44.0, 1.0}, {40.0, 58.0, 1.3}}) {
        Circle(cr, x, y, r);
        SetColor(cr, Alpha(pal::White, 0.85));
        cairo_fill(cr);
    }
    // The tail fades from the head up to the top left.
    cairo_move_to(cr, 26, 18);
    cairo_line_to(cr, 86, 58);
    cairo_line_to(cr, 78, 70);
    cairo_close_path(cr);
    SetLinear(cr, 26, 18, 84, 64, {{0.0, Alpha(pal::GoldLight, 0.0)}, {1.0, Alpha(pal::GoldLight, 0.9)}});
    cairo_fill(cr);
    Glow(
        cr,
        [](cairo_t* c) {
            Circle(c, 84, 64, 10);
            cairo_fill(c);
        },
        8, Alpha(pal::Yellow, 0.8));
    Circle(cr, 84, 64, 10);
    SetRadial(cr, 81, 61, 1, 84, 64, 10, {{0.0, pal::White}, {1.0, pal::Gold}});
    cairo_fill(cr);
    // The garden: a green hill with three flowers.
    Ellipse(cr, 64, 128, 78, 30);
    SetVertical(cr, 98, 128, pal::Green, Darker(pal::Green, 0.35));
    cairo_fill(cr);
    for (const auto& [x, c] : {std::pair{34.0, pal::Magenta}, {64.0, pal::Cyan}, {94.0, pal::Orange}}) {
        cairo_set_line_width(cr, 3.0);
        SetColor(cr, Darker(pal::Green, 0.25));
        cairo_move_to(cr, x, 104);
        cairo_line_to(cr, x, 90);
        cairo_stroke(cr);
        for (int petal = 0; petal < 5; ++petal) {
            const double a = petal * 2.0 * std::numbers::pi / 5.0;
            Circle(cr, x + 6.0 * std::cos(a), 86 + 6.0 * std::sin(a), 4.2);
            SetColor(cr, c);
            cairo_fill(cr);
        }
        Circle(cr, x, 86, 3.4);
        SetColor(cr, pal::GoldLight);
        cairo_fill(cr);
    }
    Finish(cr);
}

// "Jelly Ferry": a little boat carrying stacked jelly cubes over waves under a warm sky.
void JellyFerry(cairo_t* cr) {
    Tile(cr, Hex(0xffb35c), Hex(0xff6f7d));
    Circle(cr, 96, 36, 14);
    SetColor(cr, Alpha(pal::GoldLight, 0.95));
    cairo_fill(cr);
    // Jelly cubes on the deck.
    const struct {
        double x, y;
        Color color;
    } cubes[] = {{40, 58, pal::Teal}, {62, 58, pal::Magenta}, {51, 38, pal::Lime}};
    for (const auto& cube : cubes) {
        RoundRect(cr, cube.x - 10, cube.y - 10, 20, 20, 6);
        SetVertical(cr, cube.y - 10, cube.y + 10, Lighter(cube.color, 0.3), cube.color);
        cairo_fill(cr);
        Circle(cr, cube.x - 4, cube.y - 4, 2.5);
        SetColor(cr, Alpha(pal::White, 0.8));
        cairo_fill(cr);
    }
    // The hull.
    cairo_move_to(cr, 22, 70);
    cairo_line_to(cr, 92, 70);
    cairo_line_to(cr, 82, 88);
    cairo_line_to(cr, 32, 88);
    cairo_close_path(cr);
    SetVertical(cr, 70, 88, Hex(0x4a5fd6), Hex(0x2f3c9e));
    cairo_fill(cr);
    // Two bands of waves.
    for (const auto& [y, c] : {std::pair{90.0, Hex(0x38b6ff)}, {104.0, Hex(0x2a86e8)}}) {
        cairo_move_to(cr, 0, kSide);
        cairo_line_to(cr, 0, y);
        for (int i = 0; i < 6; ++i) {
            const double x0 = i * 24.0;
            cairo_curve_to(cr, x0 + 6, y - 7, x0 + 18, y - 7, x0 + 24, y);
        }
        cairo_line_to(cr, kSide, kSide);
        cairo_close_path(cr);
        SetColor(cr, c);
        cairo_fill(cr);
    }
    Finish(cr);
}

}  // namespace

void AddGames(PictureList& list) {
    list.push_back({"game_comet_garden", 128, 128, CometGarden});
    list.push_back({"game_jelly_ferry", 128, 128, JellyFerry});
}
