/*
 * Reads and writes the account straight through PlayerPrefs and holds no copy, so each getter
 * shows what the store has now. Register and Forget change their keys inside one PrefsTransaction,
 * while the single setters write on their own.
 */
#include "profile/Account.h"

#include <cstdlib>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsTransaction.h"

namespace {

constexpr std::string_view kKeyPlayer = "Service_Player";
constexpr std::string_view kKeySecret = "Service_Secret";
constexpr std::string_view kKeyName = "Service_Name";
constexpr std::string_view kKeyClock = "Service_ClockOffset";
constexpr std::string_view kKeyRefused = "Service_RefusedName";

}  // namespace

std::string Account::PlayerId() { return PlayerPrefs::GetString(kKeyPlayer); }

std::string Account::Secret() { return PlayerPrefs::GetString(kKeySecret); }

bool Account::Register(std::string_view player, std::string_view secret, std::string_view nickname) {
    PrefsTransaction transaction;
    PlayerPrefs::SetString(kKeyPlayer, player);
    PlayerPrefs::SetString(kKeySecret, secret);
    PlayerPrefs::SetString(kKeyName, nickname);
    // The registration brings a new name, so an earlier refusal no longer applies.
    PlayerPrefs::DeleteKey(kKeyRefused);
    return transaction.Commit();
}

// The clock offset and the refused name are kept.
void Account::Forget() {
    PrefsTransaction transaction;
    PlayerPrefs::DeleteKey(kKeyPlayer);
    PlayerPrefs::DeleteKey(kKeySecret);
    PlayerPrefs::DeleteKey(kKeyName);
    transaction.Commit();
}

std::string Account::RegisteredName() { return PlayerPrefs::GetString(kKeyName); }

void Account::RegisteredName(std::string_view value) { PlayerPrefs::SetString(kKeyName, value); }

long long Account::ClockOffset() {
    // Kept as text: an int holds only some 68 years of seconds either way, and that is enough,
    // but a damaged value must not read as a huge offset.
    const std::string text = PlayerPrefs::GetString(kKeyClock, "0");
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Ten years of 365 days, 315,360,000 seconds.
    constexpr long long kMaxOffset = 10LL * 365 * 24 * 3600;
    // Text without a number, text with anything after it such as "12x", and values past the limit
    // all read as 0; "-90" reads as -90. A number too large for the type is clamped by strtoll and
    // so fails the limit too.
    if (end == text.c_str() || *end != '\0' || value > kMaxOffset || value < -kMaxOffset) return 0;
    return value;
}

void Account::ClockOffset(long long seconds) { PlayerPrefs::SetString(kKeyClock, std::to_string(seconds)); }

std::string Account::RefusedName() { return PlayerPrefs::GetString(kKeyRefused); }

void Account::RefusedName(std::string_view value) {
    // An empty name removes the key, so no refusal is stored in just one way.
    if (value.empty())
        PlayerPrefs::DeleteKey(kKeyRefused);
    else
        PlayerPrefs::SetString(kKeyRefused, value);
}
