/*
 * Gives the service identifiers from the settings the names that Achievements and GameServicesSync
 * use, as compile-time views that need no instance.
 */
#pragma once
// The identifiers the game uses at the game services, from the build settings.

#include <string_view>

#include "profile/Settings.h"

class GPGSIds {
public:
    GPGSIds() = delete;

    static constexpr std::string_view leaderboard_leaderboard = Settings::kLeaderboardId;

    // GameServicesSync builds its profile keys from these ids. Changing one makes an achievement
    // already reached look not reached, and its gems would be granted again.
    static constexpr std::string_view achievement_first_game = Settings::kAchievementFirstGame;
    static constexpr std::string_view achievement_turn_50 = Settings::kAchievementTurn50;
    static constexpr std::string_view achievement_turn_100 = Settings::kAchievementTurn100;
    static constexpr std::string_view achievement_turn_200 = Settings::kAchievementTurn200;
    static constexpr std::string_view achievement_blocks_1000 = Settings::kAchievementBlocks1000;
    static constexpr std::string_view achievement_blocks_10000 = Settings::kAchievementBlocks10000;
    static constexpr std::string_view achievement_combo_10 = Settings::kAchievementCombo10;
    static constexpr std::string_view achievement_all_clear = Settings::kAchievementAllClear;
};
