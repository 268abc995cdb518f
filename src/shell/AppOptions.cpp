/*
 * Fills one EngineOptions value from the constants in Settings and the gem packs in Products and
 * returns it, keeping nothing between calls.
 */
#include "shell/AppOptions.h"

#include <iterator>

#include "profile/Products.h"
#include "profile/Settings.h"

EngineOptions AppOptions() {
    EngineOptions options;
    options.appName = std::string(Settings::kAppName);
    options.reservedTweens = Settings::kReservedTweens;
    // The braces fill a product by position, so product, title and price must stay in the order
    // its type expects.
    for (const GemPack& pack : Products::kGemPacks)
        options.catalogue.products.push_back(
            {std::string(pack.product), std::string(pack.title), std::string(pack.price)});
    options.catalogue.leaderboards = {{std::string(Settings::kLeaderboardId), "Best score"}};
    // This assignment replaces the whole list, as the one for leaderboards does, while the
    // products above are appended one by one.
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
