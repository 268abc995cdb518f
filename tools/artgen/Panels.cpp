// Panels, pop-up cards, buttons, bars, knobs and switches. Corners fit inside the 9-slice borders.

#include <cmath>
#include <numbers>

#include "Button.h"
#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

void DrawPanel(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            RoundRect(c, 8, 8, 240, 238, 34);
            cairo_fill(c);
        },
        0, 4, 6, Alpha(pal::Black, 0.3));
    // The grey shape is 6 units taller than the white face drawn over it, so a strip from y = 240
    // to 246 stays visible as the panel's lower edge.
    RoundRect(cr, 8, 8, 240, 238, 34);
    SetColor(cr, Hex(0xc9d1e6));
    cairo_fill(cr);
    RoundRect(cr, 8, 8, 240, 232, 34);
    SetVertical(cr, 8, 240, pal::White, pal::Cloud);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    // Inset by 1, half the line width, so the stroke stays inside the face; the radius shrinks by
    // 1 to match.
    RoundRect(cr, 9, 9, 238, 230, 33);
    // The highlight fades out by y = 60. Below that the gradient keeps its last stop, which is
    // fully transparent, so only the upper rim shows.
    SetVertical(cr, 8, 60, Alpha(pal::White, 1), Alpha(pal::White, 0));
    cairo_stroke(cr);
}

void DrawPanelDark(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            RoundRect(c, 8, 8, 240, 240, 34);
            cairo_fill(c);
        },
        0, 4, 6, Alpha(pal::Black, 0.35));
    RoundRect(cr, 8, 8, 240, 240, 34);
    SetVertical(cr, 8, 248, Alpha(Hex(0x27305a), 0.94), Alpha(Hex(0x1a2142), 0.94));
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    RoundRect(cr, 9, 9, 238, 238, 33);
    SetVertical(cr, 8, 248, Alpha(pal::White, 0.22), Alpha(pal::White, 0.06));
    cairo_stroke(cr);
}

// Built like DrawPanel, from a shadow, a darker base and a shorter face, here with a 10 unit lower
// edge (482 to 492). The header is painted over the face, and the rim goes last so that it crosses
// both.
void DrawPopup(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            RoundRect(c, 16, 16, 480, 476, 44);
            cairo_fill(c);
        },
        0, 8, 12, Alpha(pal::Black, 0.45));
    RoundRect(cr, 16, 16, 480, 476, 44);
    SetColor(cr, Hex(0xbfc8e0));
    cairo_fill(cr);
    RoundRect(cr, 16, 16, 480, 466, 44);
    SetVertical(cr, 16, 482, pal::White, Hex(0xeaeef8));
    cairo_fill(cr);
    // Header strip in the brand blue, the title sits there.
    cairo_save(cr);
    // The header is made of square rectangles, so the clip to the face gives it the rounded top
    // corners. The restore below lifts the clip; otherwise it would also cut the rim stroke.
    RoundRect(cr, 16, 16, 480, 466, 44);
    cairo_clip(cr);
    cairo_rectangle(cr, 16, 16, 480, 92);
    SetVertical(cr, 16, 108, Hex(0x5aa6ff), Hex(0x3a7df0));
    cairo_fill(cr);
    cairo_rectangle(cr, 16, 108, 480, 6);
    SetColor(cr, Alpha(Hex(0x2a5ec4), 0.5));
    cairo_fill(cr);
    // A sheen over the top 40 units of the header. It still has alpha 0.05 at its lower end, so it
    // stops at a faint edge.
    cairo_rectangle(cr, 16, 16, 480, 40);
    SetVertical(cr, 16, 56, Alpha(pal::White, 0.3), Alpha(pal::White, 0.05));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    RoundRect(cr, 17, 17, 478, 464, 43);
    SetColor(cr, Alpha(pal::White, 0.6));
    cairo_stroke(cr);
}

// Draws either the empty track or the filled bar as separate pictures on the same canvas size. The
// filled bar is 2 units smaller on each side (4 to 252 inside 2 to 254), so the track shows around
// it when the two are stacked.
void DrawBar(cairo_t* cr, bool fill) {
    if (!fill) {
        RoundRect(cr, 2, 3, 252, 34, 17);
        SetVertical(cr, 3, 37, Hex(0x0d1226, 0.85), Hex(0x252d55, 0.85));
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.5);
        // Inset by 0.75, half the 1.5 line, so the stroke's outer edge falls exactly on the
        // track's edge.
        RoundRect(cr, 2.75, 3.75, 250.5, 32.5, 16.25);
        SetVertical(cr, 3, 37, Alpha(pal::Black, 0.35), Alpha(pal::White, 0.18));
        cairo_stroke(cr);
        return;
    }
    RoundRect(cr, 4, 5, 248, 30, 15);
    SetVertical(cr, 5, 35, Hex(0x8ff0ff), Hex(0x1fa8f0));
    cairo_fill(cr);
    RoundRect(cr, 10, 8, 236, 10, 5);
    SetColor(cr, Alpha(pal::White, 0.45));
    cairo_fill(cr);
    RoundRect(cr, 4, 27, 248, 8, 4);
    SetColor(cr, Alpha(Hex(0x0b5aa8), 0.25));
    cairo_fill(cr);
}

void DrawKnob(cairo_t* cr) {
    Shadow(
        cr,
        [](cairo_t* c) {
            Circle(c, 32, 32, 24);
            cairo_fill(c);
        },
        0, 3, 5, Alpha(pal::Black, 0.45));
    Circle(cr, 32, 32, 24);
    SetVertical(cr, 8, 56, pal::White, Hex(0xd3daea));
    cairo_fill(cr);
    Circle(cr, 32, 32, 11);
    // The darker blue is at the top, the reverse of the knob's own shading, which makes the centre
    // look sunken.
    SetVertical(cr, 21, 43, Hex(0x2f8cf5), Hex(0x59b4ff));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    // Radius 23.25 plus half the 1.5 line gives 24, the edge of the knob.
    Circle(cr, 32, 32, 23.25);
    SetColor(cr, Alpha(Hex(0x8f9bb8), 0.6));
    cairo_stroke(cr);
}

void DrawToggle(cairo_t* cr, bool on) {
    RoundRect(cr, 6, 8, 116, 50, 25);
    if (on)
        SetVertical(cr, 8, 58, Hex(0x35b861), Hex(0x5fe08a));
    else
        SetVertical(cr, 8, 58, Hex(0x59627f), Hex(0x7b84a3));
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    RoundRect(cr, 7, 9, 114, 48, 24);
    SetVertical(cr, 8, 58, Alpha(pal::Black, 0.25), Alpha(pal::White, 0.2));
    cairo_stroke(cr);

    // The two positions mirror each other about x = 64. With radius 21 the knob spans 10 to 52 or
    // 76 to 118, which leaves 4 units to the ends of the track at 6 and 122, the same margin as
    // above and below.
    const double kx = on ? 97 : 31;
    Shadow(
        cr,
        [kx](cairo_t* c) {
            Circle(c, kx, 33, 21);
            cairo_fill(c);
        },
        0, 2, 4, Alpha(pal::Black, 0.4));
    Circle(cr, kx, 33, 21);
    SetVertical(cr, 12, 54, pal::White, Hex(0xdde3f0));
    cairo_fill(cr);
}

void DrawRoundButton(cairo_t* cr) { DrawButton(cr, 10, 8, 108, 112, 54, Hex(0x4a8fff), 8); }

}  // namespace

void AddPanels(PictureList& list) {
    list.push_back({"panel", 256, 256, DrawPanel});
    list.push_back({"panel_dark", 256, 256, DrawPanelDark});
    list.push_back({"popup_bg", 512, 512, DrawPopup});
    const struct {
        const char* name;
        Color face;
    } buttons[] = {{"button_green", Hex(0x3fcf68)},
                   {"button_blue", Hex(0x3d8bff)},
                   {"button_red", Hex(0xff4f5e)},
                   {"button_yellow", Hex(0xffbe26)},
                   {"button_grey", Hex(0xa3acc2)}};
    for (const auto& b : buttons) {
        // Copied so that the lambda holds its own colour; a reference to b would dangle once the
        // local table is gone.
        const Color face = b.face;
        list.push_back({b.name, 384, 128, [face](cairo_t* cr) { DrawButton(cr, 10, 8, 364, 110, 36, face, 12); }});
    }
    list.push_back({"button_round", 128, 128, DrawRoundButton});
    // A draw function receives only the context, so small lambdas fix the flag that picks the
    // variant.
    list.push_back({"bar_bg", 256, 40, [](cairo_t* cr) { DrawBar(cr, false); }});
    list.push_back({"bar_fill", 256, 40, [](cairo_t* cr) { DrawBar(cr, true); }});
    list.push_back({"slider_knob", 64, 64, DrawKnob});
    list.push_back({"toggle_on", 128, 64, [](cairo_t* cr) { DrawToggle(cr, true); }});
    list.push_back({"toggle_off", 128, 64, [](cairo_t* cr) { DrawToggle(cr, false); }});
}
