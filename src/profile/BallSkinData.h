#pragma once
// One ball skin of the skin table: how it is named and how a locked one is obtained.

#include <string>

#include "profile/CostType.h"

struct BallSkinData {
    // Index in the skin table (set by the skin panel when it builds its rows).
    int id = 0;
    // Owned; recomputed by every row refresh.
    bool isUnlock = false;
    // Shown on the row; the sprite is "skin_" + ballName.
    std::string ballName;
    CostType costType = CostType::Default;
    // Price in coins or gems (unused for Ads).
    int cost = 0;

    // "skin_" + ballName.
    std::string SpriteName() const { return "skin_" + ballName; }
};
