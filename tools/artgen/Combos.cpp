// Combo words, from a calm "Good" up to a blazing "Unbelievable", plus white flash overlays.

#include <cmath>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Sparkle.h"
#include "Text.h"

namespace {

constexpr int kW = 512;
constexpr int kH = 160;

struct ComboLook {
    const char* word;
    Color top;
    Color bottom;
};

// The position in this table is the excitement level: DrawCombo divides it by 9 and AddCombos
// loops over exactly ten entries, so both must change if a word is added or removed.
const ComboLook kLooks[] = {
    {"Good", Hex(0xd9fff6), Hex(0x22c9ab)},       {"Nice", Hex(0xeaffd2), Hex(0x45cf45)},
    {"Great", Hex(0xfff8c4), Hex(0xffbf1f)},      {"Cool", Hex(0xdcf7ff), Hex(0x2b9dff)},
    {"Super", Hex(0xffeac0), Hex(0xff8618)},      {"Awesome", Hex(0xffd8cc), Hex(0xff4436)},
    {"Amazing", Hex(0xffd9f0), Hex(0xf0359a)},    {"Fantastic", Hex(0xecdcff), Hex(0x9448ff)},
    {"Incredible", Hex(0xfffbd6), Hex(0xffa800)}, {"Unbelievable", Hex(0xfff7b0), Hex(0xff3b3b)},
};

// Sparkle spots around the word, used in order as excitement grows.
constexpr Point kSparkles[] = {{468, 40}, {48, 118}, {90, 30}, {430, 128}, {24, 58}, {494, 96}, {250, 14}, {300, 148}};

// Draws one word, or with white its flash silhouette. Both variants share the same tilt, size and
// outline widths, so the overlay lines up with the coloured word; only rays, glow and halo are
// left out of it.
void DrawCombo(cairo_t* cr, int index, bool white) {
    const ComboLook& look = kLooks[index];
    // Runs from 0 for the first word to 1 for the tenth.
    const double heat = index / 9.0;
    const double cx = kW / 2.0;
    const double cy = kH / 2.0 + 4;

    if (!white && index >= 6)
        Rays(cr, cx, cy, 256, 22, Alpha(Lighter(look.bottom, 0.45), 0.3 + 0.1 * (index - 6)), 0.3);

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.035 - 0.05 * heat);
    // Shears around the word's centre: at heat 1 a point 50 px above it moves 6 px right. Cairo
    // applies the latest transform first, so the word is sheared, then rotated.
    const cairo_matrix_t lean = {1, 0, -0.12 * heat, 1, 0, 0};
    cairo_transform(cr, &lean);
    cairo_translate(cr, -cx, -cy);

    Lettering l;
    l.font = Font::Soft;
    l.size = 92 + 10 * heat;
    l.maxWidth = 410 + 20 * heat;
    l.top = Mix(look.top, look.bottom, 0.3);
    l.bottom = look.bottom;
    l.outline = Darker(look.bottom, 0.62);
    l.outlineWidth = 5 + 2 * heat;
    l.rim = pal::White;
    l.rimWidth = 2.5 + heat;
    l.gloss = 0.28;
    l.white = white;
    if (!white && index >= 4) {
        Glow(
            cr,
            [&](cairo_t* c) {
                TextPath(c, look.word, cx, cy, l.size, l.maxWidth, l.font);
                // A stroke is centred on the path, so the width is doubled to reach that far
                // outwards. For the last word, (7 + 3.5) * 2 + 6 = 27, or 13.5 px per side, 3 px
                // beyond the rim.
                cairo_set_line_width(c, (l.outlineWidth + l.rimWidth) * 2 + 6);
                cairo_stroke_preserve(c);
                cairo_fill(c);
            },
            10, Alpha(look.bottom, 0.25 + 0.1 * (index - 4)));
    }
    if (!white) {
        // A dark halo under the rim, so the word reads on any block colour and on the night field.
        const auto body = [&](cairo_t* c) {
            TextPath(c, look.word, cx, cy, l.size, l.maxWidth, l.font);
            cairo_set_line_width(c, (l.outlineWidth + l.rimWidth) * 2 + 8);
            cairo_stroke_preserve(c);
            cairo_fill(c);
        };
        Shadow(cr, body, 0, 5, 7, Alpha(Hex(0x070a18), 0.85));
    }
    DrawLettering(cr, look.word, cx, cy, l);
    cairo_restore(cr);

    // The third word gets one sparkle and the tenth gets 8, which uses up kSparkles. They are
    // drawn after the restore, so they stay upright at fixed picture positions.
    const int sparkles = index < 2 ? 0 : index - 1;
    for (int i = 0; i < sparkles && i < 8; ++i) {
        const double r = 9 + 5 * heat + (i % 3) * 2;
        Sparkle(cr, kSparkles[i].x, kSparkles[i].y, r, white ? pal::White : Lighter(look.top, 0.5));
    }
}

}  // namespace

void AddCombos(PictureList& list) {
    // Names count from 1 while the table counts from 0, so combo_01 is "Good". The lambdas capture
    // i by value because they run long after this loop has ended.
    for (int i = 0; i < 10; ++i) {
        list.push_back({"combo_" + TwoDigits(i + 1), kW, kH, [i](cairo_t* cr) { DrawCombo(cr, i, false); }});
        list.push_back({"combo_overlay_" + TwoDigits(i + 1), kW, kH, [i](cairo_t* cr) { DrawCombo(cr, i, true); }});
    }
}
