// Bonus banners and the "NEW BEST" ribbon.

#include "Paint.h"
#include "Picture.h"
#include "Ribbon.h"
#include "Shading.h"
#include "Shapes.h"
#include "Sparkle.h"
#include "Text.h"

namespace {

// Laid out for the 768 by 220 banners: 100 + 568 / 2 = 384 is the middle of the picture, and 58 +
// 112 / 2 = 114 is the height the rays start from. Each banner copies it and replaces the gold.
constexpr Ribbon kBanner = {100, 58, 568, 112, 84, 24, pal::Gold};

Lettering BannerText(Color deep) {
    Lettering l;
    l.font = Font::Soft;
    l.size = 70;
    l.maxWidth = 520;
    l.top = pal::White;
    l.bottom = Hex(0xfff1c9);
    l.outline = deep;
    l.outlineWidth = 6;
    l.shadow = 0.3;
    l.gloss = 0.2;
    return l;
}

// Positions are fixed pixels for a picture 768 wide, so the narrower ribbon places its own
// sparkles.
void Twinkles(cairo_t* cr, Color c) {
    Sparkle(cr, 70, 40, 18, c);
    Sparkle(cr, 700, 34, 14, c);
    Sparkle(cr, 730, 150, 10, c);
    Sparkle(cr, 40, 168, 11, c);
    Sparkle(cr, 384, 22, 12, c);
}

void DrawLucky(cairo_t* cr) {
    // Rays go down first so that the ribbon and word cover their centre.
    Rays(cr, 384, 114, 384, 24, Alpha(pal::GoldLight, 0.4), 0.28);
    Ribbon r = kBanner;
    r.color = Hex(0xffb81f);
    DrawRibbon(cr, r);
    DrawLettering(cr, "LUCKY BONUS", 384, r.y + r.h / 2, BannerText(Hex(0x9a4a00)));
    Twinkles(cr, Hex(0xfff3b0));
}

void DrawAllClear(cairo_t* cr, bool doubled) {
    Rays(cr, 384, 114, 384, 24, Alpha(Hex(0xaef4ff), 0.35), 0.28);
    Ribbon r = kBanner;
    r.color = Hex(0x22c3f0);
    DrawRibbon(cr, r);
    Lettering l = BannerText(Hex(0x0b4d8f));
    l.bottom = Hex(0xd8f8ff);
    // Makes room for the badge, whose left edge is 650 - 50 = 600. A word up to 440 wide around
    // 360 ends by 580, while 520 around 384 could reach 644 and run under it.
    const double textX = doubled ? 360 : 384;
    l.maxWidth = doubled ? 440 : 520;
    DrawLettering(cr, "ALL CLEAR", textX, r.y + r.h / 2, l);
    Twinkles(cr, Hex(0xd8fbff));
    if (!doubled) return;

    const double bx = 650, by = 62, br = 50;
    Shadow(
        cr,
        [&](cairo_t* c) {
            Circle(c, bx, by, br);
            cairo_fill(c);
        },
        0, 5, 8, Alpha(pal::Black, 0.35));
    Circle(cr, bx, by, br);
    SetVertical(cr, by - br, by + br, Hex(0xff7cc4), Hex(0xe0207a));
    cairo_fill(cr);
    cairo_set_line_width(cr, 5);
    // A 5 px stroke centred on radius 47.5 covers 45 to 50, so the white ring ends exactly at the
    // disc's edge.
    Circle(cr, bx, by, br - 2.5);
    SetColor(cr, pal::White);
    cairo_stroke(cr);
    // Radius 45 is the ring's inner edge, which keeps the gloss on the pink face.
    Circle(cr, bx, by, br - 5);
    Gloss(cr, bx - br, by - br, 2 * br, 2 * br, 0.3);
    Lettering x2 = BannerText(Hex(0x8a0f47));
    x2.size = 54;
    x2.maxWidth = 80;
    x2.outlineWidth = 4;
    DrawLettering(cr, "x2", bx, by + 2, x2);
}

void DrawNewBest(cairo_t* cr) {
    // Centred for the 512 wide picture: 70 + 372 / 2 = 256, the x given to the word.
    const Ribbon r = {70, 24, 372, 74, 54, 16, Hex(0xff4766)};
    DrawRibbon(cr, r);
    Lettering l = BannerText(Hex(0x8e0f2a));
    l.size = 46;
    l.maxWidth = 330;
    l.outlineWidth = 4.5;
    DrawLettering(cr, "NEW BEST", 256, r.y + r.h / 2, l);
    Sparkle(cr, 40, 24, 12, Hex(0xffe6ec));
    Sparkle(cr, 478, 104, 10, Hex(0xffe6ec));
}

}  // namespace

void AddBanners(PictureList& list) {
    list.push_back({"banner_lucky", 768, 220, DrawLucky});
    list.push_back({"banner_allclear", 768, 220, [](cairo_t* cr) { DrawAllClear(cr, false); }});
    list.push_back({"banner_allclear_x2", 768, 220, [](cairo_t* cr) { DrawAllClear(cr, true); }});
    list.push_back({"ribbon_new", 512, 128, DrawNewBest});
}
