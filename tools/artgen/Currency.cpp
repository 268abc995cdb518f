// Coins, gems and the shop's piles of them.

#include "Paint.h"
#include "Picture.h"
#include "Shapes.h"
#include "Sparkle.h"
#include "Treasure.h"

namespace {

// Builds upwards so that each coin overlaps the one below. With rx 30 the step is 7.2 px, and six
// coins put the top one 36 px above bottom.
void Stack(cairo_t* cr, double cx, double bottom, double rx, int count) {
    for (int i = 0; i < count; ++i) DrawFlatCoin(cr, cx, bottom - i * rx * 0.24, rx);
}

// Sizes 0 and 1 have their own layouts, and any other value gets the largest. Within a layout,
// later coins cover earlier ones, so the front ones come last.
void CoinPack(cairo_t* cr, int size) {
    if (size == 0) {
        DrawCoin(cr, 56, 96, 30);
        DrawCoin(cr, 104, 96, 30);
        DrawCoin(cr, 80, 68, 30);
        Sparkle(cr, 126, 44, 10, Hex(0xfff6c8));
        return;
    }
    if (size == 1) {
        Stack(cr, 108, 118, 30, 6);
        DrawCoin(cr, 58, 108, 32);
        DrawCoin(cr, 86, 124, 26);
        Sparkle(cr, 32, 56, 11, Hex(0xfff6c8));
        Sparkle(cr, 134, 40, 9, Hex(0xfff6c8));
        return;
    }
    Stack(cr, 50, 112, 28, 7);
    Stack(cr, 112, 116, 28, 9);
    // The short stack stands lower in the picture, in front of the two tall ones, and so must
    // follow them.
    Stack(cr, 82, 130, 28, 4);
    DrawCoin(cr, 42, 128, 24);
    DrawCoin(cr, 122, 130, 24);
    DrawCoin(cr, 80, 136, 18);
    Sparkle(cr, 26, 44, 12, Hex(0xfff6c8));
    Sparkle(cr, 140, 28, 10, Hex(0xfff6c8));
    Sparkle(cr, 86, 22, 8, Hex(0xfff6c8));
}

// The bigger gem packs: a glowing heap (3), a heap on a velvet cushion (4), a crowned mound (5).
void Heap(cairo_t* cr, double cx, double bottom, int rows, double s) {
    for (int row = 0; row < rows; ++row) {
        // Each row has one gem fewer than the row beneath. Subtracting half the row's span centres
        // it on cx: three gems get offsets -1, 0 and 1, times s * 1.7.
        const int across = rows - row;
        const double y = bottom - row * s * 1.15;
        for (int i = 0; i < across; ++i) DrawGem(cr, cx + (i - (across - 1) * 0.5) * s * 1.7, y, s);
    }
}

// Reached from GemPack for sizes of 3 and up; anything other than 3 or 4 gets the crowned mound.
void BigGemPack(cairo_t* cr, int size) {
    const Color twinkle = Hex(0xd8fff6);
    // The glow fades to zero alpha at radius 78, the same as the circle filled with it, so no edge
    // shows. It goes first, behind the gems.
    SetRadial(cr, 80, 88, 4, 80, 88, 78, {{0, Alpha(Hex(0x7ff5dc), 0.55)}, {1, Alpha(Hex(0x7ff5dc), 0)}});
    Circle(cr, 80, 88, 78);
    cairo_fill(cr);
    if (size == 3) {
        // Rows land at y 128, 105 and 82, and the larger gem at 54 continues the pile as its peak.
        Heap(cr, 80, 128, 3, 20);
        DrawGem(cr, 80, 54, 26);
        Sparkle(cr, 24, 40, 11, twinkle);
        Sparkle(cr, 138, 36, 10, twinkle);
        Sparkle(cr, 140, 120, 8, twinkle);
        return;
    }
    if (size == 4) {
        SetVertical(cr, 118, 150, Hex(0xc0306a), Hex(0x7a1340));
        RoundRect(cr, 16, 118, 128, 30, 14);
        cairo_fill(cr);
        // The lowest row sits at 112, just above the cushion's top at 118, and is drawn after it
        // so the gems rest in front.
        Heap(cr, 80, 112, 4, 16);
        DrawGem(cr, 80, 36, 22);
        Sparkle(cr, 20, 30, 12, twinkle);
        Sparkle(cr, 142, 50, 10, twinkle);
        Sparkle(cr, 30, 96, 8, twinkle);
        return;
    }
    Heap(cr, 80, 136, 4, 17);
    SetRadial(cr, 80, 36, 2, 80, 40, 22, {{0, Hex(0xfff6c8)}, {1, Hex(0xf5b625)}});
    Polygon(cr, {{56, 46}, {60, 22}, {70, 34}, {80, 16}, {90, 34}, {100, 22}, {104, 46}});
    cairo_fill(cr);
    // Follows the crown so that the gem lies in front wherever the two overlap.
    DrawGem(cr, 80, 58, 20);
    Sparkle(cr, 18, 26, 13, twinkle);
    Sparkle(cr, 144, 24, 11, twinkle);
    Sparkle(cr, 146, 110, 9, twinkle);
    Sparkle(cr, 14, 112, 8, twinkle);
}

// Entry point for all gem sizes: 3 and up are handed on, 0 and 1 return early, and 2 falls through
// to the ring of gems at the end.
void GemPack(cairo_t* cr, int size) {
    if (size >= 3) {
        BigGemPack(cr, size);
        return;
    }
    const Color twinkle = Hex(0xd8fff6);
    if (size == 0) {
        DrawGem(cr, 58, 90, 30);
        DrawGem(cr, 102, 98, 34);
        Sparkle(cr, 126, 50, 10, twinkle);
        return;
    }
    if (size == 1) {
        DrawGem(cr, 52, 70, 26);
        DrawGem(cr, 108, 70, 26);
        DrawGem(cr, 48, 112, 28);
        DrawGem(cr, 92, 110, 36);
        Sparkle(cr, 80, 30, 11, twinkle);
        Sparkle(cr, 138, 126, 9, twinkle);
        return;
    }
    DrawGem(cr, 40, 58, 22);
    DrawGem(cr, 80, 46, 24);
    DrawGem(cr, 122, 58, 22);
    DrawGem(cr, 34, 100, 26);
    DrawGem(cr, 126, 100, 26);
    DrawGem(cr, 58, 124, 26);
    // The largest gem comes last so that it stands in front of the six around it.
    DrawGem(cr, 88, 100, 38);
    Sparkle(cr, 20, 28, 11, twinkle);
    Sparkle(cr, 144, 30, 10, twinkle);
    Sparkle(cr, 120, 142, 8, twinkle);
}

}  // namespace

void AddCurrency(PictureList& list) {
    list.push_back({"coin", 96, 96, [](cairo_t* cr) { DrawCoin(cr, 48, 46, 40); }});
    list.push_back({"gem", 96, 96, [](cairo_t* cr) { DrawGem(cr, 48, 44, 42); }});
    // Coins and gems share sizes 0 to 2; only gems continue to 5 in the next loop.
    for (int i = 0; i < 3; ++i) {
        list.push_back({"coin_pack_" + std::to_string(i), 160, 160, [i](cairo_t* cr) { CoinPack(cr, i); }});
        list.push_back({"gem_pack_" + std::to_string(i), 160, 160, [i](cairo_t* cr) { GemPack(cr, i); }});
    }
    for (int i = 3; i < 6; ++i)
        list.push_back({"gem_pack_" + std::to_string(i), 160, 160, [i](cairo_t* cr) { GemPack(cr, i); }});
}
