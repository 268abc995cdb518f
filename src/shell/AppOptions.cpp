#include "shell/AppOptions.h"

#include "shell/Settings.h"

EngineOptions AppOptions() {
    EngineOptions options;
    options.appName = std::string(Settings::kAppName);
    options.reservedTweens = Settings::kReservedTweens;
    options.catalogue.leaderboards = {{std::string(Settings::kLeaderboardId), "Best score"}};
    options.catalogue.achievements = {
        {std::string(Settings::kAchievementFirstGame), "First game"},
        {std::string(Settings::kAchievementTurn50), "Turn 50 in one game"},
        {std::string(Settings::kAchievementTurn100), "Turn 100 in one game"},
        {std::string(Settings::kAchievementTurn200), "Turn 200 in one game"},
        {std::string(Settings::kAchievementBlocks1000), "1,000 blocks broken"},
        {std::string(Settings::kAchievementBlocks10000), "10,000 blocks broken"},
        {std::string(Settings::kAchievementCombo10), "Combo of 10"},
        {std::string(Settings::kAchievementAllClear), "First all clear"},
    };
    return options;
}
