#pragma once
// Reward pickups of the common overlay: adds coins or gems to the profile (the flying icons
// and the count-up are added by the shop work).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GetItem : public Component {
public:
    // Where the coin and gem icons fly to (the counters), canvas units.
    Vector2 posCoin;
    Vector2 posGem;

    // Adds value coins at once; firstPos is where the reward came from.
    void GetCoin(int value, Vector2 firstPos);
    // Adds value gems at once and refreshes the gem label.
    void GetGem(int value, Vector2 firstPos);
};
