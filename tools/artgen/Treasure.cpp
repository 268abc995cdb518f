/*
 * Paints coins and a gem from flat shapes and gradients laid back to front, so the order of the
 * fills decides what stays visible. Nearly every measure is a fraction of the size passed in,
 * which keeps the proportions at any scale. The drawing functions leave their last source and line
 * width set on the context.
 */
#include "Treasure.h"

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Shading.h"
#include "Shapes.h"

void DrawCoin(cairo_t* cr, double cx, double cy, double r) {
    const double edge = r * 0.1;
    // The dark disc sits a tenth of the radius lower and shows below the face as thickness, so the
    // coin reaches down to cy + 1.1 * r.
    Circle(cr, cx, cy + edge, r);
    SetColor(cr, Hex(0xb86a05));
    cairo_fill(cr);
    Circle(cr, cx, cy, r);
    SetRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r,
              {{0, Hex(0xfff4b0)}, {0.55, Hex(0xffcd3a)}, {1, Hex(0xf0a014)}});
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.09);
    // A dark ring slightly low and a light ring slightly high make the circle look raised. The
    // star below uses the same trick with a darker copy underneath.
    Circle(cr, cx, cy + r * 0.03, r * 0.74);
    SetColor(cr, Alpha(Hex(0xb96f06), 0.55));
    cairo_stroke(cr);
    Circle(cr, cx, cy - r * 0.03, r * 0.74);
    SetColor(cr, Alpha(Hex(0xfff6c8), 0.7));
    cairo_stroke(cr);
    Star(cr, cx, cy + r * 0.05, r * 0.42, r * 0.18, 5, 0);
    SetColor(cr, Hex(0xd98a0c));
    cairo_fill(cr);
    Star(cr, cx, cy, r * 0.42, r * 0.18, 5, 0);
    SetVertical(cr, cy - r * 0.4, cy + r * 0.4, Hex(0xfff8d2), Hex(0xffd650));
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.06);
    cairo_new_path(cr);
    // Angles run clockwise from the right because y points down, so 198 to 261 degrees puts this
    // glint at the upper left.
    cairo_arc(cr, cx, cy, r * 0.9, std::numbers::pi * 1.1, std::numbers::pi * 1.45);
    SetColor(cr, Alpha(pal::White, 0.8));
    cairo_stroke(cr);
}

void DrawFlatCoin(cairo_t* cr, double cx, double cy, double rx) {
    // For rx = 50 the face is 19 px in half-height and the edge 11 px thick, so the coin spans cy
    // - 19 to cy + 30.
    const double ry = rx * 0.38;
    const double edge = rx * 0.22;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx - rx, cy + edge);
    // The scale turns a unit arc into the lower half of an ellipse. Restoring keeps the path
    // already built but drops the scale before the remaining sides are added.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + edge);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, std::numbers::pi, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + rx, cy);
    cairo_close_path(cr);
    SetLinear(cr, cx - rx, 0, cx + rx, 0, {{0, Hex(0xc9780a)}, {0.4, Hex(0xf5b52a)}, {1, Hex(0xb0650a)}});
    cairo_fill(cr);
    Ellipse(cr, cx, cy, rx, ry);
    SetVertical(cr, cy - ry, cy + ry, Hex(0xfff0a0), Hex(0xffc02a));
    cairo_fill(cr);
    cairo_set_line_width(cr, rx * 0.07);
    Ellipse(cr, cx, cy, rx * 0.7, ry * 0.7);
    SetColor(cr, Alpha(Hex(0xc9800a), 0.6));
    cairo_stroke(cr);
}

void DrawGem(cairo_t* cr, double cx, double cy, double s) {
    // Maps gem units to px. At s = 50 the top lies 31 px above cy and the tip 46 px below.
    const auto p = [&](double x, double y) { return Point{cx + x * s, cy + y * s}; };
    const Point t1 = p(-0.5, -0.62), t2 = p(0.5, -0.62), g1 = p(-1, -0.16), g2 = p(1, -0.16);
    const Point c1 = p(-0.3, -0.16), c2 = p(0.3, -0.16), b = p(0, 0.92);
    const auto facet = [&](std::initializer_list<Point> pts, Color c) {
        Polygon(cr, pts);
        SetColor(cr, c);
        cairo_fill(cr);
    };
    // The whole-number argument is cut down and raised by one, so a small gem still gets at least
    // 1; s = 40 gives 5.
    Shadow(
        cr,
        [&](cairo_t* c) {
            Polygon(c, {t1, t2, g2, b, g1});
            cairo_fill(c);
        },
        0, s * 0.08, static_cast<int>(s * 0.12) + 1, Alpha(pal::Black, 0.35));
    // Neighbouring facets share corner points, so the six together tile the silhouette exactly;
    // move a corner through its named point, not in one facet.
    facet({t1, t2, c2, c1}, Hex(0xb8fff0));
    facet({t1, c1, g1}, Hex(0x6ff5d6));
    facet({t2, g2, c2}, Hex(0x2fd9b8));
    facet({g1, c1, b}, Hex(0x1fbf9c));
    facet({c1, c2, b}, Hex(0x4fe8d0));
    facet({c2, g2, b}, Hex(0x12967f));
    cairo_set_line_width(cr, s * 0.05);
    SetColor(cr, Alpha(pal::White, 0.55));
    Polygon(cr, {t1, t2, c2, c1});
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.07);
    SetColor(cr, Hex(0x0b5e57));
    Polygon(cr, {t1, t2, g2, b, g1});
    cairo_stroke(cr);
    SetColor(cr, Alpha(pal::White, 0.9));
    Polygon(cr, {p(-0.42, -0.56), p(-0.1, -0.56), p(-0.28, -0.3)});
    cairo_fill(cr);
}
