// Achievement badges: a faceted hexagon in the colour of what the achievement counts, a star
// band, and the goal lettered across it.

#include <string>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"
#include "Text.h"

namespace {

constexpr double kSize = 128;
constexpr double kCentre = kSize / 2;

struct Badge {
    const char* name;
    const char* goal;  // lettered on the badge
    Color base;
    int stars;  // 1 to 3, the tier
};

// Paints back to front, so each step covers part of the one before: shadow, outer hexagon, inset
// face and its outline, stars, lettering, and last a gloss over the whole hexagon.
void DrawBadge(cairo_t* cr, const Badge& b) {
    const double r = 54;
    Shadow(
        cr,
        [r](cairo_t* c) {
            // The angle is pi/6 in radians. Every hexagon here must use the same one, or the
            // shadow, rim, face and gloss would no longer line up.
            Regular(c, kCentre, kCentre, r, 6, 0.5235987755982988);
            cairo_fill(c);
        },
        0, 4, 5, Alpha(pal::Black, 0.45));
    Regular(cr, kCentre, kCentre, r, 6, 0.5235987755982988);
    SetVertical(cr, kCentre - r, kCentre + r, Lighter(b.base, 0.25), Darker(b.base, 0.3));
    cairo_fill(cr);
    // Radius 45 inside 54 leaves the outer gradient showing as a rim around the face.
    Regular(cr, kCentre, kCentre, r - 9, 6, 0.5235987755982988);
    SetRadial(cr, kCentre - 12, kCentre - 18, 4, kCentre, kCentre, r - 9, {{0, Lighter(b.base, 0.55)}, {1, b.base}});
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    Regular(cr, kCentre, kCentre, r - 9, 6, 0.5235987755982988);
    SetColor(cr, Alpha(pal::White, 0.55));
    cairo_stroke(cr);

    // The tier's stars along the top edge.
    const double gap = 17;
    for (int i = 0; i < b.stars; ++i) {
        // Centres the row on the badge: three stars land at x = 47, 64 and 81, two at 55.5 and
        // 72.5. Dividing by 2.0 matters, since integer division would push a pair to 64 and 81.
        const double x = kCentre + (i - (b.stars - 1) / 2.0) * gap;
        Star(cr, x, kCentre - 27, 8, 3.6, 5, -1.5707963267948966);
        SetColor(cr, pal::GoldLight);
        // Keeps the star's path so that the stroke below outlines the same shape.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, pal::GoldDark);
        cairo_stroke(cr);
    }

    Lettering l;
    l.font = Font::Round;
    l.size = 38;
    l.maxWidth = 80;
    l.top = pal::White;
    l.bottom = Lighter(b.base, 0.7);
    l.outline = Darker(b.base, 0.55);
    l.outlineWidth = 4;
    l.shadow = 0.3;
    l.gloss = 0;
    DrawLettering(cr, b.goal, kCentre, kCentre + 10, l);
    Regular(cr, kCentre, kCentre, r, 6, 0.5235987755982988);
    Gloss(cr, kCentre - r, kCentre - r, 2 * r, 2 * r, 0.3);
}

}  // namespace

void AddBadges(PictureList& list) {
    static const Badge badges[] = {
        {"badge_first_game", "1st", pal::Green, 1},  {"badge_turn_50", "50", pal::Blue, 1},
        {"badge_turn_100", "100", pal::Blue, 2},     {"badge_turn_200", "200", pal::Blue, 3},
        {"badge_blocks_1000", "1K", pal::Orange, 1}, {"badge_blocks_10000", "10K", pal::Orange, 3},
        {"badge_combo_10", "x10", pal::Magenta, 2},  {"badge_all_clear", "ALL", pal::Teal, 2},
    };
    // The lambda captures its Badge by value, and the copied name and goal point to string
    // literals, so drawing later stays valid.
    for (const Badge& b : badges)
        list.push_back(
            {b.name, static_cast<int>(kSize), static_cast<int>(kSize), [b](cairo_t* cr) { DrawBadge(cr, b); }});
}
