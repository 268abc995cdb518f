#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PlayBoardFixture.h"
#include "platform/core/EffectRandom.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace {

class RunSeedTest : public PlayBoardTest {
protected:
    // What a row holds, left to right: 'P' for the pickup, 'B' for a numbered block, '.' for an
    // empty slot, in columns of the field.
    static std::string Layout(const BlockGroup* row) {
        std::string columns(7, '.');
        for (const BlockBase* block : row->blockBases) {
            const int column = Column(block->transform()->position().x);
            if (column >= 0 && column < 7) columns[static_cast<size_t>(column)] = block->isBall ? 'P' : 'B';
        }
        return columns;
    }

    // A fresh play scene on the given seed; the rows it deals for the turns, in the order given,
    // by turn. Between rows, whatever else may draw does so: the process's source and effects.
    std::map<int, std::string> Deal(uint32_t seed, const std::vector<int>& turns, int otherDraws) {
        Manager()->nextRunSeed = seed;
        Restart();
        std::map<int, std::string> rows;
        rows[1] = Layout(Field()->blockGroups.front());
        for (const int turn : turns) {
            for (int i = 0; i < otherDraws; ++i) {
                Random::NextUInt();
                EffectRandom::value();
            }
            Game()->turnCount = turn;
            Field()->SpwanBlock(0, turn);
            rows[turn] = Layout(Field()->blockGroups.back());
            Field()->DestroyContinueBlock();
        }
        return rows;
    }
};

TEST_F(RunSeedTest, TheRowOfATurnComesFromTheRunSeedAndTheTurnAlone) {
    const std::map<int, std::string> dealt = Deal(2024, {2, 3, 11, 40, 301}, 0);
    EXPECT_EQ(Game()->seed, 2024u);
    // Other turns first, draws of every other source in between: the same rows.
    EXPECT_EQ(Deal(2024, {301, 40, 11, 3, 2}, 13), dealt);
    EXPECT_NE(Deal(2025, {2, 3, 11, 40, 301}, 0), dealt);
}

TEST_F(RunSeedTest, AHandedSeedServesOneRunAndANormalRunDrawsItsOwn) {
    Manager()->nextRunSeed = 77;
    Restart();
    EXPECT_EQ(Game()->seed, 77u);
    EXPECT_FALSE(Manager()->nextRunSeed.has_value());

    // Without a handed seed each run picks one from the process's source: the same process
    // seed gives the same run seed, the next run another.
    Random::InitState(5);
    Restart();
    const uint32_t first = Game()->seed;
    Restart();
    const uint32_t second = Game()->seed;
    Random::InitState(5);
    Restart();
    EXPECT_EQ(Game()->seed, first);
    EXPECT_NE(second, first);
    EXPECT_NE(first, 77u);
}

}  // namespace
