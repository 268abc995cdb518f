/*
 * Checks the rules of the field's rows and blocks on a running play scene: how rows are rolled,
 * filled, moved down and removed, and how blocks and pickups answer balls. Each test starts from
 * the fixture's board, whose list of rows runs from the oldest and lowest at the front to the
 * newest at the back. State such as the turn count, the combo or a block's count is set directly,
 * then either a single method is called or frames are run so that physics decides. Results are
 * read back from the game, the run's totals, the launcher, the object pools and the physics world,
 * which these rules share.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "PlayBoardFixture.h"
#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace {

// Pickups share the list with numbered blocks, so the cast picks out the first numbered one. Null
// means the row has none left, which ends the loop in the all-clear test and is asserted against
// elsewhere.
Block* FirstBlock(const BlockGroup* row) {
    for (BlockBase* block : row->blockBases)
        if (auto* numbered = dynamic_cast<Block*>(block)) return numbered;
    return nullptr;
}

// Walks from the newest row back, so a block is found even when older rows have been emptied. Null
// only when no row holds a numbered block.
Block* AnyBlock(const CtrBlock* field) {
    for (auto it = field->blockGroups.rbegin(); it != field->blockGroups.rend(); ++it)
        if (Block* block = FirstBlock(*it)) return block;
    return nullptr;
}

// Null once the pickup is collected, because collecting takes it off the row's list.
BlockBall* Pickup(const BlockGroup* row) {
    for (BlockBase* block : row->blockBases)
        if (auto* pickup = dynamic_cast<BlockBall*>(block)) return pickup;
    return nullptr;
}

// Index of the block's picture in the field's pictures, -1 when it shows none of them.
int PictureIndex(const Block* block) {
    const auto& sprites = CtrBlock::instance()->blockSprites;
    const auto it = std::find(sprites.begin(), sprites.end(), block->mySprite->sprite);
    return it == sprites.end() ? -1 : static_cast<int>(it - sprites.begin());
}

// A ball of the launcher's own template, flying straight up from below a point of the field.
Rigidbody2D* BallBelow(const Vector3& target, float distance, float speed) {
    GameObject* ball = PoolManager::Spawn(Player::instance()->selectBall, {target.x, target.y - distance, 0.0f}, 0.0f);
    auto* body = ball->GetComponent<Rigidbody2D>();
    // With the distance of 2 and speed of 10 used below, the ball needs about 0.2 s to reach its
    // target, well inside the 0.5 s waits.
    body->velocity({0.0f, speed});
    return body;
}

}  // namespace

// The size counts the pickup too, so 2 to 4 objects means one pickup and one to three numbered
// blocks. The pickup also carries the turn's count of 1, although it shows no number.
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

// Rolls only the object count, without building rows, and compares how often each size comes up
// with the table. A size outside the band fails by itself, however rare it is.
TEST_F(PlayBoardTest, RowSizesFollowTheTurnBands) {
    struct Band {
        int turn;
        std::map<int, double> chance;  // objects in the row -> probability
    };
    // The chances of a band sum to 1 and the sizes include the pickup. Pairs such as 10 and 11, 50
    // and 51 or 300 and 301 stand on both sides of a change, so a limit shifted by one turn shows
    // up.
    const Band bands[] = {
        {1, {{2, 0.21}, {3, 0.30}, {4, 0.49}}},
        {10, {{2, 0.21}, {3, 0.30}, {4, 0.49}}},
        {11, {{2, 0.06}, {3, 0.30}, {4, 0.40}, {5, 0.24}}},
        {25, {{3, 0.26}, {4, 0.35}, {5, 0.25}, {6, 0.14}}},
        {31, {{3, 0.11}, {4, 0.30}, {5, 0.35}, {6, 0.24}}},
        {50, {{3, 0.06}, {4, 0.30}, {5, 0.40}, {6, 0.24}}},
        {51, {{4, 0.31}, {5, 0.40}, {6, 0.29}}},
        {70, {{4, 0.26}, {5, 0.40}, {6, 0.34}}},
        {71, {{4, 0.21}, {5, 0.40}, {6, 0.39}}},
        {100, {{4, 0.16}, {5, 0.40}, {6, 0.44}}},
        {101, {{5, 0.41}, {6, 0.59}}},
        {300, {{5, 0.31}, {6, 0.69}}},
        {301, {{6, 1.0}}},
        {5000, {{6, 1.0}}},
    };
    // The game's own roll: the row reads the controller's turn and draws from the seeded source.
    BlockGroup* row = Field()->blockGroups.front();
    constexpr int kRows = 20000;
    for (const Band& band : bands) {
        SCOPED_TRACE("turn " + std::to_string(band.turn));
        Game()->turnCount = band.turn;
        std::map<int, int> seen;
        for (int i = 0; i < kRows; ++i) ++seen[row->GetBlockCount()];
        for (const auto& [count, hits] : seen) EXPECT_TRUE(band.chance.count(count)) << count << " objects";
        for (const auto& [count, p] : band.chance) {
            // A size that was never rolled is inserted here as 0 and fails against its chance. The
            // check for unexpected sizes must therefore run before this loop adds keys.
            const double observed = static_cast<double>(seen[count]) / kRows;
            const double sigma = std::sqrt(p * (1.0 - p) / kRows);
            // Four standard deviations are allowed: for p = 0.30, sigma is sqrt(0.21 / 20000),
            // about 0.0032, so the share may be off by about 0.013. For p = 1 sigma is 0, and the
            // 1e-9 keeps the tolerance above zero.
            EXPECT_NEAR(observed, p, 4.0 * sigma + 1e-9) << count << " objects";
        }
    }
}

TEST_F(PlayBoardTest, RowFillsAtMostEverySlotOnceWithThePickupFirst) {
    struct Case {
        int slots;
        size_t objects;
    };
    // From turn 301 every row has six objects; a field with fewer slots fills them all.
    const Case cases[] = {{7, 6}, {4, 4}, {1, 1}};
    // Kept as a copy because the field's own list is shortened for each case and put back at the
    // end.
    const std::vector<Transform*> allSlots = Field()->firstTransform;
    Game()->turnCount = 301;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots");
        ClearAllBut(nullptr);
        Field()->firstTransform.assign(allSlots.begin(), allSlots.begin() + c.slots);
        Field()->SpwanBlock(0, 301);
        const BlockGroup* row = Field()->blockGroups.back();
        // The row gets the smaller of six and the number of slots: with 4 slots that is the pickup
        // and three blocks, with 1 slot the pickup alone.
        ASSERT_EQ(row->blockBases.size(), c.objects);
        EXPECT_TRUE(row->blockBases.front()->isBall);
        std::vector<float> xs;
        for (const BlockBase* block : row->blockBases) {
            EXPECT_EQ(block->isBall, block == row->blockBases.front());
            EXPECT_EQ(block->blockHealth, 301);
            EXPECT_EQ(block->transform()->parent(), row->transform());
            xs.push_back(block->transform()->position().x);
        }
        std::sort(xs.begin(), xs.end());
        // Sorting brings equal positions together, and objects in one slot would have exactly the
        // same x, so no tolerance is needed.
        EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << "two objects share a slot";
        Field()->DestroyContinueBlock();
    }
    Field()->firstTransform = allSlots;
}

// The game ends when a row reaches the line still holding anything, even a pickup. In all three
// cases the row itself leaves the list and is switched off.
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
        // A case may end the game, so the next one needs a new board. The macro stops this test if
        // the restart fails fatally, which would otherwise only leave the helper.
        ASSERT_NO_FATAL_FAILURE(Restart());
        BlockGroup* target = Field()->blockGroups.front();
        // A copy, because Destory takes objects off the row's own list while the loop walks them.
        std::vector<BlockBase*> held = target->blockBases;
        bool keptBlock = false;
        for (BlockBase* block : held) {
            // Keeps the pickup if the case asks for it, and at most one numbered block: once
            // keptBlock is set, the remaining blocks are destroyed.
            if (block->isBall ? c.keepPickup : (c.keepBlock && !keptBlock)) {
                keptBlock = keptBlock || !block->isBall;
                continue;
            }
            block->Destory();
        }
        // Eight turns bring the row to id 8, the last place where it does no harm; the ninth turn,
        // below, takes it to the removal line. Other rows are cleared before each turn so that
        // only this one can decide the result.
        for (int i = 0; i < 8; ++i) {
            ClearAllBut(target);
            Advance();
        }
        EXPECT_FALSE(Game()->isGameOver);
        EXPECT_EQ(target->id, 8);
        ClearAllBut(target);
        Advance();
        EXPECT_EQ(Game()->isGameOver, c.gameOver);
        EXPECT_EQ(std::count(Field()->blockGroups.begin(), Field()->blockGroups.end(), target), 0);
        EXPECT_FALSE(target->gameObject()->activeSelf());
    }
}

TEST_F(PlayBoardTest, ARowMovesDownOutsideThePhysicsWorldAndIsSolidWhereItArrives) {
    const int blocks = LayerMask::GetMask({"Block"});
    BlockGroup* row = Field()->blockGroups.front();
    std::vector<BlockBase*> held = row->blockBases;
    // Positions before the move, needed to show that no collider stays behind at the old place.
    std::vector<Vector2> from;
    for (const BlockBase* block : held) from.push_back(block->transform()->position().xy());
    // The move takes 0.2 s, so the 0.1 s run stops half way and the later 0.4 s goes well past its
    // end.
    Field()->NextTurn(0.2f);
    h.Run(0.1f);
    // Half way down nothing of the row is in the world, neither where it was nor where it is.
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(Physics2D::OverlapPoint(from[i], blocks), nullptr);
        EXPECT_EQ(Physics2D::OverlapPoint(held[i]->transform()->position().xy(), blocks), nullptr);
    }
    h.Run(0.4f);
    for (const BlockBase* block : held) {
        if (block->isBall) continue;  // a pickup is a trigger, which point queries pass through
        const Collider2D* found = Physics2D::OverlapPoint(block->transform()->position().xy(), blocks);
        EXPECT_EQ(found, block->GetComponent<Collider2D>());
        // The blocks of a row share one height, so the first old position serves for all of them.
        EXPECT_NEAR(block->transform()->position().y, from.front().y - PlayLayout::kCell, 1e-4f);
    }
}

TEST_F(PlayBoardTest, CopiesOfARowTakenAwayMidMoveComeBackSolid) {
    // The first row rides down to the removal line, where it goes with all it holds.
    std::vector<BlockBase*> gone = Field()->blockGroups.front()->blockBases;
    // Pickups are triggers, which the point query below would not find, so only solid blocks are
    // followed.
    std::erase_if(gone, [](const BlockBase* block) { return block->isBall; });
    for (int i = 0; i < 9; ++i) {
        ClearAllBut(Field()->blockGroups.front());
        Advance();
    }
    ASSERT_TRUE(Game()->isGameOver);
    for (const BlockBase* block : gone) ASSERT_FALSE(block->gameObject()->activeSelf());
    // Rows built until one of those copies is in play again: it is in the world there.
    const int blocks = LayerMask::GetMask({"Block"});
    // Which copies the pool hands out is not fixed here, so rows are built until one of the
    // followed blocks turns up. The final check on this counter keeps the test from passing
    // without having examined any.
    int reused = 0;
    for (int i = 0; i < 100 && reused == 0; ++i) {
        Field()->SpwanBlock(0, 5);
        for (BlockBase* block : gone) {
            if (!block->gameObject()->activeSelf()) continue;
            ++reused;
            // Queried right after spawning, with no frame in between: the collider must be in the
            // world as soon as the row is built.
            EXPECT_EQ(Physics2D::OverlapPoint(block->transform()->position().xy(), blocks),
                      block->GetComponent<Collider2D>());
        }
        // Takes up to four of the lowest rows off the field, so rows do not pile up and their
        // copies can be used again.
        Field()->DestroyContinueBlock();
    }
    EXPECT_GT(reused, 0);
}

TEST_F(PlayBoardTest, ContinueTakesTheFourLowestRows) {
    for (int i = 0; i < 5; ++i) Advance();
    ASSERT_EQ(Field()->blockGroups.size(), 6u);
    // Five turns add five rows to the first. Taking four from the front of six leaves the last
    // two, remembered here in their order.
    const std::vector<BlockGroup*> newest(Field()->blockGroups.end() - 2, Field()->blockGroups.end());
    const int broken = Manager()->countBreakeBrick;
    // Drops the sounds of the five turns, so the count below covers the continue alone.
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

// Damage beyond the remaining count stops at zero: 2 hit by 3 leaves 0, not -1. The combo and the
// broken total rise by one only when the block breaks.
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
        // A surviving block is removed so that the next case does not pick it up again, and the
        // turn that follows brings a new row to choose from.
        if (!c.broken) block->Destory();
        Advance();
        Game()->comboCount = 0;
    }
}

// The contacts are passed in by hand, one right after the other, as when two balls touch a block
// in the same physics step. The first uses up the count of 1; the second must add no break, combo
// or effect.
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
    // The first row may have held a single numbered block, already broken above, so there may be
    // none left to try.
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

TEST_F(PlayBoardTest, PictureFollowsTurnAndRemainingCount) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    struct ByTurn {
        int turn;
        int picture;
    };
    // At first the picture changes every five turns: turn 14 gives 2 and turn 15 gives 3. Turn 500
    // gives 23, the last of the 24 pictures.
    const ByTurn byTurn[] = {{1, 0},  {4, 0},  {5, 1},  {9, 1},  {10, 2},   {14, 2},
                             {15, 3}, {19, 3}, {20, 4}, {23, 4}, {100, 21}, {500, 23}};
    for (const ByTurn& c : byTurn) {
        Game()->turnCount = c.turn;
        block->SetData(c.turn);
        EXPECT_EQ(PictureIndex(block), c.picture) << "turn " << c.turn;
    }

    // A block of turn 20 steps down a picture every five points.
    Game()->turnCount = 20;
    block->SetData(20);
    // Indexed by the remaining count, with picture = count / 5: 19 left gives 3, 5 left gives 1, 4
    // left gives 0. Entry 0 is a filler, since the loop stops at 1.
    const int byCount[] = {-1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
    for (int remaining = 19; remaining >= 1; --remaining) {
        block->TakeDamage(1);
        ASSERT_EQ(block->blockHealth, remaining);
        EXPECT_EQ(PictureIndex(block), byCount[remaining]) << remaining << " left";
    }
    EXPECT_EQ(block->textHealht->text(), "1");
}

TEST_F(PlayBoardTest, CountStaysInsideItsBlock) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    TextRenderer* label = block->textHealht;
    // Read while the label still shows a short count, so it is the full size that later counts
    // must return to.
    const float templateSize = label->fontSize();
    const float labelScale = label->transform()->localScale().x;
    for (const int count : {7, 1234, 987654, 2000000000}) {
        SCOPED_TRACE(count);
        block->SetData(count);
        // The label's size is measured before its own scale, so it is multiplied by that scale to
        // compare with the block.
        EXPECT_LT(label->size().x * labelScale, PlayLayout::kBlockSize);
    }
    // A short count goes back to the full size, also after a hit.
    block->SetData(120000);
    EXPECT_LT(label->fontSize(), templateSize);
    block->SetData(12);
    EXPECT_FLOAT_EQ(label->fontSize(), templateSize);
    block->TakeDamage(1);
    EXPECT_EQ(label->text(), "11");
    EXPECT_FLOAT_EQ(label->fontSize(), templateSize);
}

TEST_F(PlayBoardTest, StoredTurnThatIndexesNoPictureFallsBackToPictureZero) {
    Block* block = FirstBlock(Field()->blockGroups.front());
    ASSERT_NE(block, nullptr);
    // Turn -7 leads to picture index -1, as the expected message shows. The block must still take
    // picture 0 and go on counting down when hit.
    Game()->turnCount = -7;
    block->SetData(3);
    EXPECT_EQ(PictureIndex(block), 0);
    EXPECT_TRUE(h.Logged("Block picture -1 is outside the 24 block pictures; using picture 0."));
    block->TakeDamage(1);
    EXPECT_EQ(block->blockHealth, 2);
    EXPECT_EQ(PictureIndex(block), 0);
}

TEST_F(PlayBoardTest, BlocksAreSolidAndPickupsLetBallsThrough) {
    BlockGroup* row = Field()->blockGroups.front();
    Block* block = FirstBlock(row);
    BlockBall* pickup = Pickup(row);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(pickup, nullptr);
    // With a count of 5 the block survives the hit, so one bounce is seen as exactly one point
    // lost.
    block->SetData(5);

    const Vector3 blockAt = block->transform()->position();
    Rigidbody2D* bounced = BallBelow(blockAt, 2.0f, 10.0f);
    ASSERT_TRUE(h.RunUntil([bounced] { return bounced->velocity().y < 0.0f; }, 0.5f)) << "the ball went through";
    EXPECT_LT(bounced->position().y, blockAt.y);
    EXPECT_EQ(block->blockHealth, 4);
    EXPECT_FALSE(block->isDestory);

    const Vector3 pickupAt = pickup->transform()->position();
    Rigidbody2D* passing = BallBelow(pickupAt, 2.0f, 10.0f);
    ASSERT_TRUE(h.RunUntil([passing, pickupAt] { return passing->position().y > pickupAt.y + 0.2f; }, 0.5f));
    EXPECT_GT(passing->velocity().y, 0.0f);
    // An unchanged x together with upward speed shows that the pickup did not deflect the ball.
    EXPECT_NEAR(passing->position().x, pickupAt.x, 1e-3f);
    ASSERT_EQ(Player::instance()->addBallBlock.size(), 1u);
    EXPECT_EQ(Player::instance()->addBallBlock.front(), pickup);
}

TEST_F(PlayBoardTest, AllClearWaitsForTheLastPickup) {
    BlockGroup* row = Field()->blockGroups.front();
    BlockBall* pickup = Pickup(row);
    ASSERT_NE(pickup, nullptr);
    // Totals are compared with their value at the start: breaking the last numbered block must not
    // raise this one while the pickup is still in the row.
    const int clears = Manager()->countAllClear;
    while (Block* block = FirstBlock(row)) block->TakeDamage(block->blockHealth);
    h.Run(0.1f);
    EXPECT_EQ(Manager()->countAllClear, clears);

    GameObject* ball = ActiveScene()->CreateObject("TestBall");
    ball->tag = "Ball";
    // Placed far off the field so that its real collider touches nothing, and only the direct
    // calls below reach the pickup.
    ball->transform()->position({40.0f, 40.0f, 0.0f});
    auto* collider = ball->AddComponent<CircleCollider2D>(0.1f);
    pickup->OnTriggerEnter2D(collider);
    EXPECT_EQ(Manager()->countAllClear, clears + 1);
    EXPECT_TRUE(row->blockBases.empty());
    ASSERT_EQ(Player::instance()->addBallBlock.size(), 1u);
    EXPECT_EQ(Player::instance()->addBallBlock.front(), pickup);
    // The collected pickup now hangs under the game instead of its row, and it comes to rest at
    // the height checked at the end.
    EXPECT_EQ(pickup->transform()->parent(), Game()->transform());
    EXPECT_EQ(SoundCount("sound_play_sfx_addball"), 1);

    // A second ball through the same pickup collects nothing more.
    pickup->OnTriggerEnter2D(collider);
    EXPECT_EQ(Player::instance()->addBallBlock.size(), 1u);
    h.Run(1.5f);
    EXPECT_NEAR(pickup->transform()->position().y, -4.213f, 1e-3f);
}

// Position 42 falls back to id 0, so the row stands at y 4.5 like a row of a normal turn, and the
// message names the refused value.
TEST_F(PlayBoardTest, RowPositionThatIndexesNothingStartsOnTheSpawnLine) {
    ClearAllBut(nullptr);
    Field()->SpwanBlock(42, 3);
    EXPECT_TRUE(h.Logged("Row position 42 is outside the 10 row positions; the row starts on the spawn line."));
    const BlockGroup* row = Field()->blockGroups.back();
    EXPECT_EQ(row->id, 0);
    EXPECT_NEAR(row->transform()->position().y, 4.5f, 1e-4f);
}
