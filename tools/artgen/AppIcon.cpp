// The app's own icon, for a phone's home screen and the browser tab: a few numbered-block
// colours at the top, the launcher's ball at the bottom and its dotted aim between them, on
// the game's night blue. Drawn edge to edge so a phone may cut it to its own shape: the
// picture keeps inside the middle 80% (the safe zone of a maskable icon).

#include <cmath>
#include <string>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

// Drawn on a 512-unit square, scaled to the size asked for.
constexpr double kUnits = 512.0;

void DrawAppIcon(cairo_t* cr, int side) {
    cairo_scale(cr, side / kUnits, side / kUnits);
    cairo_rectangle(cr, 0, 0, kUnits, kUnits);
    SetVertical(cr, 0, kUnits, pal::NavyLight, pal::Ink);
    cairo_fill(cr);

    // Two rows of blocks, the upper one the hotter colours.
    const Color rows[2][3] = {{pal::Magenta, pal::Orange, pal::Yellow}, {pal::Teal, pal::Green, pal::Purple}};
    constexpr double kBlock = 92.0;
    constexpr double kGap = 14.0;
    const double left = (kUnits - 3 * kBlock - 2 * kGap) / 2.0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (r == 1 && c == 1) continue;  // the gap the aim flies through
            const double x = left + c * (kBlock + kGap);
            const double y = 88.0 + r * (kBlock + kGap);
            const Color color = rows[r][c];
            Shadow(
                cr, [x, y](cairo_t* cc) { RoundRect(cc, x, y, kBlock, kBlock, 18); cairo_fill(cc); }, 0, 6, 8,
                Alpha(pal::Black, 0.45));
            RoundRect(cr, x, y, kBlock, kBlock, 18);
            SetVertical(cr, y, y + kBlock, Lighter(color, 0.25), color);
            cairo_fill(cr);
            Gloss(cr, x, y, kBlock, kBlock * 0.45, 0.3);
        }
    }

    // The aim: dots from the ball up into the gap, growing fainter.
    const double ballX = kUnits / 2.0;
    const double ballY = 410.0;
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 7.0;
        Circle(cr, ballX, ballY - t * 230.0, 11.0 - i);
        SetColor(cr, Alpha(pal::White, 0.9 - 0.1 * i));
        cairo_fill(cr);
    }
    Glow(cr, [ballX, ballY](cairo_t* cc) { Circle(cc, ballX, ballY, 34); cairo_fill(cc); }, 14, Alpha(pal::Cyan, 0.8));
    Circle(cr, ballX, ballY, 34);
    SetRadial(cr, ballX - 10, ballY - 12, 3, ballX, ballY, 34, {{0.0, pal::White}, {1.0, pal::Cyan}});
    cairo_fill(cr);
}

}  // namespace

void AddAppIcons(PictureList& list) {
    // The home-screen sizes of a web app's manifest, and the browser tab's.
    for (const int side : {512, 192, 48})
        list.push_back({"app_icon_" + std::to_string(side), side, side, [side](cairo_t* cr) { DrawAppIcon(cr, side); }});
}
