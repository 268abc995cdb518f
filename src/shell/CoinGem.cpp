/*
 * Keeps one Counter per currency and writes its label from it. Refresh and CountUp take the stored
 * total and set the target, and Update runs Step on both counters to move the shown number there.
 * A timer above zero means a count-up owns the label, so Refresh then changes only the target.
 */
#include "shell/CoinGem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

void CoinGem::Awake() {
    SetCoin();
    SetGem();
}

void CoinGem::ShowTotal(ItemGetType currency) { currency == ItemGetType::Coin ? SetCoin() : SetGem(); }

void CoinGem::Update() {
    const float dt = Time::deltaTime();
    Step(coin_, textCoin, dt);
    Step(gem_, textGem, dt);
}

CoinGem* CoinGem::Existing() {
    const PlayManager* manager = PlayManager::Existing();
    return manager && manager->commonUI ? manager->commonUI->_CoinGem : nullptr;
}

void CoinGem::Show() { gameObject()->SetActive(true); }

void CoinGem::Hide() { gameObject()->SetActive(false); }

void CoinGem::SetCoin() { Refresh(coin_, textCoin, GameData::Coin()); }

void CoinGem::SetGem() { Refresh(gem_, textGem, GameData::Gem()); }

// The stored total must already include coinValue, because CountUp subtracts it to find the
// starting number.
void CoinGem::SetCoinCo(int coinValue) { CountUp(coin_, textCoin, GameData::Coin(), coinValue); }

void CoinGem::SetGemCo(int gemValue) { CountUp(gem_, textGem, GameData::Gem(), gemValue); }

void CoinGem::HoldCoin(int amount) {
    // Holds add up over several pickups, and a negative amount counts as 0. With 150 stored and 50
    // held, the label shows 100.
    coin_.held += std::max(amount, 0);
    SetCoin();
}

void CoinGem::HoldGem(int amount) {
    gem_.held += std::max(amount, 0);
    SetGem();
}

void CoinGem::ReleaseHolds() {
    // Resetting the counter also zeroes its timer; otherwise SetCoin would leave the label to the
    // running count-up.
    coin_ = {};
    gem_ = {};
    SetCoin();
    SetGem();
}

void CoinGem::SetSmallSize() {
    Transform* t = transform();
    // Ends a size change still running, so two tweens never pull the scale in different
    // directions.
    KillTweens(t);
    TweenScale(t, 0.9f, 0.25f).SetEase(Ease::OutCubic);
    if (!canvasGroup) return;
    KillTweens(canvasGroup);
    TweenFade(canvasGroup, 0.5f, 0.25f).SetEase(Ease::OutCubic);
}

void CoinGem::SetLargeSize() {
    Transform* t = transform();
    KillTweens(t);
    TweenScale(t, 1.0f, 0.2f).SetEase(Ease::InOutCubic);
    if (!canvasGroup) return;
    KillTweens(canvasGroup);
    TweenFade(canvasGroup, 1.0f, 0.25f).SetEase(Ease::OutCubic);
}

void CoinGem::Write(Text* label, long long value) {
    if (!label) return;
    // The formatter takes an int, so the value is limited to that range for display only; the
    // counter keeps the full number.
    const long long clamped = std::clamp<long long>(value, 0, 2147483647LL);
    label->text = Utility::ChangeThousandsSeparator(static_cast<int>(clamped));
}

void CoinGem::Refresh(Counter& c, Text* label, long long total) {
    c.target = total - c.held;
    // A running count-up keeps the label and ends on the new target.
    if (c.timer > 0.0f) return;
    c.shown = c.target;
    Write(label, c.shown);
}

void CoinGem::CountUp(Counter& c, Text* label, long long total, int amount) {
    const long long added = std::max(amount, 0);
    // The release stops at zero, so an amount that was never held can be counted up too.
    c.held = std::max<long long>(c.held - added, 0);
    // With 150 stored and pickups of 20 and 30 held, the first count-up leaves 30 held and runs
    // from 150 - 30 - 20 = 100 to 120. If the second starts while the label shows 110, it goes on
    // from 110 to 150 and the full time starts again.
    c.from = c.timer > 0.0f ? c.shown : total - c.held - added;
    c.target = total - c.held;
    c.shown = c.from;
    c.timer = kCountSeconds;
    Write(label, c.shown);
}

void CoinGem::Step(Counter& c, Text* label, float dt) {
    if (c.timer <= 0.0f) return;
    c.timer -= dt;
    if (c.timer > 0.0f) {
        // Halfway, with 0.25 s of 0.5 s left, t is 0.5 and a run from 100 to 120 shows 110.
        // Fractions are cut off.
        const float t = 1.0f - c.timer / kCountSeconds;
        c.shown = c.from + static_cast<long long>(static_cast<double>(c.target - c.from) * t);
    } else {
        // The last step sets the target itself, so neither rounding nor a long frame can leave the
        // label off the total.
        c.timer = 0.0f;
        c.shown = c.target;
    }
    Write(label, c.shown);
}
