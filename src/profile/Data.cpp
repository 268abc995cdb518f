/*
 * Reads and writes the two volumes straight through PlayerPrefs and turns the engine's language
 * code into the game's own letters. Repair happens on reading: the setters store what they get,
 * and ReadVolume corrects a bad value for the caller without writing it back, so the warning
 * returns on every read until a good value is stored.
 */
#include "profile/Data.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Application.h"

namespace {

// A volume outside 0..1 (or not a number) is a damaged profile: clamp it, say so.
float ReadVolume(std::string_view key) {
    const float stored = PlayerPrefs::GetFloat(key, 1.0f);
    // Tested first because NaN fails both comparisons below and would be returned as a volume;
    // infinities also end here and read as 1, not as the nearest bound.
    if (!std::isfinite(stored)) {
        Debug::LogWarning("Data: stored " + std::string(key) + " is not a number; using 1");
        return 1.0f;
    }
    if (stored < 0.0f || stored > 1.0f) {
        const float clamped = stored < 0.0f ? 0.0f : 1.0f;
        Debug::LogWarning("Data: stored " + std::string(key) + " " + std::to_string(stored) +
                          " is out of 0..1; using " + std::to_string(static_cast<int>(clamped)));
        return clamped;
    }
    return stored;
}

// Engine language codes and the letters the game stores for them.
constexpr auto kLetters = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"af", "af"},      {"ar", "ar"},      {"eu", "eu"}, {"be", "by"}, {"bg", "bg"}, {"ca", "ca"}, {"zh", "zh"},
    {"zh-Hans", "US"}, {"zh-Hant", "US"}, {"cs", "cs"}, {"da", "da"}, {"nl", "nl"}, {"en", "us"}, {"et", "et"},
    {"fo", "fo"},      {"fi", "fi"},      {"fr", "fr"}, {"de", "de"}, {"el", "el"}, {"he", "iw"}, {"iw", "iw"},
    {"hu", "hu"},      {"is", "is"},      {"id", "in"}, {"in", "in"}, {"it", "it"}, {"ja", "jp"}, {"ko", "kr"},
    {"lv", "lv"},      {"lt", "lt"},      {"no", "no"}, {"nb", "no"}, {"nn", "no"}, {"pl", "pl"}, {"pt", "pt"},
    {"ro", "ro"},      {"ru", "ru"},      {"sh", "sh"}, {"hr", "sh"}, {"sr", "sh"}, {"sk", "sk"}, {"sl", "sl"},
    {"es", "es"},      {"sv", "sv"},      {"th", "th"}, {"tr", "tr"}, {"uk", "uk"}, {"vi", "vi"},
});

}  // namespace

float Data::VolumeMusic() { return ReadVolume("VolumeMusic"); }
void Data::VolumeMusic(float value) { PlayerPrefs::SetFloat("VolumeMusic", value); }
float Data::VolumeEffect() { return ReadVolume("VolumeEffect"); }
void Data::VolumeEffect(float value) { PlayerPrefs::SetFloat("VolumeEffect", value); }

std::string Data::GetSystemLanguageLetter() { return LanguageLetter(Application::systemLanguage()); }

// Exact, case-sensitive lookup: "ko" gives "kr", while a regional code such as "en-GB" matches no
// row and falls to "US". That upper-case fallback differs from the "us" stored for "en".
std::string Data::LanguageLetter(std::string_view systemLanguage) {
    if (systemLanguage.empty()) return "un";
    for (const auto& [code, letter] : kLetters)
        if (code == systemLanguage) return std::string(letter);
    return "US";
}
