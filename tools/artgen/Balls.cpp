// Ball skins: shaded spheres with a pattern per skin.

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Picture.h"
#include "Shapes.h"

namespace {

// Centre and radius in a 64 by 64 picture. The ball spans 4 to 60, and the 4 pixels left over hold
// the shadow, whose lower edge is at 32 + 1.5 + 28 + 2.5 = 64. A larger radius would cut it off.
constexpr double kC = 32;
constexpr double kR = 28;
constexpr double kPi = std::numbers::pi;

using Pattern = void (*)(cairo_t*);

// The three colours shade the body from the lit spot through the middle to the rim. The pattern is
// drawn on top of them, already clipped to the ball, so it may run past the edge.
struct Skin {
    const char* name;
    Color light;
    Color base;
    Color dark;
    Pattern pattern;
};

// DrawBall calls the pattern without a null check, so a plain skin needs this empty function.
void NoPattern(cairo_t*) {}

// Tongues stand on y = 66, below the picture, so the clip hides their flat bases. With y growing
// downwards the tip is at bottom - h: 66 - 50 = 16 for the tallest. They are painted back to
// front, orange first and the pale core last.
void Flames(cairo_t* cr) {
    const auto tongue = [&](double x, double bottom, double w, double h, Color top, Color low) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, bottom);
        cairo_curve_to(cr, x - w * 1.1, bottom - h * 0.55, x - w * 0.1, bottom - h * 0.6, x, bottom - h);
        cairo_curve_to(cr, x + w * 0.2, bottom - h * 0.55, x + w * 1.1, bottom - h * 0.5, x + w, bottom);
        cairo_close_path(cr);
        SetVertical(cr, bottom - h, bottom, top, low);
        cairo_fill(cr);
    };
    tongue(20, 66, 13, 38, Hex(0xffb02e), Hex(0xff6a1a));
    tongue(44, 66, 14, 44, Hex(0xffb02e), Hex(0xff6a1a));
    tongue(31, 66, 13, 50, Hex(0xffe066), Hex(0xffa21f));
    tongue(31, 66, 7, 28, Hex(0xfff6c2), Hex(0xffd34a));
}

void Crystal(cairo_t* cr) {
    SetColor(cr, Alpha(pal::White, 0.35));
    Polygon(cr, {{32, 3}, {46, 24}, {32, 34}, {18, 24}});
    cairo_fill(cr);
    SetColor(cr, Alpha(pal::White, 0.18));
    Polygon(cr, {{18, 24}, {32, 34}, {24, 60}, {5, 40}});
    cairo_fill(cr);
    SetColor(cr, Alpha(Hex(0x1c7fc4), 0.18));
    Polygon(cr, {{46, 24}, {60, 40}, {40, 60}, {32, 34}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    SetColor(cr, Alpha(pal::White, 0.55));
    // Outline and inner edges go into one stroke, so the half-clear white does not add up where
    // the lines meet.
    Polygon(cr, {{32, 3}, {46, 24}, {32, 34}, {18, 24}});
    cairo_move_to(cr, 32, 34);
    cairo_line_to(cr, 32, 62);
    cairo_move_to(cr, 46, 24);
    cairo_line_to(cr, 60, 40);
    cairo_move_to(cr, 18, 24);
    cairo_line_to(cr, 5, 40);
    cairo_stroke(cr);
}

void LeafVeins(cairo_t* cr) {
    cairo_save(cr);
    // From here the leaf is drawn lying along the x axis around the ball's centre; the turn by -45
    // degrees points it to the upper right. The gradient turns with it, since cairo fixes a source
    // to the coordinates in force when it is set.
    cairo_translate(cr, kC, kC);
    cairo_rotate(cr, -kPi / 4);
    cairo_new_path(cr);
    cairo_move_to(cr, -26, 0);
    cairo_curve_to(cr, -12, -22, 14, -22, 26, 0);
    cairo_curve_to(cr, 14, 22, -12, 22, -26, 0);
    cairo_close_path(cr);
    SetVertical(cr, -20, 20, Hex(0x9bf07a), Hex(0x3cb84a));
    cairo_fill(cr);
    SetColor(cr, Alpha(Hex(0x1f7a33), 0.75));
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, -24, 0);
    cairo_line_to(cr, 24, 0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 8.0;
        cairo_move_to(cr, x - 4, 0);
        // Side veins shorten towards both ends, where the leaf narrows: they rise 11 at the
        // middle, then 8.5, then 6.
        cairo_line_to(cr, x + 4, -11 + std::abs(i) * 2.5);
        cairo_move_to(cr, x - 4, 0);
        cairo_line_to(cr, x + 4, 11 - std::abs(i) * 2.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void GoldBand(cairo_t* cr) {
    cairo_set_line_width(cr, 2.5);
    // The same ring is drawn twice, dark 0.8 below and light 0.8 above, which makes the band look
    // raised and lit from the top.
    SetColor(cr, Alpha(Hex(0x8a5200), 0.45));
    Circle(cr, kC, kC + 0.8, 19);
    cairo_stroke(cr);
    SetColor(cr, Alpha(Hex(0xfff2b0), 0.7));
    Circle(cr, kC, kC - 0.8, 19);
    cairo_stroke(cr);
    SetColor(cr, Alpha(Hex(0xfff6c8), 0.8));
    Star(cr, kC, kC, 10, 4.2, 5, 0);
    cairo_fill(cr);
}

void Swirl(cairo_t* cr) {
    SetColor(cr, Hex(0xff4f9a));
    // Six arms start 60 degrees (about 1.05 rad) apart and are 0.5 rad wide, so the body shows in
    // gaps of nearly the same width. Each outline runs outwards along one edge and back along the
    // other. The radius reaches 30.8, past the rim at 28, so the clip gives the arms a clean end.
    for (int s = 0; s < 6; ++s) {
        const double a0 = s * kPi / 3;
        cairo_new_path(cr);
        for (int i = 0; i <= 24; ++i) {
            const double r = kR * 1.1 * i / 24.0;
            // The angle grows with the radius, which bends the arm: 30.8 * 0.05 = 1.54 rad, nearly
            // a quarter turn at the tip.
            const double a = a0 + r * 0.05;
            cairo_line_to(cr, kC + r * std::cos(a), kC + r * std::sin(a));
        }
        for (int i = 24; i >= 0; --i) {
            const double r = kR * 1.1 * i / 24.0;
            const double a = a0 + 0.5 + r * 0.05;
            cairo_line_to(cr, kC + r * std::cos(a), kC + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void Waves(cairo_t* cr) {
    // Each band fills everything from its wave down to the bottom, so they must be painted from
    // the highest to the lowest. The y term shifts the phase, so the crests do not line up.
    const auto band = [&](double y, double amp, Color c) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 64);
        for (int x = 0; x <= 64; x += 2) cairo_line_to(cr, x, y + amp * std::sin(x * 0.2 + y * 0.3));
        cairo_line_to(cr, 64, 64);
        cairo_close_path(cr);
        SetColor(cr, c);
        cairo_fill(cr);
    };
    band(28, 3.5, Hex(0x2f8df0));
    band(38, 3.0, Hex(0x27b7f2));
    band(48, 2.5, Hex(0x63e0ff));
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, Alpha(pal::White, 0.7));
    cairo_new_path(cr);
    // Repeats the curve of the last band (y 48, height 2.5) to lay a foam line on its edge; change
    // the two together.
    for (int x = 0; x <= 64; x += 2) cairo_line_to(cr, x, 48 + 2.5 * std::sin(x * 0.2 + 48 * 0.3));
    cairo_stroke(cr);
}

void NightSky(cairo_t* cr) {
    SetColor(cr, Hex(0xffe27a));
    Circle(cr, 38, 24, 12);
    // Keeps cairo from joining the circle before and the arc after with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 43, 20, 10, 2 * kPi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, Alpha(pal::White, 0.9));
    const Point dots[] = {{16, 20}, {22, 44}, {44, 46}, {12, 34}, {30, 54}, {52, 36}, {26, 12}};
    for (const Point& p : dots) {
        Star(cr, p.x, p.y, 2.6, 0.9, 4, 0);
        cairo_fill(cr);
    }
}

void SunRays(cairo_t* cr) {
    SetColor(cr, Alpha(Hex(0xfff3a0), 0.55));
    // Steps by two through twelve 30 degree sectors, which leaves six rays with equal gaps. They
    // reach radius 32, so the clip trims them at the rim.
    for (int i = 0; i < 12; i += 2) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, kC, kC);
        cairo_arc(cr, kC, kC, kR + 4, a, a + kPi / 6);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    SetRadial(cr, kC, kC, 0, kC, kC, 15, {{0, Hex(0xfffbe0)}, {0.7, Hex(0xffe45c)}, {1, Hex(0xffc62e)}});
    Circle(cr, kC, kC, 14);
    cairo_fill(cr);
}

void Petals(cairo_t* cr) {
    // The outer ring goes first so that the inner ones overlap it. The radii are 28, 21, 14 and 7,
    // and each ring is turned 0.6 rad from the next so the petals do not line up.
    for (int ring = 3; ring >= 0; --ring) {
        const double r = 7 + ring * 7.0;
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * kPi / n + ring * 0.6;
            SetColor(cr, Mix(Hex(0xff7aa0), Hex(0xc8154a), ring / 3.0));
            Ellipse(cr, kC + std::cos(a) * r * 0.45, kC + std::sin(a) * r * 0.45, r * 0.62, r * 0.62);
            cairo_fill(cr);
        }
    }
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, Alpha(Hex(0x8e0a33), 0.55));
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, kC, kC, 4 + i * 6.5, i * 1.3, i * 1.3 + kPi * 1.3);
        cairo_stroke(cr);
    }
}

void Dots(cairo_t* cr) {
    SetColor(cr, Alpha(pal::White, 0.85));
    for (int row = -1; row <= 4; ++row) {
        for (int col = -1; col <= 4; ++col) {
            // Odd rows move by half the spacing of 16. The test is != 0 because -1 % 2 is -1 in
            // C++, so comparing with 1 would miss the first row.
            const double x = col * 16 + (row % 2 != 0 ? 8 : 0);
            const double y = row * 14 + 4;
            Circle(cr, x, y, 4.2);
        }
    }
    cairo_fill(cr);
}

void BigStar(cairo_t* cr) {
    SetRadial(cr, kC, kC - 2, 0, kC, kC, 20, {{0, Hex(0xfff8c4)}, {1, Hex(0xffc93a)}});
    Star(cr, kC, kC + 1.5, 19, 8.5, 5, 0);
    // Keeps the path so that the stroke below outlines the same star.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Alpha(Hex(0xb56a00), 0.5));
    cairo_stroke(cr);
    SetColor(cr, pal::White);
    Star(cr, 14, 18, 4, 1.2, 4, 0);
    Star(cr, 50, 46, 3, 1, 4, 0);
    cairo_fill(cr);
}

// Builds the ball from the bottom up: shadow, body, pattern, shading, highlight, rim line. The
// pattern lies between body and shading, so its flat colours take on the ball's roundness too.
void DrawBall(cairo_t* cr, const Skin& s) {
    // A faint contact shadow keeps the ball readable on any background.
    SetRadial(cr, kC, kC + 1.5, kR - 1, kC, kC + 1.5, kR + 2.5,
              {{0, Alpha(pal::Black, 0.35)}, {1, Alpha(pal::Black, 0)}});
    Circle(cr, kC, kC + 1.5, kR + 2.5);
    cairo_fill(cr);

    cairo_save(cr);
    Circle(cr, kC, kC, kR);
    cairo_clip(cr);
    SetRadial(cr, kC - 9, kC - 11, 2, kC, kC, kR, {{0, s.light}, {0.55, s.base}, {1, s.dark}});
    cairo_paint(cr);
    s.pattern(cr);
    // Volume: darker rim towards the lower right, light bounce at the bottom edge.
    SetRadial(cr, kC - 7, kC - 9, 4, kC, kC, kR,
              {{0, Alpha(pal::Black, 0)}, {0.7, Alpha(pal::Black, 0.05)}, {1, Alpha(pal::Black, 0.38)}});
    cairo_paint(cr);
    SetRadial(cr, kC + 6, kC + 30, 2, kC + 6, kC + 30, 18, {{0, Alpha(pal::White, 0.18)}, {1, Alpha(pal::White, 0)}});
    cairo_paint(cr);
    // Drops the clip before the rim line is drawn. That line is centred on the ball's edge, and
    // the clip would cut off its outer half.
    cairo_restore(cr);

    // Specular highlight.
    cairo_save(cr);
    cairo_translate(cr, kC - 10, kC - 13);
    cairo_rotate(cr, -0.6);
    SetRadial(cr, 0, 0, 0, 0, 0, 11,
              {{0, Alpha(pal::White, 0.95)}, {0.5, Alpha(pal::White, 0.45)}, {1, Alpha(pal::White, 0)}});
    Ellipse(cr, 0, 0, 11, 7);
    cairo_fill(cr);
    cairo_restore(cr);

    cairo_set_line_width(cr, 1.2);
    SetColor(cr, Alpha(Darker(s.dark, 0.4), 0.6));
    Circle(cr, kC, kC, kR);
    cairo_stroke(cr);
}

// One row per skin: name, light, base and dark colour, pattern. The name becomes part of the
// picture's name, and the row order is the order in the list.
const Skin kSkins[] = {
    {"Basic", Hex(0xffffff), Hex(0xeef1fa), Hex(0xa9b3cc), NoPattern},
    {"Fire", Hex(0xffd15a), Hex(0xff6a1f), Hex(0xc4230f), Flames},
    {"Ice", Hex(0xf2fdff), Hex(0x9fe6fb), Hex(0x3c9fd6), Crystal},
    {"Leaf", Hex(0xb9f2a0), Hex(0x4fc25a), Hex(0x1d7a3a), LeafVeins},
    {"Gold", Hex(0xfff1a8), Hex(0xf5b625), Hex(0xa76300), GoldBand},
    {"Candy", Hex(0xffffff), Hex(0xffe3ef), Hex(0xf2a9c8), Swirl},
    {"Ocean", Hex(0x7fd0ff), Hex(0x1f6fe0), Hex(0x0b3685), Waves},
    {"Night", Hex(0x5a5fc0), Hex(0x2a2d78), Hex(0x0f1238), NightSky},
    {"Sun", Hex(0xfff09a), Hex(0xffb422), Hex(0xf06a10), SunRays},
    {"Rose", Hex(0xff9ab8), Hex(0xf0386a), Hex(0x9c0f3c), Petals},
    {"Mint", Hex(0xc9fff0), Hex(0x58e0b4), Hex(0x1a9e7c), Dots},
    {"Star", Hex(0xb69bff), Hex(0x6d45f0), Hex(0x2f1a8f), BigStar},
};

}  // namespace

// Appends one 64 by 64 picture per skin, for example skin_Basic. The drawing function holds a
// reference to its row and may run after this returns, which works because kSkins lives as long as
// the program; a local table would leave it dangling.
void AddBalls(PictureList& list) {
    for (const Skin& s : kSkins)
        list.push_back({std::string("skin_") + s.name, 64, 64, [&s](cairo_t* cr) { DrawBall(cr, s); }});
}
