/*
 * Turns strings into centred glyph outlines and paints display words in layers from back to front.
 * DrawLettering calls TextPath afresh for each pass, because a plain stroke or fill consumes the
 * path. Wider strokes go down first and later layers cover their inner part.
 */
#include "Text.h"

#include <algorithm>

#include "Paint.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

const char* Family(Font font) { return font == Font::Round ? "Quicksand" : "Comfortaa"; }

}  // namespace

void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth, Font font) {
    cairo_select_font_face(cr, Family(font), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Ink width scales with font size: 500 px at size 80 with maxWidth 400 gives size 64. The
    // second measurement is needed because bearings and height shrink too.
    if (e.width > maxWidth) {
        cairo_set_font_size(cr, size * maxWidth / e.width);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    // The bearings are the offset from the pen origin to the ink box, so removing them centres the
    // ink itself. With cx = 200, x_bearing = 2 and width = 100, the pen starts at 148 and the ink
    // spans 150 to 250.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}

TextSize MeasureText(cairo_t* cr, const std::string& text, double size, Font font) {
    // The saved state keeps the caller's font; TextPath, by contrast, leaves its font selected.
    cairo_save(cr);
    cairo_select_font_face(cr, Family(font), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return {e.width, e.height};
}

void DrawLettering(cairo_t* cr, const std::string& text, double cx, double cy, const Lettering& l) {
    const auto path = [&](cairo_t* c) { TextPath(c, text, cx, cy, l.size, l.maxWidth, l.font); };
    const double outer = l.outlineWidth + l.rimWidth;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    if (l.shadow > 0 && !l.white) {
        Shadow(
            cr,
            [&](cairo_t* c) {
                path(c);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_width(c, outer * 2);
                cairo_stroke_preserve(c);
                cairo_fill(c);
            },
            0, outer * 0.5 + 4, 6, Alpha(pal::Black, l.shadow));
    }

    path(cr);
    // A stroke straddles the glyph edge, hence the doubling. With outlineWidth 6 and rimWidth 2
    // this reaches 8 px out, and the rim then covers the inner 2.
    cairo_set_line_width(cr, outer * 2);
    SetColor(cr, l.white ? pal::White : l.outline);
    cairo_stroke(cr);
    if (l.white) {
        path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }

    if (l.rimWidth > 0) {
        path(cr);
        cairo_set_line_width(cr, l.rimWidth * 2);
        SetColor(cr, l.rim);
        cairo_stroke(cr);
    }

    path(cr);
    double x1, y1, x2, y2;
    // The gradient spans the real glyph bounds, and the preserving fill keeps the path for the
    // gloss. It is dropped by hand afterwards, since cairo_restore does not touch the path.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    SetVertical(cr, y1, y2, l.top, l.bottom);
    cairo_fill_preserve(cr);
    if (l.gloss > 0) Gloss(cr, x1, y1, x2 - x1, (y2 - y1), l.gloss);
    cairo_new_path(cr);
    cairo_restore(cr);
}
