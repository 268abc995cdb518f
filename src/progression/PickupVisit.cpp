/*
 * Ends the owner's flights on destruction, then releases the CoinGem display's holds.
 */
#include "progression/PickupVisit.h"

#include "progression/CoinGem.h"
#include "progression/GetItemObject.h"

void PickupVisit::OnDestroy() {
    if (!owner) return;
    owner->EndFlights();
    if (CoinGem* display = CoinGem::Existing()) display->ReleaseHolds();
}
