#pragma once
// Settings of the build: identifiers at the outside services and the web pages the game opens.

#include <string_view>

namespace Settings {

// Names the log, the profile folder (~/.local/share/salvo) and the SALVO_* environment overrides.
inline constexpr std::string_view kAppName = "salvo";
// A late-game volley runs a few hundred tweens at once (block hits, combo pictures, rows).
inline constexpr int kReservedTweens = 2048;

// Advertising.
inline constexpr std::string_view kAdsGameId = "7000001";
inline constexpr std::string_view kInterstitialPlacement = "video";
inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";

// Game services.
inline constexpr std::string_view kLeaderboardId = "salvo_best_score";
inline constexpr std::string_view kAchievementFirstGame = "salvo_first_game";
inline constexpr std::string_view kAchievementAllClear = "salvo_all_clear";
inline constexpr std::string_view kAchievementTurn50 = "salvo_turn_50";
inline constexpr std::string_view kAchievementTurn100 = "salvo_turn_100";
inline constexpr std::string_view kAchievementTurn200 = "salvo_turn_200";
inline constexpr std::string_view kAchievementBlocks1000 = "salvo_blocks_1000";
inline constexpr std::string_view kAchievementBlocks10000 = "salvo_blocks_10000";
inline constexpr std::string_view kAchievementCombo10 = "salvo_combo_10";

// Web pages.
inline constexpr std::string_view kStoreUrl = "https://example.com/salvo/store";
inline constexpr std::string_view kOtherGamesUrl = "https://example.com/salvo/other-games";
inline constexpr std::string_view kSocialUrl = "https://example.com/salvo/social";
inline constexpr std::string_view kOtherGameStoreUrl1 = "https://example.com/salvo/other-games/1/store";
inline constexpr std::string_view kOtherGameStoreUrl2 = "https://example.com/salvo/other-games/2/store";

}  // namespace Settings
