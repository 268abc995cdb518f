// White glyphs on clear ground; the game tints them.

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Picture.h"
#include "Shapes.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Default stroke width. Ink sets it and Rounded puts it back, so a glyph that wants another width
// sets it after those calls.
constexpr double kLine = 9;

// Sets up the state the glyphs share. Rounded, Arrowhead and Speaker set no colour or join style
// of their own, so Ink has to run before them; without the round joins Rounded would give sharp
// corners.
void Ink(cairo_t* cr) {
    SetColor(cr, pal::White);
    cairo_set_line_width(cr, kLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Fills the path with holes punched by its inner sub-paths.
void FillHoles(cairo_t* cr) {
    // Under even-odd a point inside two nested outlines counts as outside, whichever way each was
    // drawn. The winding rule comes back afterwards so that overlapping shapes in later fills
    // merge instead of cancelling.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A filled polygon with rounded corners (stroked with round joins, then filled).
void Rounded(cairo_t* cr, std::initializer_list<Point> points, double round) {
    Polygon(cr, points);
    cairo_set_line_width(cr, round);
    // The stroke straddles the outline, so the shape grows by round / 2 on each side: Play passes
    // 10 and gets 5 extra units and corners of radius 5. The path must be preserved, or there
    // would be nothing left to fill.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Goes back to kLine, not to the width the caller had, so a caller with its own width must set
    // it again.
    cairo_set_line_width(cr, kLine);
}

void Pause(cairo_t* cr) {
    Ink(cr);
    RoundRect(cr, 24, 18, 17, 60, 6);
    RoundRect(cr, 55, 18, 17, 60, 6);
    cairo_fill(cr);
}

void Play(cairo_t* cr) {
    Ink(cr);
    Rounded(cr, {{32, 20}, {74, 48}, {32, 76}}, 10);
}

void Home(cairo_t* cr) {
    Ink(cr);
    // The roof is filled on its own because it overlaps the wall; in one even-odd fill that
    // overlap would turn clear. The wall and door share the next fill, which leaves the door as a
    // hole.
    Rounded(cr, {{48, 14}, {84, 46}, {12, 46}}, 8);
    RoundRect(cr, 22, 40, 52, 42, 6);
    RoundRect(cr, 40, 56, 16, 26, 4);
    FillHoles(cr);
}

// At angle 0 the triangle points along +x with the middle of its base at (x, y). For size 12 the
// base is 24 long and the tip lies 13.2 ahead, before rounding adds its 2 units.
void Arrowhead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    Rounded(cr, {{0, -size}, {size * 1.1, 0}, {0, size}}, 4);
    cairo_restore(cr);
}

void Replay(cairo_t* cr) {
    Ink(cr);
    cairo_new_path(cr);
    // Angles grow clockwise because y points down. The arc runs from -63 to 261 degrees, a sweep
    // of 324, and leaves a 36 degree gap at the top for the arrowhead.
    cairo_arc(cr, 48, 50, 27, -kPi * 0.35, kPi * 1.45);
    cairo_stroke(cr);
    const double a = kPi * 1.45;
    // The head sits on the arc's end point, about (43.8, 23.3). Adding a quarter turn to the
    // radius angle gives the direction of travel there, so the head points into the gap.
    Arrowhead(cr, 48 + 27 * std::cos(a), 50 + 27 * std::sin(a), a + kPi / 2, 12);
}

void Return(cairo_t* cr) {
    Ink(cr);
    cairo_move_to(cr, 48, 12);
    cairo_line_to(cr, 48, 44);
    cairo_stroke(cr);
    Rounded(cr, {{33, 40}, {63, 40}, {48, 56}}, 6);
    Circle(cr, 48, 74, 11);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 18, 88);
    cairo_line_to(cr, 78, 88);
    cairo_stroke(cr);
}

void Settings(cairo_t* cr) {
    Ink(cr);
    cairo_new_path(cr);
    constexpr int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * kPi / (teeth * 4) - kPi / 2;
        // Corners come in pairs, two at radius 40 and then two at 30. With 32 corners 11.25
        // degrees apart, a tooth takes 45 degrees: flat top, slope, flat valley, slope.
        const double r = ((i / 2) % 2 == 0) ? 40 : 30;
        cairo_line_to(cr, 48 + r * std::cos(a), 48 + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_line_width(cr, 4);
    // Softens the tooth corners and keeps the outline, so the hub circle joins the same path and
    // FillHoles cuts it out.
    cairo_stroke_preserve(cr);
    Circle(cr, 48, 48, 13);
    FillHoles(cr);
}

// Expects Ink to have run, and leaves the width at kLine, which is why Sound sets 7 only after
// this call.
void Speaker(cairo_t* cr) { Rounded(cr, {{14, 38}, {28, 38}, {46, 20}, {46, 76}, {28, 58}, {14, 58}}, 6); }

void Sound(cairo_t* cr) {
    Ink(cr);
    Speaker(cr);
    cairo_set_line_width(cr, 7);
    // cairo_arc draws a line from the current point if there is one, so each arc starts on an
    // empty path.
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 16, -kPi / 4, kPi / 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 48, 30, -kPi / 3.2, kPi / 3.2);
    cairo_stroke(cr);
}

void Music(cairo_t* cr) {
    Ink(cr);
    Ellipse(cr, 28, 72, 12, 9.5);
    Ellipse(cr, 68, 64, 12, 9.5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 7);
    // The stems stand 9 units right of the note heads' centres, so the right edge of the 7 wide
    // stroke, at 40.5 and 80.5, lines up with the heads' edges at 40 and 80.
    cairo_move_to(cr, 37, 72);
    cairo_line_to(cr, 37, 24);
    cairo_move_to(cr, 77, 64);
    cairo_line_to(cr, 77, 16);
    cairo_stroke(cr);
    // The beam rises 8 units from left to right, as the heads do, and covers the tops of both
    // stems.
    Rounded(cr, {{37, 20}, {77, 12}, {77, 26}, {37, 34}}, 5);
}

void Vibrate(cairo_t* cr) {
    Ink(cr);
    RoundRect(cr, 31, 14, 34, 68, 8);
    RoundRect(cr, 37, 22, 22, 46, 3);
    FillHoles(cr);
    cairo_set_line_width(cr, 6);
    // side takes the values -1 and 1 and mirrors the zigzag about x = 48, starting at x = 21 and x
    // = 75. Both halves gather in one path for the single stroke below.
    for (int side = -1; side <= 1; side += 2) {
        const double x = 48 + side * 27;
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + side * 5, 38);
        cairo_line_to(cr, x - side * 1, 46);
        cairo_line_to(cr, x + side * 5, 54);
        cairo_line_to(cr, x, 62);
    }
    cairo_stroke(cr);
}

void Close(cairo_t* cr) {
    Ink(cr);
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 72, 72);
    cairo_move_to(cr, 72, 24);
    cairo_line_to(cr, 24, 72);
    cairo_stroke(cr);
}

void Back(cairo_t* cr) {
    Ink(cr);
    cairo_set_line_width(cr, 12);
    cairo_move_to(cr, 60, 18);
    cairo_line_to(cr, 32, 48);
    cairo_line_to(cr, 60, 78);
    cairo_stroke(cr);
}

void Shop(cairo_t* cr) {
    Ink(cr);
    Rounded(cr, {{20, 34}, {76, 34}, {80, 82}, {16, 82}}, 8);
    cairo_set_line_width(cr, 7);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 34, 14, kPi, 2 * kPi);
    cairo_stroke(cr);
    // CLEAR erases to transparency whatever the source colour is, so the holes show the
    // background. The operator stays set on the context, so OVER must return before anything else
    // is painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, 36, 46, 4);
    Circle(cr, 60, 46, 4);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Rank(cairo_t* cr) {
    Ink(cr);
    // Trophy cup with handles on a stand.
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 16);
    cairo_line_to(cr, 70, 16);
    cairo_curve_to(cr, 70, 46, 62, 58, 48, 58);
    cairo_curve_to(cr, 34, 58, 26, 46, 26, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    cairo_new_path(cr);
    cairo_arc(cr, 25, 31, 10, kPi * 0.5, kPi * 1.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Running the angle down from 90 to -90 degrees passes through 0, so this handle bulges right
    // and mirrors the left one, which passes through 180.
    cairo_arc_negative(cr, 71, 31, 10, kPi * 0.5, -kPi * 0.5);
    cairo_stroke(cr);
    // The stem starts at 56, inside the cup that ends at 58, and stops at 70 where the base
    // begins, so no gap shows.
    cairo_rectangle(cr, 43, 56, 10, 14);
    RoundRect(cr, 28, 70, 40, 12, 4);
    cairo_fill(cr);
}

void Profile(cairo_t* cr) {
    Ink(cr);
    Circle(cr, 48, 32, 17);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 84);
    cairo_curve_to(cr, 16, 62, 30, 54, 48, 54);
    cairo_curve_to(cr, 66, 54, 80, 62, 80, 84);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Video(cairo_t* cr) {
    Ink(cr);
    RoundRect(cr, 12, 22, 72, 52, 12);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 40, 34);
    cairo_line_to(cr, 62, 48);
    cairo_line_to(cr, 40, 62);
    cairo_close_path(cr);
    FillHoles(cr);
}

void Leaderboard(cairo_t* cr) {
    Ink(cr);
    // The three bars end on the same baseline, y = 82: 48 + 34, 28 + 54 and 58 + 24. A changed
    // height needs a matching change of y.
    RoundRect(cr, 14, 48, 22, 34, 4);
    RoundRect(cr, 37, 28, 22, 54, 4);
    RoundRect(cr, 60, 58, 22, 24, 4);
    cairo_fill(cr);
    Star(cr, 48, 14, 9, 4, 5, 0);
    cairo_fill(cr);
}

void Achievement(cairo_t* cr) {
    Ink(cr);
    Rounded(cr, {{30, 50}, {42, 54}, {34, 86}, {24, 78}, {14, 80}}, 4);
    Rounded(cr, {{66, 50}, {54, 54}, {62, 86}, {72, 78}, {82, 80}}, 4);
    // Disc and star form one path, so the even-odd fill leaves the star out of the disc.
    Circle(cr, 48, 40, 28);
    Star(cr, 48, 42, 15, 6.5, 5, 0);
    FillHoles(cr);
}

void StarIcon(cairo_t* cr) {
    Ink(cr);
    Star(cr, 48, 52, 38, 17, 5, 0);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void Lock(cairo_t* cr) {
    Ink(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 38, 17, kPi, 2 * kPi);
    cairo_line_to(cr, 65, 46);
    cairo_move_to(cr, 31, 38);
    cairo_line_to(cr, 31, 46);
    cairo_stroke(cr);
    RoundRect(cr, 18, 44, 60, 42, 8);
    cairo_fill(cr);
    // The circle and the slot overlap, and an even-odd fill would paint that overlap white again,
    // so the keyhole is erased from the finished body instead.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, 48, 60, 6.5);
    RoundRect(cr, 45, 60, 6, 15, 3);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Check(cairo_t* cr) {
    Ink(cr);
    cairo_set_line_width(cr, 13);
    cairo_move_to(cr, 18, 50);
    cairo_line_to(cr, 40, 72);
    cairo_line_to(cr, 80, 26);
    cairo_stroke(cr);
}

void Gift(cairo_t* cr) {
    Ink(cr);
    RoundRect(cr, 18, 46, 60, 38, 5);
    RoundRect(cr, 12, 32, 72, 16, 5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Erases a 3 unit slit between lid and box and a 12 unit channel down the middle. The 8 unit
    // ribbon painted next leaves 2 clear units on each side of itself.
    cairo_rectangle(cr, 12, 48, 72, 3);
    cairo_rectangle(cr, 42, 30, 12, 56);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, 44, 30, 8, 56);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 48, 30);
    cairo_curve_to(cr, 36, 8, 18, 22, 34, 30);
    cairo_move_to(cr, 48, 30);
    cairo_curve_to(cr, 60, 8, 78, 22, 62, 30);
    cairo_stroke(cr);
}

void Link(cairo_t* cr) {
    Ink(cr);
    cairo_set_line_width(cr, 8);
    cairo_save(cr);
    cairo_translate(cr, 48, 48);
    cairo_rotate(cr, -kPi / 4);
    RoundRect(cr, -34, -11, 38, 22, 11);
    RoundRect(cr, -4, -11, 38, 22, 11);
    // The outline already holds its rotated points and is not part of the saved state, so it
    // survives the restore. The width of 8 was set before the save and holds too.
    cairo_restore(cr);
    cairo_stroke(cr);
}

}  // namespace

void AddIcons(PictureList& list) {
    const struct {
        const char* name;
        void (*draw)(cairo_t*);
    } icons[] = {{"pause", Pause},
                 {"play", Play},
                 {"home", Home},
                 {"replay", Replay},
                 {"return", Return},
                 {"settings", Settings},
                 {"sound", Sound},
                 {"music", Music},
                 {"vibrate", Vibrate},
                 {"close", Close},
                 {"back", Back},
                 {"shop", Shop},
                 {"rank", Rank},
                 {"profile", Profile},
                 {"video", Video},
                 {"leaderboard", Leaderboard},
                 {"achievement", Achievement},
                 {"star", StarIcon},
                 {"lock", Lock},
                 {"check", Check},
                 {"gift", Gift},
                 {"link", Link}};
    // Glyph coordinates are written for this 96 by 96 canvas, so another size here would not scale
    // them.
    for (const auto& icon : icons) list.push_back({std::string("icon_") + icon.name, 96, 96, icon.draw});
}
