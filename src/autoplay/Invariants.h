#pragma once
// Checks that an autoplayed run must never break. Each check writes an error line to the
// development log describing the fault and returns false; the run then stops and fails.

#include <cstddef>
#include <string>

class Invariants {
public:
    // Live objects allowed above the first game's count at the start of a later game.
    static constexpr size_t kObjectSlack = 24;

    // A turn has just opened: the launcher holds its full volley and no ball is in flight
    // or out of its pool.
    bool CheckTurnOpen();
    // Every registered pool is live, and every copy it made is in exactly one of its lists or
    // destroyed: listed copies are live and listed once, ready copies are hidden under the pool,
    // and no child of a pool object is missing from its lists.
    bool CheckPools();
    // A game has just started (its first turn opened): the number of live objects stays within
    // kObjectSlack of the first game's, so nothing leaks from game to game.
    bool CheckGameStart();
    // The stored coin total is not negative.
    bool CheckCoinsNotNegative();
    // The stored coin total equals what the games granted on top of the starting total.
    bool CheckCoins(long expected);

    // Objects owned by the active and the persistent scene.
    static size_t LiveObjectCount();
    // The coin total as stored, read without the profile's own repair of damaged values.
    static long StoredCoins();

    // Object count at the start of the first game (0 before it).
    size_t baseline() const { return baseline_; }
    // Description of the last failed check ("" while none failed).
    const std::string& failure() const { return failure_; }

private:
    bool Fail(std::string text);

    size_t baseline_ = 0;
    std::string failure_;
};
