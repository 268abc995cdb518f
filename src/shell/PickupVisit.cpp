/*
 * Cleans up when the pool object is destroyed: flights end first, then the counters' holds are
 * released.
 */
#include "shell/PickupVisit.h"

#include "shell/CoinGem.h"
#include "shell/GetItemObject.h"

void PickupVisit::OnDestroy() {
    if (!owner) return;
    owner->EndFlights();
    if (CoinGem* display = CoinGem::Existing()) display->ReleaseHolds();
}
