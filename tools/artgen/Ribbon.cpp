/*
 * Paints a ribbon from back to front: a blurred shadow, the two tails, then the band with its
 * shading, gloss and stitching. The tails must come before the band, which hides their inner ends.
 * All measures derive from the Ribbon passed in.
 */
#include "Ribbon.h"

#include "Paint.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

void Tail(cairo_t* cr, const Ribbon& r, bool left) {
    // The tail runs this far in behind the band. With x 40 and tail 20, the left tail spans 20 to
    // 54 and its notch cuts in to 27.
    const double inner = r.tail * 0.7;
    const double top = r.y + r.drop;
    const double bottom = r.y + r.h + r.drop;
    const double outerX = left ? r.x - r.tail : r.x + r.w + r.tail;
    const double innerX = left ? r.x + inner : r.x + r.w - inner;
    const double notch = left ? outerX + r.tail * 0.35 : outerX - r.tail * 0.35;
    Polygon(cr, {{outerX, top}, {innerX, top}, {innerX, bottom}, {outerX, bottom}, {notch, (top + bottom) / 2}});
    SetVertical(cr, top, bottom, Darker(r.color, 0.18), Darker(r.color, 0.35));
    cairo_fill(cr);

    const double cornerX = left ? r.x : r.x + r.w;
    // The dark fold under the band's end starts 2 px up behind it, so no gap shows at the seam.
    Polygon(cr, {{cornerX, r.y + r.h - 2}, {innerX, r.y + r.h - 2}, {innerX, bottom}});
    SetColor(cr, Darker(r.color, 0.55));
    cairo_fill(cr);
}

}  // namespace

void DrawRibbon(cairo_t* cr, const Ribbon& r) {
    const double radius = r.h * 0.16;
    Shadow(
        cr,
        [&](cairo_t* c) {
            RoundRect(c, r.x - r.tail, r.y, r.w + 2 * r.tail, r.h + r.drop, radius);
            cairo_fill(c);
        },
        0, 6, 10, Alpha(pal::Black, 0.35));
    Tail(cr, r, true);
    Tail(cr, r, false);

    RoundRect(cr, r.x, r.y, r.w, r.h, radius);
    SetVertical(cr, r.y, r.y + r.h, Lighter(r.color, 0.25), Darker(r.color, 0.12));
    cairo_fill(cr);
    RoundRect(cr, r.x, r.y + r.h * 0.72, r.w, r.h * 0.28, radius);
    SetColor(cr, Alpha(Darker(r.color, 0.3), 0.35));
    cairo_fill(cr);
    // Gloss clips to the current path, so the band has to be traced again.
    RoundRect(cr, r.x, r.y, r.w, r.h, radius);
    Gloss(cr, r.x, r.y, r.w, r.h * 0.9, 0.3);

    const double dash[] = {7, 6};
    cairo_save(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Alpha(pal::White, 0.45));
    RoundRect(cr, r.x + 8, r.y + 8, r.w - 16, r.h - 16, radius * 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}
