/*
 * Answers null without a manager, or when its current controller is no HomeUI.
 */
#include "screens/HomeUI.h"

#include "shell/CtrBase.h"
#include "shell/PlayManager.h"

HomeUI* HomeUI::Current() {
    const PlayManager* manager = PlayManager::Existing();
    return manager ? dynamic_cast<HomeUI*>(manager->currentBase()) : nullptr;
}
