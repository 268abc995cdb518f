/*
 * Copies the coin and gem totals held by GameData into their labels; it keeps no amounts itself,
 * so a label stays as it is until SetCoin or SetGem runs again.
 */
#include "progression/CoinGem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/GameData.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

void CoinGem::Awake() {
    SetCoin();
    SetGem();
}

CoinGem* CoinGem::Existing() {
    const PlayManager* manager = PlayManager::Existing();
    // Null as well when the manager exists but has no overlay yet, so callers test the result.
    return manager && manager->commonUI ? manager->commonUI->_CoinGem : nullptr;
}

void CoinGem::Show() { gameObject()->SetActive(true); }

void CoinGem::Hide() { gameObject()->SetActive(false); }

void CoinGem::SetCoin() {
    if (textCoin) textCoin->text = Utility::ChangeThousandsSeparator(GameData::Coin());
}

void CoinGem::SetGem() {
    if (textGem) textGem->text = Utility::ChangeThousandsSeparator(GameData::Gem());
}
