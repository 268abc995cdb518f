#pragma once
// Milestones that unlock achievements as one plays. They are checked when a turn ends and
// when a game ends (never on a ball contact), and each is reported once through
// GameServicesSync. Reaching one grants its few gems, once, with the unlock.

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
        long goal;               // reached at this value or more
        int gems;                // granted once, when reached
        std::string_view badge;  // sprite of its icon
    };
    static constexpr std::array<Milestone, 8> kMilestones = {{
        {GPGSIds::achievement_first_game, Measure::GamesPlayed, 1, 2, "badge_first_game"},
        {GPGSIds::achievement_turn_50, Measure::Turn, 50, 5, "badge_turn_50"},
        {GPGSIds::achievement_turn_100, Measure::Turn, 100, 10, "badge_turn_100"},
        {GPGSIds::achievement_turn_200, Measure::Turn, 200, 20, "badge_turn_200"},
        {GPGSIds::achievement_blocks_1000, Measure::BlocksBroken, 1000, 5, "badge_blocks_1000"},
        {GPGSIds::achievement_blocks_10000, Measure::BlocksBroken, 10000, 15, "badge_blocks_10000"},
        {GPGSIds::achievement_combo_10, Measure::Combo, 10, 5, "badge_combo_10"},
        {GPGSIds::achievement_all_clear, Measure::AllClears, 1, 3, "badge_all_clear"},
    }};

    // Where the player stands when a turn or a game ends.
    struct Progress {
        int turn = 0;           // turn reached in this game
        long blocksBroken = 0;  // blocks broken in all games, this one included
        int combo = 0;          // highest combo counted
        long allClears = 0;     // all clears in all games, this one included
        long gamesPlayed = 0;   // finished games
    };

    // Where the stored profile stands on each measure (best turn, lifetime totals).
    static Progress Stored();
    // What the milestone counts, shown after its numbers ("blocks", "games").
    static std::string_view Unit(Measure measure);
    // The measured value of progress.
    static long Measured(const Progress& progress, Measure measure);

    // Bit i is set when kMilestones[i] is reached.
    static uint32_t Reached(const Progress& progress);
    // At the end of a turn: turn is the turn now starting, combo that of the turn just played;
    // the totals are the profile's plus this game's blocks broken and all clears so far.
    static void CheckTurnEnd(int turn, int combo, int gameBlocksBroken, int gameAllClears);
    // When a game has ended at turn with its highest combo, and its counters are in the
    // profile's totals.
    static void CheckGameEnd(int turn, int highestCombo);

    // Unlocks what the stored profile has reached already (its best turn and lifetime totals),
    // so a profile that got there before a check ran is rewarded too.
    static void CheckStored();

private:
    static void UnlockReached(uint32_t reached);
};
