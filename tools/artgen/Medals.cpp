// Podium medals with their rank number.

#include <string>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Text.h"

namespace {

struct Metal {
    Color light, base, dark, ribbon;
};

// Paints from back to front: straps, disc, inner face, number, gloss. The disc has to follow the
// straps because it hides their joined ends.
void DrawMedal(cairo_t* cr, int rank, const Metal& m) {
    const auto strap = [&](double x0, double x1, Color c) {
        // A strap is 18 wide at both ends. Both straps arrive at x1 = 48 and end at y = 52, behind
        // the disc that spans 30 to 90.
        Polygon(cr, {{x0, 2}, {x0 + 18, 2}, {x1 + 9, 52}, {x1 - 9, 52}});
        SetColor(cr, c);
        cairo_fill(cr);
    };
    strap(16, 48, Darker(m.ribbon, 0.2));
    strap(62, 48, m.ribbon);
    cairo_rectangle(cr, 26, 2, 4, 30);
    cairo_rectangle(cr, 66, 2, 4, 30);
    SetColor(cr, Alpha(pal::White, 0.35));
    cairo_fill(cr);

    Shadow(
        cr,
        [](cairo_t* c) {
            Circle(c, 48, 60, 30);
            cairo_fill(c);
        },
        0, 3, 4, Alpha(pal::Black, 0.4));
    Circle(cr, 48, 60, 30);
    SetVertical(cr, 30, 90, m.base, m.dark);
    cairo_fill(cr);
    Circle(cr, 48, 60, 23);
    SetRadial(cr, 40, 50, 2, 48, 60, 23, {{0, m.light}, {1, m.base}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    Circle(cr, 48, 60, 23);
    SetColor(cr, Alpha(m.dark, 0.8));
    cairo_stroke(cr);

    Lettering l;
    l.font = Font::Round;
    l.size = 34;
    l.maxWidth = 40;
    l.top = pal::White;
    l.bottom = Lighter(m.light, 0.5);
    l.outline = Darker(m.dark, 0.2);
    l.outlineWidth = 3;
    l.shadow = 0;
    l.gloss = 0;
    DrawLettering(cr, std::to_string(rank), 48, 61, l);
    // The path is built again at the full radius of 30, and the gloss box matches its bounds, 18
    // to 78 across and 30 to 90 down.
    Circle(cr, 48, 60, 30);
    Gloss(cr, 18, 30, 60, 60, 0.35);
}

}  // namespace

void AddMedals(PictureList& list) {
    // Static, because the drawing lambdas use the table without capturing it and may run after
    // this function has returned. Only i is captured, by value, and rank is i + 1.
    static const Metal metals[] = {
        {pal::GoldLight, pal::Gold, pal::GoldDark, Hex(0xff4a5a)},
        {Hex(0xffffff), pal::Silver, pal::SilverDark, Hex(0x3d8bff)},
        {Hex(0xffd2a8), pal::Bronze, pal::BronzeDark, Hex(0x3fc26e)},
    };
    for (int i = 0; i < 3; ++i)
        list.push_back(
            {"medal_" + std::to_string(i + 1), 96, 96, [i](cairo_t* cr) { DrawMedal(cr, i + 1, metals[i]); }});
}
