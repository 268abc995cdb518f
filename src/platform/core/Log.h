#pragma once
// Development log: three levels, never shown to players. A capture buffer lets tests
// assert on the exact lines the game wrote.

#include <string>
#include <string_view>
#include <vector>

namespace Debug {

// Writes an information line.
void Log(std::string_view text);
// Writes a warning line.
void LogWarning(std::string_view text);
// Writes an error line.
void LogError(std::string_view text);

// Starts keeping every line written from now on (for tests); clears what was kept.
void StartCapture();
// The lines kept since StartCapture, oldest first, without level prefix.
const std::vector<std::string>& CapturedLines();
// True when some kept line equals text exactly.
bool WasLogged(std::string_view text);
// Every error line written since the last ClearLoggedErrors, kept whether or not capturing
// (a test fails on an error it did not expect). Empty until ClearLoggedErrors is first
// called, so the game itself keeps no error lines.
const std::vector<std::string>& LoggedErrors();
// Empties the error list and keeps error lines from now on.
void ClearLoggedErrors();
// Names the logger after the app (the engine calls it at start).
void SetName(std::string_view name);
// Silences or restores console output (benchmarks and soak runs).
void SetQuiet(bool quiet);

}  // namespace Debug
