/*
 * Picks the words for a refused purchase and sends them through Show, which pairs the toast with
 * the error sound.
 */
#include "shell/Refusal.h"

#include "profile/Wallet.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"

void Refusal::Show(std::string_view text) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_common_sfx_error);
    CommonUI::Toast(text);
}

void Refusal::Spend(CostType currency, int cost) {
    // The balance covers the cost, so the spend failed for another reason: with 50 held and a cost
    // of 30, the message is about saving.
    if (Wallet::Balance(currency) >= cost) {
        Show(CommonUI::kCannotSaveToast);
        return;
    }
    Show(currency == CostType::Coin ? "Not enough coin." : "Not enough gem.");
}

void Refusal::Trade(CostType pay, int cost, CostType gain, int amount) {
    if (!Wallet::CanHold(gain, amount)) {
        NoRoom(gain);
        return;
    }
    Spend(pay, cost);
}

void Refusal::NoRoom(CostType currency) { Show(currency == CostType::Coin ? kNoRoomForCoins : kNoRoomForGems); }
