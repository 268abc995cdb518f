#include "platform/services/Purchase.h"

#include "platform/core/Log.h"

namespace {

struct PendingPurchase {
    std::string productId;
    bool success = false;
    std::function<void(bool)> onDone;
};

struct PurchaseState {
    std::vector<PendingPurchase> queue;
    std::vector<PendingPurchase> delivering;
    std::vector<PurchaseRecord> records;
    int failures = 0;
};

PurchaseState& State() {
    static PurchaseState state;
    return state;
}

}  // namespace

void PurchaseScript::FailNext(int times) { State().failures += times > 0 ? times : 0; }

void Purchase::Buy(std::string_view productId, std::function<void(bool success)> onDone) {
    PurchaseState& s = State();
    PendingPurchase p;
    p.productId.assign(productId);
    p.onDone = std::move(onDone);
    if (productId.empty()) {
        Debug::LogWarning("Purchase refused: the product id is empty");
    } else if (s.failures > 0) {
        --s.failures;
        Debug::LogWarning("Purchase failed: " + p.productId);
    } else {
        p.success = true;
        Debug::Log("Purchase completed: " + p.productId);
    }
    s.queue.push_back(std::move(p));
}

const std::vector<PurchaseRecord>& Purchase::Purchases() { return State().records; }

PurchaseScript& Purchase::Script() {
    static PurchaseScript script;
    return script;
}

void Purchase::Update() {
    PurchaseState& s = State();
    s.delivering.swap(s.queue);
    for (PendingPurchase& p : s.delivering) {
        s.records.push_back({p.productId, p.success});
        if (p.onDone) p.onDone(p.success);
    }
    s.delivering.clear();
}

void Purchase::Reset() {
    PurchaseState& s = State();
    s.queue.clear();
    s.records.clear();
    s.failures = 0;
}
