/*
 * Maps an index to a colour by clamping it, scaling it onto the ramp and blending the two nearest
 * key colours.
 */
#include "BlockColors.h"

#include <algorithm>
#include <iterator>

Color BlockColor(int index) {
    static constexpr Color keys[] = {Hex(0x16c2c9), Hex(0x22c98a), Hex(0x55cf3f), Hex(0xa9d62b), Hex(0xf2bb1c),
                                     Hex(0xff8b25), Hex(0xff5143), Hex(0xf2377f), Hex(0xd23ad0), Hex(0x8344f5)};
    constexpr int segments = static_cast<int>(std::size(keys)) - 1;
    const double t = std::clamp(index, 0, kBlockColors - 1) * double(segments) / (kBlockColors - 1);
    // Index 23 gives t = 9; capping k at 8 keeps keys[k + 1] inside the array.
    const int k = std::min(static_cast<int>(t), segments - 1);
    return Mix(keys[k], keys[k + 1], t - k);
}
