/*
 * Paints the button from back to front, each layer covering part of the one before: shadow, dark
 * body, face, rim, gloss. All sizes derive from the outer rectangle, so bevel must stay well below
 * h.
 */
#include "Button.h"

#include "Paint.h"
#include "Shading.h"
#include "Shapes.h"

void DrawButton(cairo_t* cr, double x, double y, double w, double h, double r, Color face, double bevel) {
    Shadow(
        cr,
        [&](cairo_t* c) {
            RoundRect(c, x, y, w, h, r);
            cairo_fill(c);
        },
        0, 4, 6, Alpha(pal::Black, 0.35));

    RoundRect(cr, x, y, w, h, r);
    SetColor(cr, Darker(face, 0.32));
    cairo_fill(cr);

    const double faceH = h - bevel;
    RoundRect(cr, x, y, w, faceH, r);
    SetVertical(cr, y, y + faceH, Lighter(face, 0.2), Darker(face, 0.06));
    cairo_fill(cr);

    cairo_save(cr);
    RoundRect(cr, x, y, w, faceH, r);
    // Clipping keeps the rim on the face. Inset by half its 3 px width, it touches the face's edge
    // and fades out halfway down.
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    RoundRect(cr, x + 1.5, y + 1.5, w - 3, faceH - 3, r - 1.5);
    SetVertical(cr, y, y + faceH * 0.5, Alpha(pal::White, 0.5), Alpha(pal::White, 0));
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_save(cr);
    RoundRect(cr, x + 4, y + 4, w - 8, faceH - 8, r - 4);
    cairo_clip(cr);
    RoundRect(cr, x + 6, y + 5, w - 12, faceH * 0.46, r * 0.8);
    SetVertical(cr, y + 5, y + 5 + faceH * 0.46, Alpha(pal::White, 0.3), Alpha(pal::White, 0.06));
    cairo_fill(cr);
    cairo_restore(cr);
}
