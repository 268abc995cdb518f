/*
 * Runs one currency's burst as a set of coroutines: one FlyCo per icon and one CountUpCo for the
 * amount. icons_ holds the icons on screen, while running_ counts coroutines still to finish, so
 * busy() can be true with no icon in flight. Icons leave through ReturnIcon, whether they land or
 * EndFlights cuts them short.
 */
#include "shell/GetItemObject.h"

#include <algorithm>

#include "platform/core/EffectRandom.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CoinGem.h"
#include "shell/PickupVisit.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"

int GetItemObject::BurstSize(int value) {
    if (value <= 10) return 3;
    if (value <= 50) return 5;
    if (value <= 100) return 7;
    if (value <= 300) return 9;
    if (value <= 500) return 11;
    if (value <= 1000) return 13;
    return 20;
}

void GetItemObject::GetItem(int value, Vector2 firstPos, Vector2 lastPos) {
    const int count = BurstSize(value);
    first = firstPos;
    last = lastPos;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(itemGetType == ItemGetType::Coin ? SoundList::sound_common_sfx_coin
                                                           : SoundList::sound_common_sfx_gem);
    // One for each icon plus one for the count-up: a value of 40 gives 5 icons and adds 6.
    // Counting before the coroutines start makes busy() true at once.
    running_ += count + 1;
    for (int i = 0; i < count; ++i) StartCoroutine(FlyCo(EffectRandom::Range(0.0f, 0.15f)));
    StartCoroutine(CountUpCo(value));
}

Pool* GetItemObject::VisitPool() {
    if (!pItem) return nullptr;
    if (Pool* pool = PoolManager::FindPool(pItem)) return pool;
    PoolManager::CreatePool(pItem, kPreload, false, 0);
    Pool* pool = PoolManager::FindPool(pItem);
    // Ties the pool's end to this object: when the pool object is destroyed, PickupVisit calls
    // EndFlights here.
    if (pool) pool->gameObject()->AddComponent<PickupVisit>()->owner = this;
    return pool;
}

Routine GetItemObject::FlyCo(float wait) {
    co_await WaitForSeconds(wait);
    Pool* pool = VisitPool();
    GameObject* icon = pool ? pool->Spawn(Vector3{}, 0.0f) : nullptr;
    if (!icon) {
        // A flight without an icon still has to be counted off, or busy() would stay true.
        --running_;
        co_return;
    }
    icon->transform()->SetParent(transform(), false);
    icon->transform()->localScale(Vector3{1.0f, 1.0f, 1.0f});
    RectTransform* rect = EnsureRectTransform(icon);
    rect->anchoredPosition = first;
    icons_.push_back(icon);
    TweenAnchorPos(rect, first + EffectRandom::insideUnitCircle() * kSpread, 0.2f).SetEase(Ease::OutSine);
    // The random wait is used a second time, which spreads the arrivals. With the 0.5 s flight an
    // icon lands 0.65 s after the burst for a wait of 0, and 0.95 s for a wait of 0.15.
    co_await WaitForSeconds(wait + 0.15f);
    TweenAnchorPos(rect, last, 0.5f).SetEase(Ease::InCubic);
    co_await WaitForSeconds(0.5f);
    ReturnIcon(icon);
    co_await WaitForSeconds(0.25f);
    --running_;
}

Routine GetItemObject::CountUpCo(int value) {
    co_await WaitForSeconds(kCountUpDelay);
    // Counted off before the display check, so a missing display does not leave the burst busy.
    --running_;
    CoinGem* display = CoinGem::Existing();
    if (!display) co_return;
    if (itemGetType == ItemGetType::Coin)
        display->SetCoinCo(value);
    else
        display->SetGemCo(value);
}

void GetItemObject::ReturnIcon(GameObject* icon) {
    const auto it = std::find(icons_.begin(), icons_.end(), icon);
    if (it == icons_.end()) return;
    // Taken off the list before anything else: EndFlights loops until icons_ is empty and relies
    // on each call removing one.
    icons_.erase(it);
    // A tween left running would go on moving the icon after the pool has it back.
    if (RectTransform* rect = icon->GetComponent<RectTransform>()) KillTweens(rect);
    Pool* pool = PoolManager::FindPool(pItem);
    // A pool that went with its home visit no longer knows the icon: it goes with it.
    if (pool && std::find(pool->active.begin(), pool->active.end(), icon) != pool->active.end())
        pool->Despawn(icon);
    else {
        icon->SetActive(false);
        Destroy(icon);
    }
}

void GetItemObject::EndFlights() {
    // The coroutines stop before the count is reset, otherwise a late one would take running_
    // below zero.
    StopAllCoroutines();
    running_ = 0;
    while (!icons_.empty()) ReturnIcon(icons_.back());
}
