#pragma once
// Opens the home screen the way a returning player sees it: a nickname is stored, so no name
// popup comes up and the menu shows.

#include "harness/Harness.h"
#include "screens/CtrHome.h"
#include "shell/PlayManager.h"

// Stores the nickname "Tester", loads home and runs settle real seconds; the home controller,
// nullptr if there is none.
inline CtrHome* EnterHomeNamed(Harness& h, float settle) {
    h.Prefs().SetString("NickName", "Tester");
    h.LoadScene("2_Home");
    h.Run(settle);
    const PlayManager* manager = PlayManager::Existing();
    return manager ? dynamic_cast<CtrHome*>(manager->currentBase()) : nullptr;
}
