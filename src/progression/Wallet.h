#pragma once
// Spending and granting currency together with what it pays for: every change to coins, gems,
// unlocks and purchases goes through one profile transaction here, so a crash keeps both
// sides or neither.

#include <functional>
#include <string>
#include <string_view>

#include "progression/CostType.h"

class Wallet {
public:
    Wallet() = delete;

    // False while the profile runs from memory (it cannot be saved on this device right now).
    static bool CanSave();
    // The stored balance of a currency (0 for Default and Ads).
    static int Balance(CostType currency);
    // Takes cost of the currency and runs unlock, in one transaction; false (nothing changed)
    // when the balance is short or the profile refused the writes.
    static bool Spend(CostType currency, int cost, const std::function<void()>& unlock);
    // Runs writes in one transaction; true when they were kept.
    static bool Atomically(const std::function<void()>& writes);

    // A refused purchase: a 1.5 s toast with text and the error sound.
    static void Refuse(std::string_view text);
    // The refusal of a spend that failed: not enough of the currency, or a profile that refused the writes.
    static void RefuseSpend(CostType currency, int cost);

    // Profile key recording that a purchase token was granted.
    static std::string KeyPurchaseGranted(std::string_view token);
    // True when the token's purchase has been granted already.
    static bool PurchaseGranted(std::string_view token);
    enum class Grant { Added, AlreadyGranted, NotSaved };
    // Adds gems for a purchase token and records the token, in one transaction; a token
    // granted before adds nothing.
    static Grant GrantPurchase(std::string_view token, int gems);
};
