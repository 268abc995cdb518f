/*
 * Passes restored purchases to the shop's grant code from Start until OnDestroy puts an empty
 * listener in its place.
 */
#include "progression/PurchaseRestore.h"

#include "platform/services/Purchase.h"
#include "progression/PanelShop.h"

void PurchaseRestore::Start() {
    Purchase::SetRestoreListener([](const PurchaseAnswer& answer) { PanelShop::GrantPurchase(answer); });
}

void PurchaseRestore::OnDestroy() { Purchase::SetRestoreListener({}); }
