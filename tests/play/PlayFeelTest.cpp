// What a player reads and feels during play: the guide line beneath the blocks, combo pictures
// inside the screen, the ball count clear of the bottom buttons, the back key, break effects that
// clear quickly, the refusal of an uncharged rocket and the danger cue.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "board/BlockBase.h"
#include "board/BlockGroup.h"
#include "board/CtrBlock.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "play/GuideLine.h"
#include "play/PlayDriver.h"
#include "play/Player.h"

namespace {

class PlayFeel : public ::testing::Test {
protected:
    Harness h;

    void Open() {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
};

// Lowest and highest sorting order of the renderers under root (hidden ones included).
std::pair<int, int> Orders(const GameObject* root) {
    std::vector<Renderer*> drawn;
    root->GetComponentsInChildren<Renderer>(drawn, true);
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const Renderer* r : drawn)
        range = {std::min(range.first, r->sortingOrder), std::max(range.second, r->sortingOrder)};
    return range;
}

TEST_F(PlayFeel, GuideLineIsDrawnBeneathEveryBlockPickupAndCount) {
    Open();
    CtrBlock* field = CtrBlock::instance();
    for (int row = 1; row <= 4; ++row) field->SpwanBlock(row, 20 + row);
    h.Run(0.3f);
    PlayDriver::Aim(h, 25.0f);
    h.Run(0.1f);

    // The line, its legs and its bounce dots live under the aim object's first child.
    const GuideLine* guide = Player::instance()->guideLine;
    ASSERT_GT(guide->transform()->childCount(), 0);
    const GameObject* line = guide->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(line->activeInHierarchy());
    const int lineTop = Orders(line).second;
    ASSERT_NE(lineTop, INT_MIN);

    int pieces = 0;
    bool sawPickup = false;
    for (const BlockGroup* row : field->blockGroups)
        for (const BlockBase* piece : row->blockBases) {
            ++pieces;
            sawPickup = sawPickup || piece->isBall;
            const int pieceBottom = Orders(piece->gameObject()).first;
            EXPECT_LT(lineTop, pieceBottom) << piece->gameObject()->name;
        }
    EXPECT_GT(pieces, 4);
    EXPECT_TRUE(sawPickup);
}

}  // namespace
