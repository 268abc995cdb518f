#pragma once
// Fixed settings of the game (scene names, version, sound folder, links), the two stored
// volume settings and the two-letter code of the device language.

#include <string>
#include <string_view>

#include "profile/Settings.h"

class Data {
public:
    Data() = delete;

    static constexpr std::string_view version = "1.0.0";
    // Folder joined in front of a sound name when its clip is loaded.
    static constexpr std::string_view path_sound = "Sounds/";

    static constexpr std::string_view scene_splash = "0_Splash";
    static constexpr std::string_view scene_title = "1_Title";
    static constexpr std::string_view scene_home = "2_Home";
    static constexpr std::string_view scene_play = "3_Play";
    // The daily run: the play scene on the seed the service gives for the day.
    static constexpr std::string_view scene_play_daily = "3_PlayArcade";
    static constexpr std::string_view scene_result = "4_Result";

    static constexpr std::string_view url_facebook = Settings::kSocialUrl;
    static constexpr std::string_view url_app = Settings::kStoreUrl;
    static constexpr std::string_view url_othergame = Settings::kOtherGamesUrl;

    // Music volume 0..1 (key "VolumeMusic", default 1); a damaged value reads clamped.
    static float VolumeMusic();
    static void VolumeMusic(float value);
    // Sound-effect volume 0..1 (key "VolumeEffect", default 1); a damaged value reads clamped.
    static float VolumeEffect();
    static void VolumeEffect(float value);

    // Two-letter code of the device's system language ("us", "kr", "un" when unknown, "US"
    // for Chinese Simplified/Traditional and every language not in the table).
    static std::string GetSystemLanguageLetter();
    // The same code for an engine language code ("en", "ko", "zh-Hans", "" unknown).
    static std::string LanguageLetter(std::string_view systemLanguage);
};
