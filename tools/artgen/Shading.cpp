/*
 * Adds soft shadows, glows and shading to shapes, either by blurring a shape's coverage on a
 * separate layer or by filling the current path with a gradient.
 */
#include "Shading.h"

#include "Blur.h"
#include "Canvas.h"
#include "Paint.h"
#include "Shapes.h"

void Shadow(cairo_t* cr, const Draw& draw, double dx, double dy, int blur, Color color) {
    cairo_surface_t* target = cairo_get_target(cr);
    const Canvas layer(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The layer takes the caller's transform so the shape lands at the same pixels as on the
    // target.
    cairo_set_matrix(layer.Context(), &m);
    cairo_set_source_rgb(layer.Context(), 0, 0, 0);
    draw(layer.Context());
    Blur(layer.Surface(), blur);

    cairo_save(cr);
    // The layer is already in target pixels, so applying the transform again would misplace it.
    cairo_identity_matrix(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, layer.Surface(), dx, dy);
    cairo_restore(cr);
}

void Glow(cairo_t* cr, const Draw& draw, int blur, Color color) { Shadow(cr, draw, 0, 0, blur, color); }

void Gloss(cairo_t* cr, double x, double y, double w, double h, double strength) {
    cairo_save(cr);
    cairo_clip(cr);
    // The ellipse reaches down to 0.44 of h, just short of the gradient's end.
    Ellipse(cr, x + w / 2, y - h * 0.18, w * 0.78, h * 0.62);
    SetVertical(cr, y, y + h * 0.45, Alpha(pal::White, strength), Alpha(pal::White, strength * 0.15));
    cairo_fill(cr);
    cairo_restore(cr);
}

void BottomShade(cairo_t* cr, double y0, double y1, double strength) {
    cairo_save(cr);
    SetVertical(cr, y0, y1, Alpha(pal::Black, 0), Alpha(pal::Black, strength));
    cairo_fill(cr);
    cairo_restore(cr);
}
