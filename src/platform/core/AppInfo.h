#pragma once
// The running app's name, handed in by the game at start: it names the log, the user's data
// folder and the environment overrides (<NAME>_DATA_DIR, <NAME>_ASSET_DIR, <NAME>_STREAMING_DIR).

#include <string>
#include <string_view>

namespace AppInfo {

// Sets the app's name (lower case, no spaces: it becomes a folder name); empty keeps "app".
void SetName(std::string_view name);
// The app's name; "app" until a name is set.
const std::string& Name();
// The environment variable NAME_suffix in upper case, for example "SALVO_DATA_DIR".
std::string EnvName(std::string_view suffix);
// The value of EnvName(suffix), or an empty string when unset or empty.
std::string EnvValue(std::string_view suffix);

}  // namespace AppInfo
