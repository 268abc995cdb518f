#pragma once
// Reward pickups of the common overlay. A grant is stored at once; on the home screen a burst
// of icons then flies from where the reward came from to the counter, which counts up when
// they arrive. Outside home a grant only updates the counters. The flights belong to the home
// visit: leaving home ends them and removes their icons.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "profile/ItemGetType.h"

class GetItemObject;
class RectTransform;

class GetItem : public Component {
public:
    GetItemObject* _itemCoin = nullptr;
    GetItemObject* _itemGem = nullptr;
    // Where the coin and gem icons fly to (the counters), canvas units in this object; used
    // when the counters' own icons below are not set.
    Vector2 posCoin;
    Vector2 posGem;
    // The counters' icons, which the pickups land on wherever the window's shape puts them.
    const RectTransform* targetCoin = nullptr;
    const RectTransform* targetGem = nullptr;

    // Ends the flights once the home screen is no longer the active scene (a load that did
    // not go through the app manager).
    void LateUpdate() override;

    // Adds value coins at once; on the home screen the icons fly from firstPos (canvas units here).
    void GetCoin(int value, Vector2 firstPos);
    // Adds value gems at once; on the home screen the icons fly from firstPos.
    void GetGem(int value, Vector2 firstPos);
    // The pickup effect for an amount already stored (a grant kept in a transaction with more).
    void ShowPickup(ItemGetType type, int value, Vector2 firstPos);
    // Ends every flight and removes the icons; the counters show the stored totals.
    void EndFlights();
    // Icons in flight, both currencies.
    int flying() const;
    // True while a burst of either currency is still to end.
    bool busy() const;
    // Where a UI element's centre lies in this object's canvas units.
    Vector2 LocalPointOf(const RectTransform* element) const;
};
