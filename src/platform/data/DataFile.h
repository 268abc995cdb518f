#pragma once
// Data files packaged with the game (StreamingAssets).

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace DataFile {

// How a quiet read of a file went.
enum class ReadResult { Ok, Missing, ReadError, TooLarge };

// No bound on the size of a read.
inline constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

// Reads the packaged file `name` ("SampleRankingData.json") into out; on failure logs
// "Data file not readable: <path>", leaves out unchanged and returns false.
bool ReadText(std::string_view name, std::string& out);
// Reads any file into out; same refusal as ReadText.
bool ReadTextAt(const std::string& path, std::string& out);
// Reads any file of at most maxBytes bytes into out. An unreadable one is refused as ReadText
// does; a larger one is TooLarge, unread and not logged (the caller knows what the bound is for).
ReadResult ReadBoundedAt(const std::string& path, std::string& out, std::uintmax_t maxBytes);
// Reads any file into out without logging; Missing when it is not a regular file that opens,
// ReadError when reading it failed, TooLarge (nothing past maxBytes read) when it holds more
// than maxBytes bytes. Out is left unchanged unless the result is Ok.
ReadResult TryReadAt(const std::string& path, std::string& out, std::uintmax_t maxBytes = kAnySize);

}  // namespace DataFile
