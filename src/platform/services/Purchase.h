#pragma once
// In-app purchases through a local provider: every purchase succeeds unless scripted to
// fail. The answer arrives on a later frame (Services::Update), never inside Buy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PurchaseRecord {
    std::string productId;
    bool success = false;
};

class PurchaseScript {
public:
    // The next `times` purchases fail.
    void FailNext(int times = 1);
};

class Purchase {
public:
    Purchase() = delete;

    // Buys a product; the callback hears success on a later frame. An empty id is refused.
    static void Buy(std::string_view productId, std::function<void(bool success)> onDone);
    // Purchases answered since the last Reset, oldest first.
    static const std::vector<PurchaseRecord>& Purchases();
    static PurchaseScript& Script();

    // Delivers pending answers (once per frame).
    static void Update();
    static void Reset();
};
