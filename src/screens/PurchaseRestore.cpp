/*
 * Hands restored purchases to PanelShop::GrantPurchase, from Start until OnDestroy replaces the
 * listener with an empty one.
 */
#include "screens/PurchaseRestore.h"

#include "platform/services/Purchase.h"
#include "screens/PanelShop.h"

void PurchaseRestore::Start() {
    Purchase::SetRestoreListener([](const PurchaseAnswer& answer) { PanelShop::GrantPurchase(answer); });
}

void PurchaseRestore::OnDestroy() { Purchase::SetRestoreListener({}); }
