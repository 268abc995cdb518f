#pragma once
// Spending and granting currency together with what it pays for: every change to coins, gems,
// unlocks and purchases goes through one profile transaction here, so a crash keeps both
// sides or neither.

#include <functional>
#include <string>
#include <string_view>

#include "profile/CostType.h"

class PrefsTransaction;

class Wallet {
public:
    Wallet() = delete;

    // False while the profile runs from memory (it cannot be saved on this device right now).
    static bool CanSave();
    // The stored balance of a currency (0 for Default and Ads).
    static int Balance(CostType currency);
    // True when amount more of the currency fits whole in its balance.
    static bool CanHold(CostType currency, int amount);
    // Takes cost of the currency and runs unlock, in one transaction that reads the balance it
    // checks; false (nothing changed) when the balance is short or the profile refused the writes.
    static bool Spend(CostType currency, int cost, const std::function<void()>& unlock);
    // Takes cost of pay and adds amount of gain, in one transaction; false (nothing changed) when
    // pay is short, gain cannot hold amount whole, or the profile refused the writes.
    static bool Trade(CostType pay, int cost, CostType gain, int amount);
    // Runs writes in one transaction; true when they were kept.
    static bool Atomically(const std::function<void()>& writes);

    // Profile key recording that a purchase token was granted.
    static std::string KeyPurchaseGranted(std::string_view token);
    // True when the token's purchase has been granted already.
    static bool PurchaseGranted(std::string_view token);
    enum class Grant { Added, AlreadyGranted, NoRoom, NotSaved };
    // Adds gems for a purchase token and records the token, in one transaction; a token
    // granted before adds nothing, and gems that cannot be held whole are not added yet.
    static Grant GrantPurchase(std::string_view token, int gems);

private:
    static void Add(CostType currency, int amount);
    // Commits the transaction; false (the counters put back) when it was rolled back.
    static bool Kept(PrefsTransaction& transaction);
};
