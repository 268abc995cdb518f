#pragma once
// What one finished game adds to the profile: its counters, its score and turn (the game a
// replay resumes), a new best, and the EXP and coins it earned. Applied in one transaction on
// top of whatever the profile holds at that moment, so an outcome the disk refused can still
// be applied later; its number, stored with it, keeps it from being applied twice. The run
// to send to the service joins the run queue in the same transaction.

#include <string>
#include <string_view>

#include "profile/GameData.h"

struct GameOutcome {
    // Number of this outcome; the profile keeps the number of the last one stored.
    int id = 0;
    GameData::GameCounts counts;
    int score = 0;
    int turn = 0;
    // The game broke a block, so it earned EXP and coins.
    bool rewarded = false;
    float expGain = 0.0f;
    int coinGain = 0;
    // Identity of the game's run record, kept with its score and turn ("" when unknown).
    std::string record;
    // The run as it is sent to the service, queued with the rest ("" sends nothing).
    std::string runBody;

    enum class Result { Stored, AlreadyStored, NotSaved };
    // Adds the outcome to the stored totals in one transaction, reading them inside it; an
    // outcome whose number is the last stored adds nothing.
    Result Store() const;

    // Key of the number of the last outcome stored.
    static constexpr std::string_view kKeyLastOutcome = "LastOutcome";
    // The number of the last outcome stored (0 when none).
    static int LastStored();
    // The number after last, 1 after the largest: never 0 and never negative.
    static int NextId(int last);
};
