#include "progression/GetItem.h"

#include "progression/CoinGem.h"
#include "progression/GameData.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

void GetItem::GetCoin(int value, Vector2 /*firstPos*/) { GameData::Coin(GameData::Coin() + value); }

void GetItem::GetGem(int value, Vector2 /*firstPos*/) {
    GameData::Gem(GameData::Gem() + value);
    const PlayManager* manager = PlayManager::Existing();
    if (manager && manager->commonUI && manager->commonUI->_CoinGem) manager->commonUI->_CoinGem->SetGem();
}
