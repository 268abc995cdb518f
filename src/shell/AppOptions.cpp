#include "shell/AppOptions.h"

#include "shell/Settings.h"

EngineOptions AppOptions() {
    EngineOptions options;
    options.appName = std::string(Settings::kAppName);
    options.reservedTweens = Settings::kReservedTweens;
    options.catalogue.leaderboards = {{std::string(Settings::kLeaderboardId), "Best score"}};
    options.catalogue.achievements = {
        {std::string(Settings::kAchievementFirstGame), "First game"},
        {std::string(Settings::kAchievementAllClear), "All clear"},
        {std::string(Settings::kAchievementTurn100), "Turn 100"},
    };
    return options;
}
