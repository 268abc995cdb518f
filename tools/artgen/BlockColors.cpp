/*
 * Spreads the block indices evenly over a short list of key colours and blends between neighbours;
 * both palettes share this and differ only in their keys.
 */
#include "BlockColors.h"

#include <algorithm>
#include <iterator>

namespace {

template <size_t N>
Color Ramp(const Color (&keys)[N], int index) {
    constexpr int segments = static_cast<int>(N) - 1;
    const double t = std::clamp(index, 0, kBlockColors - 1) * double(segments) / (kBlockColors - 1);
    // The last index gives t = segments exactly; capping k keeps keys[k + 1] inside the array.
    // With ten keys, index 23 gives t = 9, k = 8 and a blend of 1.
    const int k = std::min(static_cast<int>(t), segments - 1);
    return Mix(keys[k], keys[k + 1], t - k);
}

}  // namespace

Color BlockColor(int index) {
    static constexpr Color keys[] = {Hex(0x16c2c9), Hex(0x22c98a), Hex(0x55cf3f), Hex(0xa9d62b), Hex(0xf2bb1c),
                                     Hex(0xff8b25), Hex(0xff5143), Hex(0xf2377f), Hex(0xd23ad0), Hex(0x8344f5)};
    return Ramp(keys, index);
}

Color SafeBlockColor(int index) {
    static constexpr Color keys[] = {Hex(0x5fb4f5), Hex(0x3f8ae6), Hex(0x3c64d2), Hex(0x4b48bd),
                                     Hex(0x5c36a6), Hex(0x5a2a8c), Hex(0x4a2170), Hex(0x361856)};
    return Ramp(keys, index);
}
