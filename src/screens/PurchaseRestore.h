#pragma once
// Takes, while the home screen runs, the store purchases an earlier run left unfinished (the
// game stopped between the store's answer and the grant) and grants them like new ones.

#include "platform/core/Component.h"

class PurchaseRestore : public Component {
public:
    // Starts listening for unfinished purchases.
    void Start() override;
    // Stops listening.
    void OnDestroy() override;
};
