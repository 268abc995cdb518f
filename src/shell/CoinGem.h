#pragma once
// The coin and gem counters shown on top of the screens (part of the common overlay). A
// pickup holds its amount back from the label until its count-up starts, then the label
// counts up to the stored total; a later grant retargets a running count-up, so one label
// always has one writer. The stored totals change at once; only the labels lag.

#include "platform/core/Component.h"
#include "profile/ItemGetType.h"

class CanvasGroup;
class Text;

class CoinGem : public Component {
public:
    Text* textCoin = nullptr;
    Text* textGem = nullptr;
    bool isCoinAnim = false;
    bool isGemAnim = false;
    // The whole display, faded by the small and large sizes.
    CanvasGroup* canvasGroup = nullptr;

    // Length of a count-up, seconds of game time.
    static constexpr float kCountSeconds = 0.5f;

    void Awake() override;
    // Advances the count-ups.
    void Update() override;

    // The display of the app manager's common overlay, or null while none exists (never builds one).
    static CoinGem* Existing();

    // Shows or hides the whole display.
    void Show();
    void Hide();
    // The label of currency := its stored total, as SetCoin or SetGem.
    void ShowTotal(ItemGetType currency);
    // Labels := the stored totals (less what pickups still hold back), with thousands separators.
    void SetCoin();
    void SetGem();
    // Count-ups after coinValue / gemValue were added: from the total less the amount to the total.
    void SetCoinCo(int coinValue);
    void SetGemCo(int gemValue);
    // Keeps amount off the label until its count-up starts (a pickup in flight).
    void HoldCoin(int amount);
    void HoldGem(int amount);
    // Drops every hold and running count-up: the labels show the stored totals at once.
    void ReleaseHolds();
    // Display at half alpha and 0.9 scale / back to full, over 0.25 s.
    void SetSmallSize();
    void SetLargeSize();

    // The numbers the labels show now.
    long long shownCoin() const { return coin_.shown; }
    long long shownGem() const { return gem_.shown; }
    // True while a count-up runs on the label.
    bool countingCoin() const { return coin_.timer > 0.0f; }
    bool countingGem() const { return gem_.timer > 0.0f; }

private:
    struct Counter {
        long long shown = 0;
        long long from = 0;
        long long target = 0;
        long long held = 0;
        float timer = 0.0f;
    };
    static void Write(Text* label, long long value);
    static void Refresh(Counter& c, Text* label, long long total);
    static void CountUp(Counter& c, Text* label, long long total, int amount);
    static void Step(Counter& c, Text* label, float dt);

    Counter coin_;
    Counter gem_;
};
