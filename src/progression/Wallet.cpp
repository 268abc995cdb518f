/*
 * Pairs each currency change with what it pays for, so that both are stored or neither is. Spend
 * and GrantPurchase check their conditions first and then hand their writes to Atomically, which
 * commits them as one transaction. After a failed Spend, RefuseSpend looks at the balance again to
 * choose the message for the player.
 */
#include "progression/Wallet.h"

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"
#include "progression/CoinGem.h"
#include "progression/GameData.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"

bool Wallet::CanSave() { return !PlayerPrefs::RunningFromMemory(); }

int Wallet::Balance(CostType currency) {
    switch (currency) {
        case CostType::Coin: return GameData::Coin();
        case CostType::Gem: return GameData::Gem();
        default: return 0;
    }
}

bool Wallet::Atomically(const std::function<void()>& writes) {
    PrefsTransaction transaction;
    writes();
    if (transaction.Commit()) return true;
    // The labels may have shown the rolled-back totals.
    if (CoinGem* display = CoinGem::Existing()) {
        display->SetCoin();
        display->SetGem();
    }
    return false;
}

bool Wallet::Spend(CostType currency, int cost, const std::function<void()>& unlock) {
    if (currency != CostType::Coin && currency != CostType::Gem) return false;
    // A negative price would pass the balance check, and taking it away would add currency.
    if (cost < 0) {
        Debug::LogWarning("Wallet: refused a negative price " + std::to_string(cost));
        return false;
    }
    // A balance equal to the cost is enough, and a cost of 0 passes even with nothing in the
    // wallet.
    if (Balance(currency) < cost) return false;
    return Atomically([&] {
        if (currency == CostType::Coin)
            GameData::AddCoin(-cost);
        else
            GameData::AddGem(-cost);
        if (unlock) unlock();
    });
}

// Profiles keep grants under this exact text; changing it would make purchases already granted
// look new.
std::string Wallet::KeyPurchaseGranted(std::string_view token) { return "Purchase_Granted " + std::string(token); }

bool Wallet::PurchaseGranted(std::string_view token) { return PlayerPrefs::GetInt(KeyPurchaseGranted(token), 0) == 1; }

Wallet::Grant Wallet::GrantPurchase(std::string_view token, int gems) {
    // Purchases without a token would all share one key, so the first grant would block the rest.
    if (token.empty()) return Grant::NotSaved;
    if (PurchaseGranted(token)) return Grant::AlreadyGranted;
    const bool kept = Atomically([&] {
        GameData::AddGem(gems);
        // Recorded in the same commit as the gems: a token saved alone would lose the purchase,
        // and gems saved alone could be granted again.
        PlayerPrefs::SetInt(KeyPurchaseGranted(token), 1);
    });
    return kept ? Grant::Added : Grant::NotSaved;
}

void Wallet::Refuse(std::string_view text) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_common_sfx_error);
    CommonUI::Toast(text);
}

void Wallet::RefuseSpend(CostType currency, int cost) {
    // Works only after a failed Spend, which leaves the balance unchanged. For a cost of 300, a
    // balance of 500 means the save failed, and 250 means too few coins or gems.
    if (Balance(currency) >= cost) {
        Refuse(CommonUI::kCannotSaveToast);
        return;
    }
    Refuse(currency == CostType::Coin ? "Not enough coin." : "Not enough gem.");
}
