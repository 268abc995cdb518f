// Numbered blocks: glossy bevelled rounded squares; the game prints the count on top.

#include "BlockColors.h"
#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

constexpr double kM = 5;
constexpr double kS = 128 - 2 * kM;
constexpr double kR = 22;
constexpr double kBevel = 8;

void DrawBlock(cairo_t* cr, Color c) {
    // Bevel: the full square in a deep tone, the face sits on top and leaves its lower edge showing.
    RoundRect(cr, kM, kM, kS, kS, kR);
    SetVertical(cr, kM, kM + kS, Darker(c, 0.25), Darker(c, 0.42));
    cairo_fill(cr);

    const double faceH = kS - kBevel;
    RoundRect(cr, kM, kM, kS, faceH, kR);
    SetVertical(cr, kM, kM + faceH, Lighter(c, 0.22), Mix(c, Darker(c, 0.1), 0.5));
    cairo_fill(cr);

    // Soft inner panel keeps the centre calm so the count reads clearly.
    RoundRect(cr, kM + 12, kM + 12, kS - 24, faceH - 24, kR - 8);
    SetVertical(cr, kM + 12, kM + faceH - 12, Alpha(Darker(c, 0.15), 0.0), Alpha(Darker(c, 0.15), 0.22));
    cairo_fill(cr);

    RoundRect(cr, kM, kM, kS, faceH, kR);
    Gloss(cr, kM, kM, kS, faceH * 0.75, 0.32);

    // Thin bright rim along the top edge of the face.
    cairo_save(cr);
    RoundRect(cr, kM, kM, kS, faceH, kR);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    RoundRect(cr, kM + 1.5, kM + 1.5, kS - 3, faceH - 3, kR - 1.5);
    SetVertical(cr, kM, kM + faceH * 0.6, Alpha(pal::White, 0.55), Alpha(pal::White, 0));
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_set_line_width(cr, 1.5);
    RoundRect(cr, kM + 0.75, kM + 0.75, kS - 1.5, kS - 1.5, kR);
    SetColor(cr, Alpha(Darker(c, 0.55), 0.55));
    cairo_stroke(cr);
}

void DrawBlockShadow(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            RoundRect(c, 14, 16, 100, 100, kR);
            cairo_fill(c);
        },
        0, 0, 12, Alpha(pal::Black, 0.55));
}

// The +ball pickup: a glowing ring around a bright core, in a cool (default) or warm glow.
struct PickupLook {
    Color glow, ringEnd, coreMid, coreEdge;
};

void DrawAddBall(cairo_t* cr, const PickupLook& look) {
    const auto ring = [](cairo_t* c) {
        Ring(c, 48, 48, 40, 32);
        cairo_fill(c);
    };
    Glow(cr, ring, 7, Alpha(look.glow, 0.9));
    Ring(cr, 48, 48, 40, 32);
    SetVertical(cr, 8, 88, pal::White, look.ringEnd);
    cairo_fill(cr);
    Glow(
        cr,
        [](cairo_t* c) {
            Circle(c, 48, 48, 17);
            cairo_fill(c);
        },
        5, Alpha(look.glow, 0.7));
    SetRadial(cr, 43, 42, 1, 48, 48, 17, {{0, pal::White}, {0.6, look.coreMid}, {1, look.coreEdge}});
    Circle(cr, 48, 48, 17);
    cairo_fill(cr);
    SetColor(cr, Alpha(pal::White, 0.9));
    Ellipse(cr, 42, 41, 6, 4);
    cairo_fill(cr);
}

}  // namespace

void AddBlocks(PictureList& list) {
    for (int i = 0; i < kBlockColors; ++i) {
        list.push_back({"block_" + TwoDigits(i), 128, 128, [i](cairo_t* cr) { DrawBlock(cr, BlockColor(i)); }});
        list.push_back(
            {"block_safe_" + TwoDigits(i), 128, 128, [i](cairo_t* cr) { DrawBlock(cr, SafeBlockColor(i)); }});
    }
    list.push_back({"block_shadow", 128, 128, DrawBlockShadow});
    list.push_back({"addball", 96, 96, [](cairo_t* cr) {
                        DrawAddBall(cr, {pal::Cyan, Hex(0x9aefff), Hex(0xeafcff), Hex(0x8fdcf5)});
                    }});
    // The colour-safe pickup glows warm yellow: far lighter than any safe block and of another hue.
    list.push_back({"addball_safe", 96, 96, [](cairo_t* cr) {
                        DrawAddBall(cr, {Hex(0xffc21a), Hex(0xffe27a), Hex(0xfff6d0), Hex(0xffd34d)});
                    }});
}
