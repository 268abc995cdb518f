/*
 * Stores a coin or gem grant first, then passes the amount that really arrived to ShowPickup,
 * which picks the currency's burst object and landing point. The counter holds that amount back
 * while icons fly. Ending the flights early must also release the holds, because the count-ups go
 * with them.
 */
#include "shell/GetItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "profile/Data.h"
#include "profile/GameData.h"
#include "shell/CoinGem.h"
#include "shell/GetItemObject.h"

namespace {

bool AtHome() { return SceneManager::ActiveSceneName() == Data::scene_home; }

}  // namespace

void GetItem::LateUpdate() {
    // Testing busy() first means the scene name is only looked up while something is flying.
    if (busy() && !AtHome()) EndFlights();
}

void GetItem::GetCoin(int value, Vector2 firstPos) {
    const int before = GameData::Coin();
    GameData::AddCoin(value);
    // The difference is what the profile took, not what was asked: if the total stays at 100 after
    // a grant of 50, the value is 0 and ShowPickup shows nothing.
    ShowPickup(ItemGetType::Coin, GameData::Coin() - before, firstPos);
}

void GetItem::GetGem(int value, Vector2 firstPos) {
    const int before = GameData::Gem();
    GameData::AddGem(value);
    ShowPickup(ItemGetType::Gem, GameData::Gem() - before, firstPos);
}

void GetItem::ShowPickup(ItemGetType type, int value, Vector2 firstPos) {
    CoinGem* display = CoinGem::Existing();
    GetItemObject* item = type == ItemGetType::Coin ? _itemCoin : _itemGem;
    // Storing the grant refreshed the counters already; only the flight is left to show.
    if (!AtHome() || !item || value <= 0) return;
    // The hold comes before the burst, so the counter does not show the new total ahead of the
    // icons.
    if (display) type == ItemGetType::Coin ? display->HoldCoin(value) : display->HoldGem(value);
    const RectTransform* target = type == ItemGetType::Coin ? targetCoin : targetGem;
    const Vector2 lastPos = target ? LocalPointOf(target) : (type == ItemGetType::Coin ? posCoin : posGem);
    item->GetItem(value, firstPos, lastPos);
}

void GetItem::EndFlights() {
    if (_itemCoin) _itemCoin->EndFlights();
    if (_itemGem) _itemGem->EndFlights();
    // Comes after both bursts have ended: their dropped count-ups can no longer bring the held
    // amounts in.
    if (CoinGem* display = CoinGem::Existing()) display->ReleaseHolds();
}

int GetItem::flying() const { return (_itemCoin ? _itemCoin->flying() : 0) + (_itemGem ? _itemGem->flying() : 0); }

Vector2 GetItem::LocalPointOf(const RectTransform* element) const {
    const auto* own = GetComponent<RectTransform>();
    // Gives the zero point when either rectangle is missing.
    if (!element || !own) return {};
    Vector2 local;
    own->ScreenPointToLocal(element->ScreenRect().center(), local);
    return local;
}

bool GetItem::busy() const { return (_itemCoin && _itemCoin->busy()) || (_itemGem && _itemGem->busy()); }
