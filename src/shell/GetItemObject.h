#pragma once
// One currency's pickup burst: icons from the pool spread around the start point, fly to the
// counter and go back to the pool; 0.8 s after the burst the counter counts up. The pool is
// made at the first pickup of each home visit, in the home scene, so it ends with the visit.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "profile/ItemGetType.h"

class Pool;
class Template;

class GetItemObject : public Component {
public:
    // Start and end of the flights, canvas units in the pickup object.
    Vector2 first;
    Vector2 last;
    // The icon template, drawn from the object pool.
    const Template* pItem = nullptr;
    ItemGetType itemGetType = ItemGetType::Coin;

    // Icons the pool keeps ready.
    static constexpr int kPreload = 20;
    // Radius of the spread around the start point, canvas units.
    static constexpr float kSpread = 90.0f;
    // From the burst to the counter's count-up, seconds.
    static constexpr float kCountUpDelay = 0.8f;

    // Icons in a burst for an amount: <=10: 3, <=50: 5, <=100: 7, <=300: 9, <=500: 11, <=1000: 13, more: 20.
    static int BurstSize(int value);

    // Starts a burst for value (already stored) from firstPos to lastPos, with its sound and count-up.
    void GetItem(int value, Vector2 firstPos, Vector2 lastPos);
    // Ends every flight at once: icons back to the pool (or gone with it), count-ups dropped.
    void EndFlights();
    // Icons flying now.
    int flying() const { return static_cast<int>(icons_.size()); }
    // True while a burst's flights or its count-up are still to come.
    bool busy() const { return running_ > 0; }

private:
    Routine FlyCo(float wait);
    Routine CountUpCo(int value);
    // The visit's pool, made on first use.
    Pool* VisitPool();
    void ReturnIcon(GameObject* icon);

    std::vector<GameObject*> icons_;
    // Flights and count-ups started and not ended.
    int running_ = 0;
};
