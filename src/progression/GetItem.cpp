/*
 * Credits picked-up coins or gems to the profile through GameData; the gem path also refreshes its
 * label when the overlay exists.
 */
#include "progression/GetItem.h"

#include "progression/CoinGem.h"
#include "progression/GameData.h"

void GetItem::GetCoin(int value, Vector2 /*firstPos*/) { GameData::AddCoin(value); }

void GetItem::GetGem(int value, Vector2 /*firstPos*/) {
    GameData::AddGem(value);
    if (CoinGem* display = CoinGem::Existing()) display->SetGem();
}
