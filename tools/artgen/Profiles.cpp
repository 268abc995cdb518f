// Round profile avatars: simple friendly animal and character faces.

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Picture.h"
#include "Shading.h"
#include "Shapes.h"

namespace {

// Faces are laid out around the centre of a 160 px picture, and mirrored parts are placed at kC
// plus or minus an offset. The 74 px radius leaves 6 px around the disc for its shadow.
constexpr double kC = 80;
constexpr double kR = 74;
constexpr double kPi = std::numbers::pi;
constexpr Color kEye = Hex(0x23263a);

void Fill(cairo_t* cr, Color c) {
    SetColor(cr, c);
    cairo_fill(cr);
}

// Draws both eyes at gap px either side of the centre. The highlight is shifted up and to the
// right on both, not mirrored, so the light seems to come from one direction. With r 7 it sits
// about 2.5 px off the pupil's centre with a radius of about 2.7.
void Eyes(cairo_t* cr, double y, double gap, double r) {
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * gap, y, r);
        Fill(cr, kEye);
        Circle(cr, kC + side * gap + r * 0.35, y - r * 0.35, r * 0.38);
        Fill(cr, pal::White);
    }
}

void Cheeks(cairo_t* cr, double y, double gap) {
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, kC + side * gap, y, 9, 6);
        Fill(cr, Alpha(Hex(0xff6f91), 0.45));
    }
}

// Two shallow arcs meet under the nose in a rounded w. With w 10 they have radius 5 and centres at
// x 75 and 85. Angles grow clockwise on screen, so 0.15 to 0.85 of pi runs through the bottom of
// each circle.
void Smile(cairo_t* cr, double y, double w) {
    cairo_set_line_width(cr, 3.5);
    cairo_new_path(cr);
    cairo_arc(cr, kC - w / 2, y, w / 2, 0.15 * kPi, 0.85 * kPi);
    // Without a new sub-path cairo would join the end of the first arc to the start of the second
    // with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, kC + w / 2, y, w / 2, 0.15 * kPi, 0.85 * kPi);
    SetColor(cr, kEye);
    cairo_stroke(cr);
}

void Head(cairo_t* cr, double y, double rx, double ry, Color c) {
    Ellipse(cr, kC, y, rx, ry);
    // The light spot sits up and to the left of the centre. The outer radius is the larger of the
    // two half-axes, so the gradient spans the ellipse in its longer direction.
    SetRadial(cr, kC - rx * 0.3, y - ry * 0.4, 4, kC, y, std::max(rx, ry), {{0, Lighter(c, 0.25)}, {1, c}});
    cairo_fill(cr);
}

void Cat(cairo_t* cr) {
    const Color fur = Hex(0xff9f43);
    // Ears go first so that the head, painted next, hides their lower ends. The faces rely on
    // painting order throughout: later parts cover earlier ones.
    for (int side = -1; side <= 1; side += 2) {
        Polygon(cr, {{kC + side * 48, 96}, {kC + side * 44, 34}, {kC + side * 12, 62}});
        Fill(cr, fur);
        Polygon(cr, {{kC + side * 40, 78}, {kC + side * 40, 46}, {kC + side * 22, 64}});
        Fill(cr, Hex(0xffc8a8));
    }
    Head(cr, 100, 52, 44, fur);
    Eyes(cr, 94, 20, 7);
    Cheeks(cr, 112, 32);
    Polygon(cr, {{kC - 5, 104}, {kC + 5, 104}, {kC, 110}});
    Fill(cr, Hex(0xe85a70));
    Smile(cr, 110, 10);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Alpha(kEye, 0.6));
    // The whiskers fan out: the top one rises from y 102 to 97, the middle one from 108 to 106,
    // and the bottom one drops from 114 to 115. All six lines collect in one path for a single
    // stroke.
    for (int side = -1; side <= 1; side += 2)
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, kC + side * 36, 108 + i * 6);
            cairo_line_to(cr, kC + side * 56, 106 + i * 9);
        }
    cairo_stroke(cr);
}

void Dog(cairo_t* cr) {
    const Color fur = Hex(0xc98b5a);
    Head(cr, 96, 46, 46, fur);
    // Unlike the cat's, these ears come after the head and hang over its sides. The mirrored turn
    // swings their lower ends in towards the face.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC + side * 46, 86);
        cairo_rotate(cr, side * 0.3);
        Ellipse(cr, 0, 0, 14, 30);
        Fill(cr, Hex(0x7a4a2a));
        cairo_restore(cr);
    }
    // The muzzle must come before the nose and smile, which are drawn on top of it.
    Ellipse(cr, kC, 116, 24, 18);
    Fill(cr, Hex(0xf3dcc4));
    Eyes(cr, 90, 18, 7);
    Ellipse(cr, kC, 106, 8, 6);
    Fill(cr, kEye);
    Smile(cr, 114, 9);
}

void Bear(cairo_t* cr) {
    const Color fur = Hex(0x9a6a45);
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 38, 52, 17);
        Fill(cr, fur);
        Circle(cr, kC + side * 38, 52, 9);
        Fill(cr, Hex(0xe3b88f));
    }
    Head(cr, 96, 50, 46, fur);
    Ellipse(cr, kC, 114, 22, 16);
    Fill(cr, Hex(0xe8c49e));
    Eyes(cr, 90, 20, 6.5);
    Ellipse(cr, kC, 107, 8, 6);
    Fill(cr, kEye);
    Smile(cr, 114, 8);
    Cheeks(cr, 108, 36);
}

void Rabbit(cairo_t* cr) {
    const Color fur = Hex(0xf6f4fb);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC + side * 20, 40);
        // Turning each ear by its own side's sign leans the tips apart. The inner ear is drawn in
        // the same turned frame, so it stays aligned with the outer one.
        cairo_rotate(cr, side * 0.12);
        Ellipse(cr, 0, 0, 13, 34);
        Fill(cr, fur);
        Ellipse(cr, 0, 2, 6, 24);
        Fill(cr, Hex(0xffb3c8));
        cairo_restore(cr);
    }
    Head(cr, 104, 46, 40, fur);
    Eyes(cr, 98, 18, 6.5);
    Cheeks(cr, 114, 30);
    Polygon(cr, {{kC - 5, 108}, {kC + 5, 108}, {kC, 113}});
    Fill(cr, Hex(0xff7fa0));
    Smile(cr, 113, 9);
}

void Panda(cairo_t* cr) {
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 38, 56, 15);
        Fill(cr, Hex(0x2b2d3a));
    }
    Head(cr, 98, 50, 44, pal::White);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC + side * 20, 94);
        // The negative sign makes the patches slope the other way from the rabbit's ears, with
        // their lower ends pointing outwards.
        cairo_rotate(cr, side * -0.5);
        Ellipse(cr, 0, 0, 12, 15);
        Fill(cr, Hex(0x2b2d3a));
        cairo_restore(cr);
        // The shared Eyes helper paints dark pupils that would hardly show on the dark patches, so
        // plain white dots are used here.
        Circle(cr, kC + side * 20, 93, 4.5);
        Fill(cr, pal::White);
    }
    Ellipse(cr, kC, 110, 7, 5);
    Fill(cr, Hex(0x2b2d3a));
    Smile(cr, 116, 8);
    Cheeks(cr, 112, 36);
}

void Fox(cairo_t* cr) {
    const Color fur = Hex(0xff7a2f);
    for (int side = -1; side <= 1; side += 2) {
        Polygon(cr, {{kC + side * 50, 84}, {kC + side * 46, 28}, {kC + side * 14, 60}});
        Fill(cr, fur);
        Polygon(cr, {{kC + side * 42, 70}, {kC + side * 42, 42}, {kC + side * 26, 60}});
        Fill(cr, Hex(0x4a2a1a));
    }
    // The fox has its own outline instead of the round Head: wide at y 84 and narrowing to a chin
    // at y 138.
    cairo_new_path(cr);
    cairo_move_to(cr, kC - 54, 84);
    cairo_curve_to(cr, kC - 50, 60, kC + 50, 60, kC + 54, 84);
    cairo_curve_to(cr, kC + 44, 120, kC + 16, 136, kC, 138);
    cairo_curve_to(cr, kC - 16, 136, kC - 44, 120, kC - 54, 84);
    cairo_close_path(cr);
    Fill(cr, fur);
    // The pale lower face ends at the same chin point as the outline and dips to y 118 in the
    // middle, just above the nose. If the chin of one shape moves, the other must follow.
    cairo_new_path(cr);
    cairo_move_to(cr, kC - 50, 94);
    cairo_curve_to(cr, kC - 30, 96, kC - 10, 104, kC, 118);
    cairo_curve_to(cr, kC + 10, 104, kC + 30, 96, kC + 50, 94);
    cairo_curve_to(cr, kC + 38, 122, kC + 16, 136, kC, 138);
    cairo_curve_to(cr, kC - 16, 136, kC - 38, 122, kC - 50, 94);
    cairo_close_path(cr);
    Fill(cr, Hex(0xfff3e6));
    Eyes(cr, 90, 20, 6.5);
    Ellipse(cr, kC, 122, 7, 5);
    Fill(cr, kEye);
}

void Frog(cairo_t* cr) {
    const Color skin = Hex(0x5fd35a);
    // The bumps are painted before the head so that it covers their lower halves. The eyes
    // themselves wait until after it, or the head would cut into them.
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 26, 62, 20);
        Fill(cr, skin);
    }
    Head(cr, 104, 56, 38, skin);
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 26, 62, 12);
        Fill(cr, pal::White);
        Circle(cr, kC + side * 26, 64, 7);
        Fill(cr, kEye);
        Circle(cr, kC + side * 26 + 2.5, 61, 2.5);
        Fill(cr, pal::White);
    }
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    cairo_arc(cr, kC, 100, 30, 0.2 * kPi, 0.8 * kPi);
    SetColor(cr, Hex(0x1f7a33));
    cairo_stroke(cr);
    Cheeks(cr, 108, 40);
}

void Penguin(cairo_t* cr) {
    Head(cr, 100, 54, 52, Hex(0x2f3550));
    cairo_new_path(cr);
    // The white face starts at a dip in the middle of the forehead and curves out on both sides,
    // leaving the dark head showing as a widow's peak.
    cairo_move_to(cr, kC, 74);
    cairo_curve_to(cr, kC - 10, 60, kC - 46, 62, kC - 42, 100);
    cairo_curve_to(cr, kC - 40, 132, kC + 40, 132, kC + 42, 100);
    cairo_curve_to(cr, kC + 46, 62, kC + 10, 60, kC, 74);
    cairo_close_path(cr);
    Fill(cr, pal::White);
    Eyes(cr, 92, 18, 6.5);
    Polygon(cr, {{kC - 10, 104}, {kC + 10, 104}, {kC, 116}});
    Fill(cr, Hex(0xffa726));
    Cheeks(cr, 110, 30);
}

void Owl(cairo_t* cr) {
    const Color feathers = Hex(0x8e6cf0);
    for (int side = -1; side <= 1; side += 2) {
        Polygon(cr, {{kC + side * 44, 70}, {kC + side * 50, 36}, {kC + side * 20, 56}});
        Fill(cr, feathers);
    }
    Head(cr, 100, 54, 48, feathers);
    // These pale discs use the same centres as the Eyes call below, 22 px out at y 94. Change both
    // together or the pupils drift off centre.
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 22, 94, 18);
        Fill(cr, Hex(0xf3ecff));
    }
    Eyes(cr, 94, 22, 9);
    Polygon(cr, {{kC - 7, 108}, {kC + 7, 108}, {kC, 120}});
    Fill(cr, Hex(0xffb13b));
}

void Chick(cairo_t* cr) {
    const Color down = Hex(0xffd93d);
    Head(cr, 102, 52, 50, down);
    // The tuft starts and ends at y 54 and 56, just inside the top of the head at y 52, so no gap
    // shows between them.
    cairo_new_path(cr);
    cairo_move_to(cr, kC - 4, 54);
    cairo_curve_to(cr, kC - 12, 38, kC + 2, 32, kC + 2, 50);
    cairo_curve_to(cr, kC + 8, 38, kC + 18, 46, kC + 6, 56);
    cairo_close_path(cr);
    Fill(cr, down);
    Eyes(cr, 96, 20, 7);
    Polygon(cr, {{kC - 10, 106}, {kC + 10, 106}, {kC, 118}});
    Fill(cr, Hex(0xff8a2b));
    Cheeks(cr, 112, 34);
}

void Robot(cairo_t* cr) {
    cairo_set_line_width(cr, 5);
    // No new path is started here, so the path must be empty on entry. DrawAvatar ensures that,
    // since its clip call uses up the circle.
    cairo_move_to(cr, kC, 50);
    cairo_line_to(cr, kC, 34);
    SetColor(cr, Hex(0x9aa6c0));
    cairo_stroke(cr);
    Circle(cr, kC, 32, 7);
    Fill(cr, Hex(0xff4a5a));
    for (int side = -1; side <= 1; side += 2) {
        // RoundRect takes a left edge, so half the 12 px width is subtracted. The side pieces span
        // x 18 to 30 and 130 to 142, touching the head, which runs from 30 to 130.
        RoundRect(cr, kC + side * 56 - 6, 84, 12, 28, 5);
        Fill(cr, Hex(0x8a95b0));
    }
    RoundRect(cr, kC - 50, 50, 100, 86, 24);
    SetVertical(cr, 50, 136, Hex(0xe6ebf5), Hex(0xaeb8cf));
    cairo_fill(cr);
    RoundRect(cr, kC - 38, 70, 76, 40, 16);
    Fill(cr, Hex(0x23304f));
    for (int side = -1; side <= 1; side += 2) {
        Circle(cr, kC + side * 17, 90, 8);
        Fill(cr, Hex(0x5ff0ff));
    }
    RoundRect(cr, kC - 16, 118, 32, 7, 3.5);
    Fill(cr, Hex(0x6b7694));
}

void Alien(cairo_t* cr) {
    const Color skin = Hex(0x7ee8a0);
    cairo_set_line_width(cr, 4);
    SetColor(cr, skin);
    // Each move_to starts a separate line, so one stroke draws both antennae. The head painted
    // later covers their lower ends.
    cairo_move_to(cr, kC - 14, 58);
    cairo_line_to(cr, kC - 26, 34);
    cairo_move_to(cr, kC + 14, 58);
    cairo_line_to(cr, kC + 26, 34);
    cairo_stroke(cr);
    Circle(cr, kC - 26, 32, 6);
    Circle(cr, kC + 26, 32, 6);
    Fill(cr, Hex(0xffe066));
    cairo_new_path(cr);
    cairo_move_to(cr, kC, 52);
    cairo_curve_to(cr, kC + 62, 52, kC + 52, 120, kC, 138);
    cairo_curve_to(cr, kC - 52, 120, kC - 62, 52, kC, 52);
    cairo_close_path(cr);
    SetRadial(cr, kC - 14, 76, 4, kC, 94, 56, {{0, Lighter(skin, 0.3)}, {1, skin}});
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, kC + side * 20, 92);
        cairo_rotate(cr, side * 0.5);
        Ellipse(cr, 0, 0, 11, 16);
        Fill(cr, kEye);
        // The highlight offset is multiplied by side and lies in the turned frame, so here it is
        // mirrored, unlike in Eyes.
        Ellipse(cr, 3 * side, -6, 4, 5);
        Fill(cr, pal::White);
        cairo_restore(cr);
    }
    Smile(cr, 116, 8);
}

// One profile picture: the disc colour and the function that draws a face over it.
struct Avatar {
    Color back;
    void (*face)(cairo_t*);
};

// The position in this table is the number in the sprite name, so Cat is profile_00 and Alien is
// profile_11. Reordering changes which face a name shows. A new entry also needs the loop in
// AddProfiles and the range in RequiredSprites raised.
const Avatar kAvatars[] = {
    {Hex(0x5ac8fa), Cat},   {Hex(0xffcf5c), Dog},   {Hex(0x7ee0b5), Bear},  {Hex(0xff8fb1), Rabbit},
    {Hex(0x9fd86a), Panda}, {Hex(0x6a8dff), Fox},   {Hex(0xffb36b), Frog},  {Hex(0x63d8e8), Penguin},
    {Hex(0xffd0e6), Owl},   {Hex(0x7f9cff), Chick}, {Hex(0xb08cff), Robot}, {Hex(0x3c4a8a), Alien},
};

void DrawAvatar(cairo_t* cr, const Avatar& a) {
    // The shadow has to be painted before the clip is set, or the part outside the disc would be
    // cut away.
    Shadow(
        cr,
        [](cairo_t* c) {
            Circle(c, kC, kC, kR);
            cairo_fill(c);
        },
        0, 3, 4, Alpha(pal::Black, 0.35));
    cairo_save(cr);
    Circle(cr, kC, kC, kR);
    // Keeps the background and any face part that reaches too far inside the disc. The restore
    // after the face removes the clip, so the rim isn't cut by it.
    cairo_clip(cr);
    SetVertical(cr, kC - kR, kC + kR, Lighter(a.back, 0.25), Darker(a.back, 0.08));
    cairo_paint(cr);
    a.face(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 5);
    // Half the 5 px line lies on each side of radius 71.5, so the rim covers 69 to 74. Its outer
    // edge meets the disc's edge and hides the clipped boundary.
    Circle(cr, kC, kC, kR - 2.5);
    SetColor(cr, pal::White);
    cairo_stroke(cr);
}

}  // namespace

void AddProfiles(PictureList& list) {
    // The index is captured by value because the function runs after the loop has ended, when a
    // reference to i would no longer be valid.
    for (int i = 0; i < 12; ++i)
        list.push_back({"profile_" + TwoDigits(i), 160, 160, [i](cairo_t* cr) { DrawAvatar(cr, kAvatars[i]); }});
}
