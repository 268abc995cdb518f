#pragma once
// What a game ends with, in one canonical form: the turn, the score, the ball count, the
// rocket's charge and every row with its blocks. Two runs that end alike give the same bytes,
// so one hash tells whether a replay played the game it was recorded from.

#include <cstdint>
#include <string>
#include <vector>

struct RunState {
    struct Block {
        int column = 0;
        bool pickup = false;
        int count = 0;
    };
    struct Row {
        // Row position: 0 is the spawn line.
        int position = 0;
        // By column.
        std::vector<Block> blocks;
    };

    int turn = 0;
    int score = 0;
    int balls = 0;
    int rocketCharge = 0;
    // Oldest (lowest) first, as the field holds them.
    std::vector<Row> rows;

    // The play scene's state now (zeros and no rows without a play scene).
    static RunState Capture();
    // The canonical bytes: every number little-endian, 32 bits.
    std::string Bytes() const;
    // FNV-1a 64 of Bytes().
    uint64_t Hash() const;
    // The column (0 = leftmost) of a block centred at world x.
    static int ColumnAt(float x);
};
