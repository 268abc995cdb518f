#pragma once
// What the player hears and sees when the economy says no: a 1.5 s toast and the error sound,
// with the words that fit why.

#include <string_view>

#include "profile/CostType.h"

class Refusal {
public:
    Refusal() = delete;

    static constexpr std::string_view kNoRoomForCoins = "You cannot hold that many coins.";
    static constexpr std::string_view kNoRoomForGems = "You cannot hold that many gems.";

    // A refusal with text.
    static void Show(std::string_view text);
    // A spend that failed: not enough of the currency, or a profile that refused the writes.
    static void Spend(CostType currency, int cost);
    // A trade that failed: no room for what it buys, or as Spend.
    static void Trade(CostType pay, int cost, CostType gain, int amount);
    // A paid amount the balance cannot hold whole.
    static void NoRoom(CostType currency);
};
