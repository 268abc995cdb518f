/*
 * Stores booleans as 0 or 1 through PlayerPrefs; any other number, such as 2, is logged when read
 * and counts as false.
 */
#include "profile/BoolStore.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

bool BoolStore::GetBool(std::string_view key) {
    const int stored = PlayerPrefs::GetInt(key, 0);
    if (stored != 0 && stored != 1)
        Debug::LogWarning("BoolStore: '" + std::string(key) + "' holds " + std::to_string(stored) + "; reading false");
    return stored == 1;
}

void BoolStore::SetBool(std::string_view key, bool state) { PlayerPrefs::SetInt(key, state ? 1 : 0); }
