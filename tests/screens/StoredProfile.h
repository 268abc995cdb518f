/*
 * Predicts what a finished game does to the stored profile, so that a test can compare the
 * prediction with what was really stored. A test can write a starting profile, let the result
 * screen run, read the profile back and compare it with the starting one folded by After. Equality
 * covers every field, and the stream operator makes a mismatch readable.
 */
#pragma once
// A finished game and every stored total it changes, for the result's tests: read and written
// as one value, and folded together by the result's rules.

#include <ostream>

#include "harness/Harness.h"
#include "profile/GameData.h"
#include "screens/CtrResult.h"

// What the play scene hands the result.
struct Game {
    int score = 0;
    int turn = 1;
    // Bricks broken. Below 1 the game earns neither experience nor coins, though it still counts
    // as played.
    int broken = 0;
    int lucky = 0;
    int allClear = 0;
};

// Every stored total a finished game changes.
struct StoredProfile {
    int coins = 0;
    int bestScore = 0;
    // The turn reached in the best-scoring game, not the highest turn ever reached.
    int bestTurn = 0;
    int level = 1;
    float exp = 0.0f;
    int countPlay = 0;
    int countBreakBricks = 0;
    int countLuckyBonus = 0;
    int countAllClear = 0;
    // The score of the latest game, replaced each time even when it is lower.
    int savedScore = 0;
    int savedTurn = 0;

    bool operator==(const StoredProfile&) const = default;

    // The values fill the fields by position, so their order must follow the declarations above. A
    // missing level reads as 1, the same as the field's default.
    static StoredProfile Read(const Harness& h) {
        const auto p = h.Prefs();
        return {p.GetInt("Coin"),
                p.GetInt("BestScore"),
                p.GetInt("BestTurn"),
                p.GetInt("PlayerLevel", 1),
                p.GetFloat("PlayerExp"),
                p.GetInt("CountPlay"),
                p.GetInt("CountBreakBricks"),
                p.GetInt("CountLuckyBonus"),
                p.GetInt("CountAllClear"),
                p.GetInt("Save_Score"),
                p.GetInt("Save_Turn")};
    }
    // Sets all eleven keys, so nothing of an earlier profile shows through in a later Read.
    void Write(const Harness& h) const {
        const auto p = h.Prefs();
        p.SetInt("Coin", coins);
        p.SetInt("BestScore", bestScore);
        p.SetInt("BestTurn", bestTurn);
        p.SetInt("PlayerLevel", level);
        p.SetFloat("PlayerExp", exp);
        p.SetInt("CountPlay", countPlay);
        p.SetInt("CountBreakBricks", countBreakBricks);
        p.SetInt("CountLuckyBonus", countLuckyBonus);
        p.SetInt("CountAllClear", countAllClear);
        p.SetInt("Save_Score", savedScore);
        p.SetInt("Save_Turn", savedTurn);
    }

    // This profile once game has been folded into it, by the rules of the result.
    StoredProfile After(const Game& game) const {
        StoredProfile p = *this;
        p.countPlay += 1;
        p.countBreakBricks += game.broken;
        p.countLuckyBonus += game.lucky;
        p.countAllClear += game.allClear;
        // A tie keeps the old record: with a best of 500 at turn 12, a game of 500 at turn 30
        // changes nothing, while 501 stores 501 and 30 together.
        if (game.score > p.bestScore) {
            p.bestScore = game.score;
            p.bestTurn = game.turn;
        }
        p.savedScore = game.score;
        p.savedTurn = game.turn;
        if (game.broken >= 1) {
            // The rewards come from CtrResult's own formulas, so a comparison with After tests how
            // they are applied and stored, not the amounts themselves.
            const GameData::ExpChain chain = GameData::LevelChain(
                p.level, p.exp, CtrResult::ExpReward(game.turn, game.score, game.lucky, game.allClear));
            p.level = chain.level;
            // Narrowed to the stored type, because the equality above compares the experience
            // exactly.
            p.exp = static_cast<float>(chain.exp);
            p.coins += CtrResult::CoinReward(game.turn, game.score, game.lucky, game.allClear);
        }
        return p;
    }
};

// Lets the test library print both profiles when they differ. It is inline because several test
// files may include this header.
inline std::ostream& operator<<(std::ostream& out, const StoredProfile& p) {
    return out << "{coins " << p.coins << ", best " << p.bestScore << "/" << p.bestTurn << ", level " << p.level
               << " exp " << p.exp << ", played " << p.countPlay << ", bricks " << p.countBreakBricks << ", lucky "
               << p.countLuckyBonus << ", all clear " << p.countAllClear << ", saved " << p.savedScore << "/"
               << p.savedTurn << "}";
}
