#include "shell/AppOptions.h"

#include <iterator>

#include "profile/Settings.h"

EngineOptions AppOptions() {
    EngineOptions options;
    options.appName = std::string(Settings::kAppName);
    options.reservedTweens = Settings::kReservedTweens;
    // Titles and prices the store shows for the gem packs (the shop's own labels match them).
    const char* const titles[] = {"30 Gems", "80 Gems", "170 Gems", "360 Gems", "950 Gems", "2,000 Gems"};
    const char* const prices[] = {"$0.99", "$1.99", "$3.99", "$7.99", "$19.99", "$39.99"};
    for (size_t i = 0; i < std::size(Settings::kGemPackProducts); ++i)
        options.catalogue.products.push_back({std::string(Settings::kGemPackProducts[i]), titles[i], prices[i]});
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
