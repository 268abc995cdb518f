#pragma once
// The coin and gem counters shown on top of the screens (part of the common overlay).

#include "platform/core/Component.h"

class CanvasGroup;
class Text;

class CoinGem : public Component {
public:
    Text* textCoin = nullptr;
    Text* textGem = nullptr;
    bool isCoinAnim = false;
    bool isGemAnim = false;

    void Awake() override;

    // The display of the app manager's common overlay, or null while none exists (never builds one).
    static CoinGem* Existing();

    // Shows or hides the whole display.
    void Show();
    void Hide();
    // Labels := the stored totals with thousands separators, at once.
    void SetCoin();
    void SetGem();
};
