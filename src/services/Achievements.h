#pragma once
// Milestones that unlock achievements as one plays. They are checked when a turn ends and
// when a game ends (never on a ball contact), and each is reported once through
// GameServicesSync.

#include <array>
#include <cstdint>
#include <string_view>

#include "services/GPGSIds.h"

class Achievements {
public:
    Achievements() = delete;

    // What a milestone measures.
    enum class Measure { Turn, BlocksBroken, Combo, AllClears, GamesPlayed };
    struct Milestone {
        std::string_view id;
        Measure measure;
        long goal;  // reached at this value or more
    };
    static constexpr std::array<Milestone, 8> kMilestones = {{
        {GPGSIds::achievement_first_game, Measure::GamesPlayed, 1},
        {GPGSIds::achievement_turn_50, Measure::Turn, 50},
        {GPGSIds::achievement_turn_100, Measure::Turn, 100},
        {GPGSIds::achievement_turn_200, Measure::Turn, 200},
        {GPGSIds::achievement_blocks_1000, Measure::BlocksBroken, 1000},
        {GPGSIds::achievement_blocks_10000, Measure::BlocksBroken, 10000},
        {GPGSIds::achievement_combo_10, Measure::Combo, 10},
        {GPGSIds::achievement_all_clear, Measure::AllClears, 1},
    }};

    // Where the player stands when a turn or a game ends.
    struct Progress {
        int turn = 0;           // turn reached in this game
        long blocksBroken = 0;  // blocks broken in all games, this one included
        int combo = 0;          // highest combo counted
        long allClears = 0;     // all clears in all games, this one included
        long gamesPlayed = 0;   // finished games
    };

    // Bit i is set when kMilestones[i] is reached.
    static uint32_t Reached(const Progress& progress);
    // At the end of a turn: turn is the turn now starting, combo that of the turn just played;
    // the totals are the profile's plus this game's blocks broken and all clears so far.
    static void CheckTurnEnd(int turn, int combo, int gameBlocksBroken, int gameAllClears);
    // When a game has ended at turn with its highest combo, and its counters are in the
    // profile's totals.
    static void CheckGameEnd(int turn, int highestCombo);

private:
    static void UnlockReached(uint32_t reached);
};
