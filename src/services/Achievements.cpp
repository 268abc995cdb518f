/*
 * Turns a player's progress into unlocked milestones. The checks fill a Progress, Reached compares
 * it with the goals in kMilestones and returns a bit mask, and UnlockReached hands the set bits to
 * GameServicesSync. Nothing is remembered here, so a milestone reached earlier is passed on again
 * and GameServicesSync::Unlock decides what is left to do.
 */
#include "services/Achievements.h"

#include "profile/GameData.h"
#include "services/GameServicesSync.h"

long Achievements::Measured(const Progress& p, Measure measure) {
    switch (measure) {
        case Achievements::Measure::Turn: return p.turn;
        case Achievements::Measure::BlocksBroken: return p.blocksBroken;
        case Achievements::Measure::Combo: return p.combo;
        case Achievements::Measure::AllClears: return p.allClears;
        case Achievements::Measure::GamesPlayed: return p.gamesPlayed;
    }
    return 0;
}

Achievements::Progress Achievements::Stored() {
    Progress p;
    p.turn = GameData::BestTurn();
    p.combo = GameData::CountHighestCombo();
    p.blocksBroken = GameData::CountBreakBricks();
    p.allClears = GameData::CountAllClear();
    p.gamesPlayed = GameData::CountPlay();
    return p;
}

std::string_view Achievements::Unit(Measure measure) {
    switch (measure) {
        case Measure::Turn: return "turns";
        case Measure::BlocksBroken: return "blocks";
        case Measure::Combo: return "combo";
        case Measure::AllClears: return "all clears";
        case Measure::GamesPlayed: return "games";
    }
    return "";
}

uint32_t Achievements::Reached(const Progress& progress) {
    uint32_t reached = 0;
    // Bit i stands for index i, so the table must stay within 32 entries. Turn 120 with the other
    // values at 0 passes the goals at indexes 1 and 2, giving 2 + 4 = 6.
    for (size_t i = 0; i < kMilestones.size(); ++i)
        if (Measured(progress, kMilestones[i].measure) >= kMilestones[i].goal) reached |= 1u << i;
    return reached;
}

void Achievements::CheckTurnEnd(int turn, int combo, int gameBlocksBroken, int gameAllClears) {
    Progress p;
    p.turn = turn;
    p.combo = combo;
    // The profile does not hold this game's counts yet: 980 stored blocks and 25 new ones make
    // 1005, which reaches the goal of 1000.
    p.blocksBroken = static_cast<long>(GameData::CountBreakBricks()) + gameBlocksBroken;
    p.allClears = static_cast<long>(GameData::CountAllClear()) + gameAllClears;
    p.gamesPlayed = GameData::CountPlay();
    UnlockReached(Reached(p));
}

void Achievements::CheckGameEnd(int turn, int highestCombo) {
    Progress p;
    p.turn = turn;
    p.combo = highestCombo;
    // This game's counts are in the totals by now, so they are not added again.
    p.blocksBroken = GameData::CountBreakBricks();
    p.allClears = GameData::CountAllClear();
    p.gamesPlayed = GameData::CountPlay();
    UnlockReached(Reached(p));
}

void Achievements::CheckStored() { UnlockReached(Reached(Stored())); }

void Achievements::UnlockReached(uint32_t reached) {
    for (size_t i = 0; i < kMilestones.size(); ++i)
        if (reached & (1u << i)) GameServicesSync::Unlock(kMilestones[i].id, kMilestones[i].gems);
}
