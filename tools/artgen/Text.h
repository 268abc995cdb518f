#pragma once

#include <cairo.h>

#include <string>

#include "Palette.h"

enum class Font { Round, Soft };

// Adds the outline of text to the path, centred on (cx, cy); size in px, shrunk to fit maxWidth.
void TextPath(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
              Font font = Font::Round);

// Width and height in px of the ink of text at size, in the given font.
struct TextSize {
    double width, height;
};
TextSize MeasureText(cairo_t* cr, const std::string& text, double size, Font font = Font::Round);

// How a display word is painted: gradient fill, a light rim, a dark outline and a drop shadow.
struct Lettering {
    Font font = Font::Soft;
    double size = 80;
    double maxWidth = 400;
    Color top = pal::White;
    Color bottom = pal::Mist;
    Color outline = pal::Ink;
    double outlineWidth = 6;
    Color rim = Alpha(pal::White, 0);
    double rimWidth = 0;
    double shadow = 0.45;  // alpha of the drop shadow, 0 for none
    double gloss = 0.35;
    bool white = false;  // paint the whole silhouette pure white (flash overlays)
};

// Paints a display word centred on (cx, cy).
void DrawLettering(cairo_t* cr, const std::string& text, double cx, double cy, const Lettering& l);
