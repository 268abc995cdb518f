/*
 * Holds the colour type, the arithmetic on it and the named colours used by the drawing code.
 * Everything is constexpr, so the palette is worked out at compile time, and the helpers return
 * new colours and leave their input alone.
 */
#pragma once

#include <cstdint>

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Color {
    double r, g, b, a;
};

// Colour from 0xRRGGBB.
constexpr Color Hex(std::uint32_t rgb, double a = 1.0) {
    // Each byte is shifted down, masked and divided by 255: 0xff8a2b gives 255, 138 and 43, or
    // about 1.0, 0.54 and 0.17.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// Linear blend of two colours, t in 0..1.
constexpr Color Mix(Color x, Color y, double t) {
    // t is not clamped, so a value outside 0..1 gives channels beyond the two colours.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Replaces the alpha and does not multiply it by the old one.
constexpr Color Alpha(Color c, double a) { return {c.r, c.g, c.b, a}; }
// The white end takes c's own alpha, so blending leaves the transparency unchanged; Darker does
// the same with black.
constexpr Color Lighter(Color c, double t) { return Mix(c, Hex(0xffffff, c.a), t); }
constexpr Color Darker(Color c, double t) { return Mix(c, Hex(0x000000, c.a), t); }

// The game's shared palette.
namespace pal {
inline constexpr Color Navy = Hex(0x141a33);
inline constexpr Color NavyLight = Hex(0x1e2647);
inline constexpr Color Ink = Hex(0x0d1226);
inline constexpr Color White = Hex(0xffffff);
inline constexpr Color Black = Hex(0x000000);
inline constexpr Color Cloud = Hex(0xf4f6fc);
inline constexpr Color Mist = Hex(0xdde3f1);
inline constexpr Color Slate = Hex(0x8a94b3);
inline constexpr Color Teal = Hex(0x17c6c2);
inline constexpr Color Green = Hex(0x3fd26e);
inline constexpr Color Lime = Hex(0xa6e23a);
inline constexpr Color Yellow = Hex(0xffc83a);
inline constexpr Color Orange = Hex(0xff8a2b);
inline constexpr Color Red = Hex(0xff4a5a);
inline constexpr Color Magenta = Hex(0xf23c9e);
inline constexpr Color Purple = Hex(0x8e4dff);
inline constexpr Color Blue = Hex(0x3d8bff);
inline constexpr Color Cyan = Hex(0x38d9ff);
inline constexpr Color Gold = Hex(0xffc42e);
inline constexpr Color GoldLight = Hex(0xffe98a);
inline constexpr Color GoldDark = Hex(0xc9780a);
inline constexpr Color Silver = Hex(0xcfd7e4);
inline constexpr Color SilverDark = Hex(0x7d8aa1);
inline constexpr Color Bronze = Hex(0xe09256);
inline constexpr Color BronzeDark = Hex(0x94522a);
}  // namespace pal
