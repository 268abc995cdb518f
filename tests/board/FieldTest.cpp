/*
 * Plays a board inside a loaded play scene and checks how its rows, numbered blocks and pickups
 * behave as turns pass and balls hit them. The tests act on the live field directly: they advance
 * turns, deal damage or hand a made-up contact to a callback, then read the result from the game,
 * the field, the manager, the launcher and the pools. Those objects are shared, so counters such
 * as broken bricks and all clears are read before the action and compared as differences.
 */
#include <string>
#include <vector>

#include "PlayBoardFixture.h"
#include "board/Block.h"
#include "board/BlockBall.h"
#include "platform/CircleCollider2D.h"
#include "platform/Collision2D.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "play/Player.h"

namespace {

// Picks the first numbered block in the row's stored order. The cast skips pickups, and a row
// holding none gives null, which callers use both as a loop end and as a failed precondition.
Block* FirstBlock(const BlockGroup* row) {
    for (BlockBase* block : row->blockBases)
        if (auto* numbered = dynamic_cast<Block*>(block)) return numbered;
    return nullptr;
}

// Searches from the back of the list, where new rows are added, so the block comes from the newest
// row that still has one, far from the removal line. Null means no numbered block is left on the
// field.
Block* AnyBlock(const CtrBlock* field) {
    for (auto it = field->blockGroups.rbegin(); it != field->blockGroups.rend(); ++it)
        if (Block* block = FirstBlock(*it)) return block;
    return nullptr;
}

// Counterpart of FirstBlock for the collectable ball; null when the row holds none.
BlockBall* Pickup(const BlockGroup* row) {
    for (BlockBase* block : row->blockBases)
        if (auto* pickup = dynamic_cast<BlockBall*>(block)) return pickup;
    return nullptr;
}

}  // namespace

// The size limits count the pickup too, so 2 to 4 entries mean one to three numbered blocks. The
// pickup has to be the first entry, and on turn 1 everything in the row carries a count of 1.
TEST_F(PlayBoardTest, FirstRowHoldsAPickupAndUpToThreeBlocksOfTheTurn) {
    const BlockGroup* row = Field()->blockGroups.front();
    const int size = static_cast<int>(row->blockBases.size());
    EXPECT_GE(size, 2);
    EXPECT_LE(size, 4);
    ASSERT_NE(Pickup(row), nullptr);
    EXPECT_EQ(row->blockBases.front(), Pickup(row));
    for (const BlockBase* block : row->blockBases) {
        EXPECT_EQ(block->blockHealth, 1);
        EXPECT_NEAR(block->transform()->position().y, 4.5f, 1e-4f);
    }
}

// Walks one row down to the removal line with different contents left in it. An untouched pickup
// ends the game just as a block does, while an emptied row passes without harm.
TEST_F(PlayBoardTest, RowOnTheRemovalLineEndsTheGameOnlyWhenItHoldsSomething) {
    struct Case {
        const char* what;
        bool keepPickup;
        bool keepBlock;
        bool gameOver;
    };
    const Case cases[] = {
        {"a lone uncollected pickup", true, false, true},
        {"a numbered block", false, true, true},
        {"a row cleared by play", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh scene, because the case before may have ended the game.
        // The wait makes sure the first row exists before it is picked as the target.
        h.LoadScene("3_Play");
        ASSERT_TRUE(h.RunUntil([] { return Game() && Game()->isStart && !Field()->blockGroups.empty(); }, 3.0f));
        BlockGroup* target = Field()->blockGroups.front();
        // A copy, so that destroying blocks cannot disturb the loop if they leave the row's own
        // list.
        std::vector<BlockBase*> held = target->blockBases;
        bool keptBlock = false;
        for (BlockBase* block : held) {
            // A pickup stays if the case keeps pickups; of the numbered blocks only the first
            // stays. For "a numbered block" the pickup and any further blocks are therefore
            // destroyed.
            if (block->isBall ? c.keepPickup : (c.keepBlock && !keptBlock)) {
                keptBlock = keptBlock || !block->isBall;
                continue;
            }
            block->Destory();
        }
        // Eight advances take the target from id 0 to id 8 with the game still running; the ninth,
        // below, decides the outcome. Other rows are cleared before each advance so that only the
        // target can end the game.
        for (int i = 0; i < 8; ++i) {
            ClearAllBut(target);
            Advance();
        }
        EXPECT_FALSE(Game()->isGameOver);
        EXPECT_EQ(target->id, 8);
        ClearAllBut(target);
        Advance();
        EXPECT_EQ(Game()->isGameOver, c.gameOver);
        // The row leaves the list and its object is switched off in all three cases, including
        // those that end the game.
        EXPECT_EQ(std::count(Field()->blockGroups.begin(), Field()->blockGroups.end(), target), 0);
        EXPECT_FALSE(target->gameObject()->activeSelf());
    }
}

// The opening row plus five advances gives six rows. The continue removes the four at the front of
// the list, which are the oldest and lowest, and keeps the last two in their order.
TEST_F(PlayBoardTest, ContinueTakesTheFourLowestRows) {
    for (int i = 0; i < 5; ++i) Advance();
    ASSERT_EQ(Field()->blockGroups.size(), 6u);
    // Remembered by pointer before the call, so the comparison proves that the same two rows
    // survive and not merely that two are left.
    const std::vector<BlockGroup*> newest(Field()->blockGroups.end() - 2, Field()->blockGroups.end());
    const int broken = Manager()->countBreakeBrick;
    h.ClearSounds();
    Field()->DestroyContinueBlock();
    EXPECT_EQ(Field()->blockGroups, newest);
    EXPECT_FALSE(Game()->isGameOver);
    EXPECT_GT(Manager()->countBreakeBrick, broken);
    EXPECT_EQ(SoundCount("sound_play_sfx_revival"), 1);

    // With fewer than four rows left the continue takes what there is.
    Field()->DestroyContinueBlock();
    EXPECT_TRUE(Field()->blockGroups.empty());
    EXPECT_FALSE(Game()->isGameOver);
}

// Damage larger than the count stops at zero: 2 points hit for 3 leave 0, not -1. Only a break
// raises the combo and the broken brick count, each by exactly one.
TEST_F(PlayBoardTest, BallDamageBreaksABlockOnceAtZero) {
    struct Case {
        int health;
        int damage;
        int remaining;
        bool broken;
    };
    const Case cases[] = {{1, 1, 0, true}, {2, 3, 0, true}, {3, 1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.health) + " damage " + std::to_string(c.damage));
        Block* block = AnyBlock(Field());
        ASSERT_NE(block, nullptr);
        block->SetData(c.health);
        const int combo = Game()->comboCount;
        const int broken = Manager()->countBreakeBrick;
        block->TakeDamage(c.damage);
        EXPECT_EQ(block->blockHealth, c.remaining);
        EXPECT_EQ(block->isDestory, c.broken);
        EXPECT_EQ(Game()->comboCount, combo + (c.broken ? 1 : 0));
        EXPECT_EQ(Manager()->countBreakeBrick, broken + (c.broken ? 1 : 0));
        // A block that survived is removed by hand, so the advance that follows does not carry it
        // along into later cases.
        if (!c.broken) block->Destory();
        Advance();
        // Keeps the combo well below its limit of ten, where a break would no longer add one.
        Game()->comboCount = 0;
    }
}

// Delivers the same contact twice without a frame in between, as when two balls touch a block in
// one physics step. The block has one point, so the second contact meets an already broken block
// and must not count, raise the combo or start another burst.
TEST_F(PlayBoardTest, TwoBallsInOneStepBreakABlockOnce) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->blockHealth, 1);
    GameObject* ball = ActiveScene()->CreateObject("TestBall");
    ball->tag = "Ball";
    Collision2D contact;
    contact.gameObject = ball;
    const int broken = Manager()->countBreakeBrick;
    block->OnCollisionEnter2D(contact);
    block->OnCollisionEnter2D(contact);
    EXPECT_EQ(Manager()->countBreakeBrick, broken + 1);
    EXPECT_EQ(Game()->comboCount, 1);
    EXPECT_EQ(PoolManager::FindPool(CtrPool::instance()->pFxBlockBoom)->active.size(), 1u);

    // Anything not tagged "Ball" is ignored.
    Block* other = FirstBlock(Field()->blockGroups.front());
    // The first row may have held a single numbered block, which is now broken, so finding no
    // other one is not a failure.
    if (other) {
        ball->tag = "Untagged";
        other->OnCollisionEnter2D(contact);
        EXPECT_EQ(other->blockHealth, 1);
    }
}

TEST_F(PlayBoardTest, ComboStopsAtTen) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    Game()->comboCount = 10;
    block->TakeDamage(block->blockHealth);
    EXPECT_EQ(Game()->comboCount, 10);
}

// At turn 20 a full block shows picture 4, and losing one of its 20 points already moves it to
// picture 3. The turn is set before SetData, since the picture depends on both.
TEST_F(PlayBoardTest, PictureFollowsTurnAndRemainingCount) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    Game()->turnCount = 20;
    block->SetData(20);
    EXPECT_EQ(block->mySprite->sprite, Field()->blockSprites[4]);
    block->TakeDamage(1);
    EXPECT_EQ(block->mySprite->sprite, Field()->blockSprites[3]);
    EXPECT_EQ(block->blockHealth, 19);
}

// Breaking all numbered blocks is not an all clear while the row's pickup remains; collecting it
// raises the count at once.
TEST_F(PlayBoardTest, AllClearWaitsForTheLastPickup) {
    BlockGroup* row = Field()->blockGroups.front();
    BlockBall* pickup = Pickup(row);
    ASSERT_NE(pickup, nullptr);
    const int clears = Manager()->countAllClear;
    while (Block* block = FirstBlock(row)) block->TakeDamage(block->blockHealth);
    h.Run(0.1f);
    EXPECT_EQ(Manager()->countAllClear, clears);

    GameObject* ball = ActiveScene()->CreateObject("TestBall");
    ball->tag = "Ball";
    // Parked far off the field so the ball touches nothing by itself; the trigger callback is
    // called directly instead.
    ball->transform()->position({40.0f, 40.0f, 0.0f});
    auto* collider = ball->AddComponent<CircleCollider2D>(0.1f);
    pickup->OnTriggerEnter2D(collider);
    EXPECT_EQ(Manager()->countAllClear, clears + 1);
    EXPECT_TRUE(row->blockBases.empty());
    ASSERT_EQ(Player::instance()->addBallBlock.size(), 1u);
    EXPECT_EQ(Player::instance()->addBallBlock.front(), pickup);
    // The collected pickup now hangs under the game object and no longer under its row, and the
    // launcher's list holds it.
    EXPECT_EQ(pickup->transform()->parent(), Game()->transform());
    EXPECT_EQ(SoundCount("sound_play_sfx_addball"), 1);

    // A second ball through the same pickup collects nothing more.
    pickup->OnTriggerEnter2D(collider);
    EXPECT_EQ(Player::instance()->addBallBlock.size(), 1u);
    h.Run(1.5f);
    EXPECT_NEAR(pickup->transform()->position().y, -4.213f, 1e-3f);
}

TEST_F(PlayBoardTest, RowPositionThatIndexesNothingStartsOnTheSpawnLine) {
    ClearAllBut(nullptr);
    Field()->SpwanBlock(42, 3);
    EXPECT_TRUE(h.Logged("Row position 42 is outside the 10 row positions; the row starts on the spawn line."));
    const BlockGroup* row = Field()->blockGroups.back();
    EXPECT_EQ(row->id, 0);
    EXPECT_NEAR(row->transform()->position().y, 4.5f, 1e-4f);
}
