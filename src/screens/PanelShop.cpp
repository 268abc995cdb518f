/*
 * Sells and gives out coins and gems in three ways: rewarded videos, coin packs traded for gems,
 * and gem packs bought through the store. Each Click method checks what it can before anything is
 * spent, and the balance changes only in a later callback. Coin packs go from Click_BuyCoin
 * through the popup to BuySuccess, gem packs from Click_BuyGem through the store to GrantPurchase.
 * The latter is static and needs no open shop; current_ serves only to show the pickup when a shop
 * exists.
 */
#include "screens/PanelShop.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Purchase.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "profile/Products.h"
#include "profile/Wallet.h"
#include "screens/PopupBuy.h"
#include "services/ADManager.h"
#include "shell/CommonUI.h"
#include "shell/GetItem.h"
#include "shell/PlayManager.h"
#include "shell/Refusal.h"
#include "shell/Utility.h"

namespace {

// Uses only a PlayManager that already exists. The result can be null, so callers test it before
// showing a pickup.
GetItem* Pickups() {
    const PlayManager* manager = PlayManager::Existing();
    return manager && manager->commonUI ? manager->commonUI->_GetItem : nullptr;
}

Vector2 PickupStart(const RectTransform* from) {
    const GetItem* pickups = Pickups();
    return pickups ? pickups->LocalPointOf(from) : Vector2{};
}

const RectTransform* RectOf(const Component* element) {
    return element ? element->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void PanelShop::Open() {
    RefreshFree();
    // Value and cost share one index: pack 0 shows 150 coins for 20 gems, pack 2 shows 1200 for
    // 140.
    for (size_t i = 0; i < textCoinValue.size(); ++i) {
        Utility::SetCount(textCoinValue[i], buyCoinValue[i]);
        Utility::SetCount(textCoinCost[i], buyCoinCost[i]);
    }
    for (size_t i = 0; i < buyGemValue.size(); ++i) Utility::SetCount(textGemValue[i], buyGemValue[i]);
    PanelBase::Open();
}

void PanelShop::RefreshFree() {
    ADManager* ads = ADManager::Instance();
    const bool ready = ads && ads->IsReady();
    Debug::Log(std::string("PanelShop: video ready ") + (ready ? "true" : "false"));
    // Only the look changes here. Click_Free does not read the alpha; it relies on whether
    // ShowRewardedVideo took the request.
    for (CanvasGroup* group : freeList)
        if (group) group->alpha = ready ? 1.0f : 0.5f;
}

void PanelShop::Click_Free(int type) {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    const bool requested = ads->ShowRewardedVideo([this, type](AdResult result) {
        // The reward depends on the Finished result alone; a video that ends in another way gives
        // nothing and leaves the offer open.
        if (result == AdResult::Finished) {
            GetItem* pickups = Pickups();
            if (type == 0) {
                if (pickups) pickups->GetGem(freeGemValue, PickupStart(RectOf(freeList[0])));
                if (Popuprewardvideo) Popuprewardvideo->SetActive(false);
            } else {
                if (pickups) pickups->GetCoin(freeCoinValue, PickupStart(RectOf(freeList[1])));
                if (Popuprewardvideocoin) Popuprewardvideocoin->SetActive(false);
            }
        } else {
            isClick = false;
        }
        RefreshFree();
    });
    // No video was requested, so the buttons are redrawn to match the present readiness.
    if (!requested) RefreshFree();
}

void PanelShop::Click_BuyCoin(int id) {
    if (id < 0 || id >= static_cast<int>(buyCoinValue.size())) return;
    const size_t i = static_cast<size_t>(id);
    // Both sides of the trade are tested before the popup opens. Pack 1 costs 50 gems for 400
    // coins, so it is refused with 49 gems, and also when the wallet cannot hold 400 more coins.
    if (GameData::Gem() < buyCoinCost[i] || !Wallet::CanHold(CostType::Coin, buyCoinValue[i])) {
        Refusal::Trade(CostType::Gem, buyCoinCost[i], CostType::Coin, buyCoinValue[i]);
        return;
    }
    if (!popupBuy) return;
    // Nothing is taken yet: the popup receives the trade as an action, and only the pack's id is
    // captured, so BuySuccess reads price and value anew.
    popupBuy->SetAction([this, id] { BuySuccess(id); });
    popupBuy->SetPrice(Utility::ChangeThousandsSeparator(buyCoinValue[i]) + " coins", CostType::Gem, buyCoinCost[i]);
    popupBuy->SetCoin(id, buyCoinValue[i]);
}

void PanelShop::BuySuccess(int id) {
    if (id < 0 || id >= static_cast<int>(buyCoinValue.size())) return;
    const size_t i = static_cast<size_t>(id);
    // Remembered so that the pickup shows the coins really added, as the difference in the
    // balance.
    const int before = GameData::Coin();
    // Checked again here: gems may have gone, or coins come, since the popup opened.
    if (!Wallet::Trade(CostType::Gem, buyCoinCost[i], CostType::Coin, buyCoinValue[i])) {
        Refusal::Trade(CostType::Gem, buyCoinCost[i], CostType::Coin, buyCoinValue[i]);
        return;
    }
    // The trade is already complete here; without a pickup display the coins are still in the
    // balance.
    if (GetItem* pickups = Pickups())
        pickups->ShowPickup(ItemGetType::Coin, GameData::Coin() - before, PickupStart(listTransformCoin[i]));
}

void PanelShop::Click_BuyGem(int id) {
    if (id < 0 || id >= static_cast<int>(buyGemValue.size())) return;
    // A purchase must be kept with its grant; a profile that cannot be saved would lose it.
    if (!Wallet::CanSave()) {
        Refusal::Show("Purchases are off: progress cannot be saved right now.");
        return;
    }
    // While another purchase is under way the tap is ignored without a message.
    if (Purchase::isBusy()) return;
    if (!Purchase::Ready()) {
        Refusal::Show(kRecordsUnreadable);
        return;
    }
    // Refused before anything is paid: a pack the balance cannot hold whole would be mostly lost.
    if (!Wallet::CanHold(CostType::Gem, Products::kGemPacks[static_cast<size_t>(id)].gems)) {
        Refusal::NoRoom(CostType::Gem);
        return;
    }
    // The callback captures nothing and calls a static method, so the store's answer can still be
    // granted after this panel is gone.
    Purchase::Buy(Products::kGemPacks[static_cast<size_t>(id)].product,
                  [](const PurchaseAnswer& answer) { GrantPurchase(answer); });
}

int PanelShop::GemPackOf(std::string_view productId) { return Products::GemPackOf(productId); }

void PanelShop::GrantPurchase(const PurchaseAnswer& answer) {
    if (answer.outcome == PurchaseOutcome::Cancelled) {
        Refusal::Show("Purchase cancelled.");
        return;
    }
    if (answer.outcome != PurchaseOutcome::Success) {
        Refusal::Show("Purchase failed.");
        return;
    }
    // The pack comes from the answer's product, not from the last button tapped, because an answer
    // may belong to an unfinished purchase of an earlier run.
    const int pack = GemPackOf(answer.productId);
    if (pack < 0) {
        Debug::LogWarning("PanelShop: a purchase of an unknown product is left unfinished: " + answer.productId);
        return;
    }
    const int gems = Products::kGemPacks[static_cast<size_t>(pack)].gems;
    const int before = GameData::Gem();
    // The token goes in with the gems so that the wallet can recognise a purchase it has already
    // granted.
    const Wallet::Grant grant = Wallet::GrantPurchase(answer.token, gems);
    if (grant == Wallet::Grant::NotSaved) {
        // Left unfinished: the store offers it again at the next start.
        Debug::LogWarning("PanelShop: the gems of " + answer.productId + " could not be saved; kept for later");
        Refusal::Show("The purchase will be added when progress can be saved.");
        return;
    }
    if (grant == Wallet::Grant::NoRoom) {
        // Paid but not held whole: kept unfinished, offered again at the next start.
        Debug::LogWarning("PanelShop: no room for the gems of " + answer.productId + "; kept for later");
        Refusal::Show("The purchase will be added when you have room for its gems.");
        return;
    }
    // Finishing must come after the grant: a purchase finished first would not be offered again if
    // the game ended before the gems were saved. Results other than Added also reach this line, so
    // a purchase granted earlier is still finished.
    if (!Purchase::Finish(answer.token))
        Debug::LogWarning("PanelShop: the store could not finish " + answer.productId + "; it stays granted once");
    // Without newly added gems there is no pickup to show.
    if (grant != Wallet::Grant::Added) return;
    if (PanelShop* shop = Current()) shop->ShowGemPickup(pack, GameData::Gem() - before);
}

void PanelShop::Awake() { current_ = this; }

void PanelShop::OnDestroy() {
    // Cleared only by the shop that is registered. If a new shop has already taken the place,
    // destroying the old one must not unregister it.
    if (current_ == this) current_ = nullptr;
}

void PanelShop::ShowGemPickup(int pack, int gems) {
    if (GetItem* pickups = Pickups())
        pickups->ShowPickup(ItemGetType::Gem, gems, PickupStart(listTransformGem[static_cast<size_t>(pack)]));
}
