// Simplified country flags for the ranking list, drawn in a rounded frame.

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

// The frame leaves 3 px free on every side of the 96 by 64 picture (3 + 90 + 3 and 3 + 58 + 3),
// which gives the shadow some room.
constexpr double kX = 3, kY = 3, kW = 90, kH = 58;
constexpr double kPi = std::numbers::pi;

// Takes fractions of the frame, not pixels: 0, 0, 1, 1 covers the whole flag.
void Fill(cairo_t* cr, double x, double y, double w, double h, Color c) {
    cairo_rectangle(cr, kX + x * kW, kY + y * kH, w * kW, h * kH);
    SetColor(cr, c);
    cairo_fill(cr);
}

// Parts are relative weights, divided by their total: {1, 2, 1} gives bands of 0.25, 0.5 and 0.25.
// There must be at least as many colours as parts, because the colour iterator advances with each
// part unchecked.
void Stripes(cairo_t* cr, bool vertical, std::initializer_list<Color> colors, std::initializer_list<double> parts) {
    double total = 0;
    for (double p : parts) total += p;
    double at = 0;
    auto c = colors.begin();
    for (double p : parts) {
        if (vertical)
            Fill(cr, at / total, 0, p / total, 1, *c);
        else
            Fill(cr, 0, at / total, 1, p / total, *c);
        at += p;
        ++c;
    }
}

// The centre is a fraction of the frame but r is in pixels, so the dot stays round although the
// frame is not square.
void Dot(cairo_t* cr, double x, double y, double r, Color c) {
    Circle(cr, kX + x * kW, kY + y * kH, r);
    SetColor(cr, c);
    cairo_fill(cr);
}

// Places its centre like Dot, with r as the outer radius in pixels; the inner radius is fixed at
// 0.4 of it.
void StarAt(cairo_t* cr, double x, double y, double r, Color c, double angle = 0) {
    Star(cr, kX + x * kW, kY + y * kH, r, r * 0.4, 5, angle);
    SetColor(cr, c);
    cairo_fill(cr);
}

constexpr Color kRed = Hex(0xe8283c);
constexpr Color kBlue = Hex(0x1f3f9a);
constexpr Color kWhite = Hex(0xffffff);
constexpr Color kGreen = Hex(0x109a4c);
constexpr Color kYellow = Hex(0xffcc1a);

void Korea(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, kWhite);
    const double cx = kX + kW / 2, cy = kY + kH / 2, r = 14;
    // Cairo joins an arc to the current point with a line, so each half starts from an empty path.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
    // After the big upper arc, the path returns along two half-size arcs: one dips below the
    // middle on the right, the next rises above it on the left. The blue half follows the same
    // S-curve, so the two meet without a gap.
    cairo_arc(cr, cx + r / 2, cy, r / 2, 0, kPi);
    cairo_arc_negative(cr, cx - r / 2, cy, r / 2, 0, -kPi);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xcd2e3a));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kPi);
    cairo_arc(cr, cx - r / 2, cy, r / 2, kPi, 2 * kPi);
    cairo_arc_negative(cr, cx + r / 2, cy, r / 2, kPi, 0);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x0047a0));
    cairo_fill(cr);
    SetColor(cr, Hex(0x111111));
    cairo_set_line_width(cr, 2.6);
    // The canvas defaults to round caps, which would lengthen the short bars and blunt their
    // corners. DrawFlag's restore undoes the change.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const Point corners[] = {{0.18, 0.22}, {0.82, 0.22}, {0.18, 0.78}, {0.82, 0.78}};
    for (const Point& p : corners) {
        cairo_save(cr);
        cairo_translate(cr, kX + p.x * kW, kY + p.y * kH);
        // Diagonally opposite corners share an angle: top left and bottom right turn one way, the
        // other two the opposite way.
        cairo_rotate(cr, (p.x < 0.5) == (p.y < 0.5) ? -kPi / 3.3 : kPi / 3.3);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, -7, i * 4.2);
            cairo_line_to(cr, 7, i * 4.2);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Usa(cairo_t* cr) {
    // Even stripes are red, so both the first and the thirteenth are. The blue field is 7 / 13
    // high to end exactly on a stripe boundary.
    for (int i = 0; i < 13; ++i) Fill(cr, 0, i / 13.0, 1, 1 / 13.0, i % 2 == 0 ? Hex(0xb22234) : kWhite);
    Fill(cr, 0, 0, 0.42, 7 / 13.0, Hex(0x3c3b6e));
    // A reduced pattern of 20 stars; odd rows shift by 0.04, half the column spacing.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            StarAt(cr, 0.05 + col * 0.08 + (row % 2) * 0.04, 0.07 + row * 0.12, 2.4, kWhite);
}

void Japan(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, kWhite);
    Dot(cr, 0.5, 0.5, 17, Hex(0xbc002d));
}

void China(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, Hex(0xde2910));
    StarAt(cr, 0.17, 0.28, 10, Hex(0xffde00));
    StarAt(cr, 0.33, 0.12, 3.4, Hex(0xffde00), 0.4);
    StarAt(cr, 0.4, 0.24, 3.4, Hex(0xffde00), 0.9);
    StarAt(cr, 0.4, 0.42, 3.4, Hex(0xffde00), 0);
    StarAt(cr, 0.33, 0.54, 3.4, Hex(0xffde00), 0.4);
}

// Takes its size in pixels from the frame's top left corner, so it can fill the whole flag or just
// a quarter of it.
void Union(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, kX, kY, w, h);
    // The clip limits the blue paint, which would otherwise flood the flag, and trims the diagonal
    // strokes where they overrun the corners.
    cairo_clip(cr);
    SetColor(cr, Hex(0x012169));
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const auto cross = [&](double width, Color c, bool diagonal) {
        cairo_set_line_width(cr, width);
        SetColor(cr, c);
        if (diagonal) {
            cairo_move_to(cr, kX, kY);
            cairo_line_to(cr, kX + w, kY + h);
            cairo_move_to(cr, kX + w, kY);
            cairo_line_to(cr, kX, kY + h);
        } else {
            cairo_move_to(cr, kX + w / 2, kY);
            cairo_line_to(cr, kX + w / 2, kY + h);
            cairo_move_to(cr, kX, kY + h / 2);
            cairo_line_to(cr, kX + w, kY + h / 2);
        }
        cairo_stroke(cr);
    };
    // Order matters: each red cross goes over a wider white one, and the upright pair covers the
    // diagonals. At h = 58 the upright white is about 19 px wide and the red 11.6, leaving nearly
    // 4 px of white on each side.
    cross(h * 0.2, kWhite, true);
    cross(h * 0.07, Hex(0xc8102e), true);
    cross(h * 0.33, kWhite, false);
    cross(h * 0.2, Hex(0xc8102e), false);
    cairo_restore(cr);
}

void Britain(cairo_t* cr) { Union(cr, kW, kH); }

void Australia(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, Hex(0x012169));
    // Union restores the clip before returning, so the stars can be drawn outside its quarter.
    Union(cr, kW / 2, kH / 2);
    StarAt(cr, 0.25, 0.75, 7, kWhite);
    StarAt(cr, 0.75, 0.2, 4, kWhite);
    StarAt(cr, 0.64, 0.45, 4, kWhite);
    StarAt(cr, 0.86, 0.4, 4, kWhite);
    StarAt(cr, 0.75, 0.82, 4.5, kWhite);
}

void Germany(cairo_t* cr) { Stripes(cr, false, {Hex(0x1a1a1a), Hex(0xdd0000), Hex(0xffce00)}, {1, 1, 1}); }
void France(cairo_t* cr) { Stripes(cr, true, {Hex(0x0055a4), kWhite, Hex(0xef4135)}, {1, 1, 1}); }
void Italy(cairo_t* cr) { Stripes(cr, true, {Hex(0x009246), kWhite, Hex(0xce2b37)}, {1, 1, 1}); }
void Russia(cairo_t* cr) { Stripes(cr, false, {kWhite, Hex(0x0039a6), Hex(0xd52b1e)}, {1, 1, 1}); }

void Spain(cairo_t* cr) {
    Stripes(cr, false, {Hex(0xc60b1e), kYellow, Hex(0xc60b1e)}, {1, 2, 1});
    cairo_rectangle(cr, kX + 0.22 * kW, kY + 0.36 * kH, 10, 16);
    SetColor(cr, Hex(0xad1519));
    cairo_fill(cr);
}

void Brazil(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, Hex(0x009c3b));
    // The diamond's tips are inset by pixels, 6 at top and bottom and 8 at the sides, and do not
    // scale with the frame.
    Polygon(cr, {{kX + kW / 2, kY + 6}, {kX + kW - 8, kY + kH / 2}, {kX + kW / 2, kY + kH - 6}, {kX + 8, kY + kH / 2}});
    SetColor(cr, Hex(0xffdf00));
    cairo_fill(cr);
    Dot(cr, 0.5, 0.5, 13, Hex(0x002776));
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kWhite);
    cairo_new_path(cr);
    cairo_arc(cr, kX + kW / 2 - 4, kY + kH / 2 + 16, 19, -kPi * 0.78, -kPi * 0.28);
    cairo_stroke(cr);
}

void India(cairo_t* cr) {
    Stripes(cr, false, {Hex(0xff9933), kWhite, Hex(0x138808)}, {1, 1, 1});
    cairo_set_line_width(cr, 1.6);
    SetColor(cr, Hex(0x000080));
    Circle(cr, kX + kW / 2, kY + kH / 2, 7.5);
    cairo_stroke(cr);
    // Twelve spokes, 30 degrees apart, are gathered in one path. Cairo reads the line width when
    // stroking, so setting 0.9 after building them makes them thinner than the 1.6 rim.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, kX + kW / 2, kY + kH / 2);
        cairo_line_to(cr, kX + kW / 2 + 7 * std::cos(a), kY + kH / 2 + 7 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// Fills with whatever colour the caller has set. Points are relative to the centre in units of s,
// running from the tip down the right side and back up the mirrored left, so s = 16 gives a leaf
// 32 px high.
void MapleLeaf(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    const Point pts[] = {{0, -1},       {0.18, -0.62},  {0.42, -0.72}, {0.34, -0.2},   {0.62, -0.42},
                         {0.7, -0.22},  {0.96, -0.28},  {0.82, 0.04},  {0.92, 0.12},   {0.48, 0.46},
                         {0.54, 0.62},  {0.06, 0.56},   {0.06, 1},     {-0.06, 1},     {-0.06, 0.56},
                         {-0.54, 0.62}, {-0.48, 0.46},  {-0.92, 0.12}, {-0.82, 0.04},  {-0.96, -0.28},
                         {-0.7, -0.22}, {-0.62, -0.42}, {-0.34, -0.2}, {-0.42, -0.72}, {-0.18, -0.62}};
    // With no current point after new_path, the first line_to acts as a move_to.
    for (const Point& p : pts) cairo_line_to(cr, cx + p.x * s, cy + p.y * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Canada(cairo_t* cr) {
    Stripes(cr, true, {Hex(0xd80621), kWhite, Hex(0xd80621)}, {1, 2, 1});
    SetColor(cr, Hex(0xd80621));
    MapleLeaf(cr, kX + kW / 2, kY + kH / 2 - 1, 16);
}

void Mexico(cairo_t* cr) {
    Stripes(cr, true, {Hex(0x006847), kWhite, Hex(0xce1126)}, {1, 1, 1});
    Dot(cr, 0.5, 0.5, 8, Hex(0x8c5a2b));
    Dot(cr, 0.5, 0.56, 5, Hex(0x4a7a2a));
}

void Taiwan(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, Hex(0xfe0000));
    Fill(cr, 0, 0, 0.5, 0.5, Hex(0x000095));
    const double cx = kX + kW / 4, cy = kY + kH / 4;
    Star(cr, cx, cy, 12, 7, 12, 0);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // The blue disc separates the rays from the white centre: radius 6.5 under 5.2 leaves a ring
    // 1.3 px wide.
    Circle(cr, cx, cy, 6.5);
    SetColor(cr, Hex(0x000095));
    cairo_fill(cr);
    Circle(cr, cx, cy, 5.2);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// Used for the "default" entry rather than a country code.
void World(cairo_t* cr) {
    Fill(cr, 0, 0, 1, 1, Hex(0xeef2fa));
    const double cx = kX + kW / 2, cy = kY + kH / 2, r = 21;
    Circle(cr, cx, cy, r);
    // The light inner circle is shifted up and left of the globe's centre, which makes the disc
    // look like a lit ball.
    SetRadial(cr, cx - 6, cy - 7, 2, cx, cy, r, {{0, Hex(0x7fd0ff)}, {1, Hex(0x2b7de0)}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8);
    SetColor(cr, Alpha(kWhite, 0.85));
    Ellipse(cr, cx, cy, r * 0.45, r);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    cairo_stroke(cr);
    Ellipse(cr, cx, cy - r * 0.5, r * 0.86, r * 0.12);
    Ellipse(cr, cx, cy + r * 0.5, r * 0.86, r * 0.12);
    cairo_stroke(cr);
}

// Gives every flag the same shadow, rounded corners, shading and border, so a body can simply
// paint to the frame's edges.
void DrawFlag(cairo_t* cr, void (*body)(cairo_t*)) {
    // Must come before the clip, which would cut off the part of the shadow outside the frame.
    Shadow(
        cr,
        [](cairo_t* c) {
            RoundRect(c, kX, kY, kW, kH, 8);
            cairo_fill(c);
        },
        0, 1.5, 2, Alpha(pal::Black, 0.45));
    // The save also contains any line width, cap or colour a body sets, so bodies need not restore
    // them.
    cairo_save(cr);
    RoundRect(cr, kX, kY, kW, kH, 8);
    cairo_clip(cr);
    body(cr);
    // Paints over the finished flag within the clip, from a light tint at the top to a dark one at
    // the bottom.
    SetVertical(cr, kY, kY + kH, Alpha(pal::White, 0.22), Alpha(pal::Black, 0.12));
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.2);
    // Inset by half the 1.2 px line so the border's outer edge meets the frame.
    RoundRect(cr, kX + 0.6, kY + 0.6, kW - 1.2, kH - 1.2, 7.5);
    SetColor(cr, Alpha(pal::Black, 0.25));
    cairo_stroke(cr);
}

}  // namespace

void AddFlags(PictureList& list) {
    const struct {
        const char* code;
        void (*body)(cairo_t*);
    } flags[] = {{"kr", Korea},   {"us", Usa},       {"jp", Japan},  {"cn", China},  {"de", Germany},   {"fr", France},
                 {"gb", Britain}, {"es", Spain},     {"it", Italy},  {"br", Brazil}, {"ru", Russia},    {"in", India},
                 {"ca", Canada},  {"au", Australia}, {"mx", Mexico}, {"tw", Taiwan}, {"default", World}};
    for (const auto& f : flags) {
        // Copies the function pointer, so the stored lambda does not refer to the local table,
        // which is gone once AddFlags returns.
        const auto body = f.body;
        list.push_back({std::string("flag_") + f.code, 96, 64, [body](cairo_t* cr) { DrawFlag(cr, body); }});
    }
}
