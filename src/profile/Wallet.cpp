#include "profile/Wallet.h"

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "profile/GameData.h"

bool Wallet::CanSave() { return !PlayerPrefs::RunningFromMemory(); }

int Wallet::Balance(CostType currency) {
    switch (currency) {
        case CostType::Coin: return GameData::Coin();
        case CostType::Gem: return GameData::Gem();
        default: return 0;
    }
}

bool Wallet::CanHold(CostType currency, int amount) { return GameData::CanHold(Balance(currency), amount); }

bool Wallet::Atomically(const std::function<void()>& writes) {
    PrefsTransaction transaction;
    writes();
    return Kept(transaction);
}

bool Wallet::Kept(PrefsTransaction& transaction) {
    if (transaction.Commit()) return true;
    // The labels may have shown the rolled-back totals.
    GameData::RefreshCounters();
    return false;
}

void Wallet::Add(CostType currency, int amount) {
    if (currency == CostType::Coin) GameData::AddCoin(amount);
    if (currency == CostType::Gem) GameData::AddGem(amount);
}

bool Wallet::Spend(CostType currency, int cost, const std::function<void()>& unlock) {
    if (currency != CostType::Coin && currency != CostType::Gem) return false;
    if (cost < 0) {
        Debug::LogWarning("Wallet: refused a negative price " + std::to_string(cost));
        return false;
    }
    // The balance is read under the transaction's write lock: what was checked is what is spent,
    // whatever another copy of the game spent a moment before.
    PrefsTransaction transaction;
    if (Balance(currency) < cost) return false;
    Add(currency, -cost);
    if (unlock) unlock();
    return Kept(transaction);
}

bool Wallet::Trade(CostType pay, int cost, CostType gain, int amount) {
    PrefsTransaction transaction;
    if (!CanHold(gain, amount)) return false;
    return Spend(pay, cost, [&] { Add(gain, amount); }) && Kept(transaction);
}

std::string Wallet::KeyPurchaseGranted(std::string_view token) { return "Purchase_Granted " + std::string(token); }

bool Wallet::PurchaseGranted(std::string_view token) { return PlayerPrefs::GetInt(KeyPurchaseGranted(token), 0) == 1; }

Wallet::Grant Wallet::GrantPurchase(std::string_view token, int gems) {
    if (token.empty()) return Grant::NotSaved;
    PrefsTransaction transaction;
    if (PurchaseGranted(token)) return Grant::AlreadyGranted;
    // A pack that was paid for is granted whole or not yet: saturating would lose most of it.
    if (!CanHold(CostType::Gem, gems)) return Grant::NoRoom;
    GameData::AddGem(gems);
    PlayerPrefs::SetInt(KeyPurchaseGranted(token), 1);
    return Kept(transaction) ? Grant::Added : Grant::NotSaved;
}
