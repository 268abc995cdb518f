#include "progression/GetItem.h"

#include "progression/CoinGem.h"
#include "progression/GameData.h"

void GetItem::GetCoin(int value, Vector2 /*firstPos*/) { GameData::Coin(GameData::Coin() + value); }

void GetItem::GetGem(int value, Vector2 /*firstPos*/) {
    GameData::Gem(GameData::Gem() + value);
    if (CoinGem* display = CoinGem::Existing()) display->SetGem();
}
