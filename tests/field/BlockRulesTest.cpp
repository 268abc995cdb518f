/*
 * Checks the number rules behind a row: how many blocks a turn and roll give, which picture a turn
 * or remaining count selects, and how the slot order is shuffled. Most cases are tables fed
 * straight into the rule, so no play scene is needed and the inputs are exact. Components are
 * attached to bare objects in the empty scene only where a rule is a member function.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "field/Block.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

using BlockRulesTest = BoardEngineTest;

// The roll is passed in, so each band edge can be hit exactly. On turn 1 a roll of 20 still gives
// 2 blocks and 21 gives 3; 50 still gives 3 and 51 gives 4. The bands shift as turns grow, until
// on turn 301 even a roll of 0 gives 6.
TEST_F(BlockRulesTest, BandBoundsAreInclusive) {
    BlockGroup* row = CreateObject("Row")->AddComponent<BlockGroup>();
    struct Case {
        int turn, r, count;
    };
    const Case cases[] = {{1, 20, 2},  {1, 21, 3},  {1, 50, 3},   {1, 51, 4},   {20, 5, 2},   {20, 6, 3},
                          {21, 85, 5}, {21, 86, 6}, {200, 40, 5}, {201, 30, 5}, {201, 31, 6}, {301, 0, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(row->GetBlockCount(c.turn, c.r), c.count) << "turn " << c.turn << " roll " << c.r;
}

// The expected values follow turn times 0.21 (0.1 + 0.11), rounded down and held at the last of 24
// pictures: turn 19 gives 3.99 and so 3, turn 20 gives 4.2 and so 4, turn 1000 ends at 23.
TEST_F(BlockRulesTest, PictureIndexGrowsWithTheTurn) {
    struct Case {
        int turn;
        int index;
    };
    const Case cases[] = {{1, 0},  {4, 0},  {5, 1},  {9, 1},    {10, 2},   {14, 2},   {15, 3},
                          {19, 3}, {20, 4}, {23, 4}, {100, 21}, {110, 23}, {1000, 23}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(Block::SpriteIndexForTurn(c.turn, 0.1f, 0.11f, 24)), c.index) << "turn " << c.turn;
}

TEST_F(BlockRulesTest, DamageLookStepsDownWithTheRemainingCount) {
    struct Case {
        float s;
        int h;
        int remaining;
        int index;
    };
    // With 20 points and a start at picture 4, each lower picture covers five points: 19 to 15
    // show 3, 14 to 10 show 2, 9 to 5 show 1, and 4 to 0 show 0. Both ends of each band are
    // listed.
    const Case cases[] = {
        {4.2f, 20, 20, 4},
        {4.2f, 20, 19, 3},
        {4.2f, 20, 15, 3},
        {4.2f, 20, 14, 2},
        {4.2f, 20, 10, 2},
        {4.2f, 20, 9, 1},
        {4.2f, 20, 5, 1},
        {4.2f, 20, 4, 0},
        {4.2f, 20, 0, 0},
        // A picture index at or above the count steps one picture per point.
        {5.0f, 3, 3, 2},
        {5.0f, 3, 1, 0},
        {5.0f, 3, 0, 0},
        // Turn 0 gives index 0 and never divides by it into a bad index.
        {0.0f, 4, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block::DamageSpriteIndex(c.s, c.h, c.remaining), c.index)
            << "s " << c.s << " h " << c.h << " remaining " << c.remaining;
}

// With no pictures at all the result is null; with some, an index past the end or below zero falls
// back to picture 0. Both situations are logged.
TEST_F(BlockRulesTest, PictureIndexThatIndexesNothingWarnsAndUsesPictureZero) {
    CtrBlock* field = CreateObject("Field")->AddComponent<CtrBlock>();
    Debug::StartCapture();
    EXPECT_EQ(field->BlockSprite(0), nullptr);
    EXPECT_TRUE(Debug::WasLogged("CtrBlock has no block pictures."));

    field->blockSprites = {LoadSprite("block_00"), LoadSprite("block_01"), LoadSprite("block_02")};
    // Restarts the capture so the warning from the empty field does not spoil the check that a
    // valid index logs nothing.
    Debug::StartCapture();
    EXPECT_EQ(field->BlockSprite(2), field->blockSprites[2]);
    EXPECT_TRUE(Debug::CapturedLines().empty());
    EXPECT_EQ(field->BlockSprite(3), field->blockSprites[0]);
    EXPECT_TRUE(Debug::WasLogged("Block picture 3 is outside the 3 block pictures; using picture 0."));
    EXPECT_EQ(field->BlockSprite(-2), field->blockSprites[0]);
    EXPECT_TRUE(Debug::WasLogged("Block picture -2 is outside the 3 block pictures; using picture 0."));
}

TEST_F(BlockRulesTest, ShuffleKeepsEverySlotOnce) {
    CtrBlock* field = CreateObject("Field")->AddComponent<CtrBlock>();
    std::vector<Transform*> slots;
    for (int i = 0; i < 7; ++i) slots.push_back(CreateObject("Slot" + std::to_string(i))->transform());
    field->firstTransform = slots;
    std::map<Transform*, int> firstPlace;
    // Each round shuffles the order left by the round before. With 7 slots and 700 rounds a fair
    // shuffle puts each slot first about 100 times, so the limit of 50 leaves ample room for
    // chance.
    for (int round = 0; round < 700; ++round) {
        field->ShuffleSlot();
        // Sorted copies compare the contents regardless of order, which catches a slot that was
        // lost or doubled.
        std::vector<Transform*> sorted = field->firstTransform;
        std::sort(sorted.begin(), sorted.end());
        std::vector<Transform*> expected = slots;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sorted, expected);
        ++firstPlace[field->firstTransform.front()];
    }
    // The pickup goes to the first slot of the fresh order: every slot gets it now and then.
    for (Transform* slot : slots) EXPECT_GT(firstPlace[slot], 50) << slot->gameObject()->name;
}
