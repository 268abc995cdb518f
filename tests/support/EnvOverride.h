#pragma once
// Sets environment variables for one test or scope and puts the old values back when it ends.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvOverride {
public:
    EnvOverride() = default;
    // Sets one variable at once (nullptr: removed).
    EnvOverride(const char* name, const char* value) { Set(name, value); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

    // Sets the variable (nullptr: removed), keeping the value it had before for the restore.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
