#pragma once
// Rides on the pool object a pickup makes in the home scene: when the scene goes, so do the
// flights of that visit (a load of any kind, even one that bypasses the app manager).

#include "platform/core/Component.h"

class GetItemObject;

class PickupVisit : public Component {
public:
    GetItemObject* owner = nullptr;

    // Ends the owner's flights and removes their icons.
    void OnDestroy() override;
};
