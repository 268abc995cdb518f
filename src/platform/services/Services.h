#pragma once
// The local stand-ins for outside services (advertising, game services, purchases) deliver
// their results on this per-frame update, never inside the call that asked, as real ones do.

#include <filesystem>
#include <string>
#include <string_view>

namespace Services {

// A local provider's own file beside the profile (the profile's folder, else the engine's data
// folder); empty when neither is known.
std::filesystem::path FileBesideProfile(std::string_view name);
// The text of file, or false when it is absent or unreadable (an unreadable one is logged).
bool ReadIfPresent(const std::filesystem::path& file, std::string& text);
// Replaces file with text: written to "<file>.tmp", flushed and renamed over, so a crash
// mid-write keeps the previous file. False (logged under who, "Purchase") when it failed.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string_view who);
// Moves an unreadable file to "<file>.bad" for a look later; quiet when that fails.
void SetAside(const std::filesystem::path& file);

// Advances every local service once per frame; a second call in the same frame does nothing.
void Update();
// True while a service screen (test advertisement, leaderboard, purchase) covers the game; pointer
// input meant for the game should be ignored meanwhile.
bool ScreenOpen();
// The back key goes to a service screen before anything under it: the top screen closes and
// the press is taken, so no game screen sees it (engine, each frame right after input).
void TakeBackKey();
// Puts every local service back to its fresh state (engine shutdown, tests).
void Reset();

}  // namespace Services
