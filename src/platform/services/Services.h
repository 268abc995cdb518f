#pragma once
// The local stand-ins for outside services (advertising, game services, purchases) deliver
// their results on this per-frame update, never inside the call that asked, as real ones do.

#include <filesystem>
#include <string>
#include <string_view>

namespace Services {

// A local provider's own file beside the profile (the profile's folder, else the data folder
// set by SetDataFolder); empty when neither is known.
std::filesystem::path FileBesideProfile(std::string_view name);
// The folder for providers' files while no profile is open (the engine hands in
// EngineOptions::dataDir); empty: none.
void SetDataFolder(std::filesystem::path folder);
// What reading a provider's file found.
enum class FileRead { Absent, Read, Unreadable };
// Reads file into text; Unreadable when it exists but cannot be read (error says why).
FileRead ReadFile(const std::filesystem::path& file, std::string& text, std::string& error);
// The text of file, or false when it is absent or unreadable (an unreadable one is logged).
bool ReadIfPresent(const std::filesystem::path& file, std::string& text);
// Replaces file with text: written to a fresh "<file>.tmp" (never through a link placed at that
// name), synced, renamed over and the folder synced, so a crash or a power cut keeps either the
// previous file or the new one. False (logged under who, "Purchase") when it failed.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string_view who);
// Moves an unreadable file aside to "<file>.bad" (".bad-2", ".bad-3" ... when taken) for a look
// later; the name used, or empty when that failed.
std::filesystem::path SetAside(const std::filesystem::path& file);
// Copies file aside under the same names as SetAside, leaving it in place; the name used or empty.
std::filesystem::path CopyAside(const std::filesystem::path& file);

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
