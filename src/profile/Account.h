#pragma once
// The player's account at the Salvo service, kept in the profile: the player id and secret the
// service handed out (the device's credential: never logged, never shown), the nickname the
// service knows, how far the device's clock is off the service's, and a nickname the service
// refused. Empty values: not registered yet.

#include <string>
#include <string_view>

class Account {
public:
    Account() = delete;

    static std::string PlayerId();
    static std::string Secret();
    // Stores a registration: id, secret and the name it was made under, in one transaction.
    static bool Register(std::string_view player, std::string_view secret, std::string_view nickname);
    // Forgets the registration (the service no longer knows the player); the next one is fresh.
    static void Forget();
    static bool Registered() { return !PlayerId().empty() && !Secret().empty(); }

    // The nickname the service holds for the player ("" before the first registration).
    static std::string RegisteredName();
    static void RegisteredName(std::string_view value);

    // Seconds to add to the device's clock to get the service's (from a refused signature).
    static long long ClockOffset();
    static void ClockOffset(long long seconds);

    // The nickname the service refused, "" when none: the home screen asks for another.
    static std::string RefusedName();
    static void RefusedName(std::string_view value);
};
