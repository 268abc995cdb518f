#pragma once
// Booleans kept in the profile store as integers: 1 is true, anything else false.

#include <string_view>

class BoolStore {
public:
    BoolStore() = delete;

    // True exactly when the integer stored under key is 1 (absent reads false).
    static bool GetBool(std::string_view key);
    // Stores 1 for true and 0 for false under key.
    static void SetBool(std::string_view key, bool state);
};
