/*
 * Keeps the app's name in one static string and builds environment variable names from it at each
 * call, so a later SetName changes which variables are read.
 */
#include "platform/core/AppInfo.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string& StoredName() {
    static std::string name = "app";
    return name;
}

}  // namespace

namespace AppInfo {

void SetName(std::string_view name) { StoredName() = name.empty() ? std::string("app") : std::string(name); }

const std::string& Name() { return StoredName(); }

std::string EnvName(std::string_view suffix) {
    std::string env;
    // toupper is undefined for negative values, which a plain char may hold.
    for (const char c : StoredName()) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    env += '_';
    env += suffix;
    return env;
}

std::string EnvValue(std::string_view suffix) {
    const char* value = std::getenv(EnvName(suffix).c_str());
    return value && *value ? std::string(value) : std::string();
}

}  // namespace AppInfo
