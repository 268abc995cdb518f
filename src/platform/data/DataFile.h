#pragma once
// Data files packaged with the game (StreamingAssets).

#include <string>
#include <string_view>

namespace DataFile {

// How a quiet read of a file went.
enum class ReadResult { Ok, Missing, ReadError };

// Reads the packaged file `name` ("SampleRankingData.json") into out; on failure logs
// "Data file not readable: <path>", leaves out unchanged and returns false.
bool ReadText(std::string_view name, std::string& out);
// Reads any file into out; same refusal as ReadText.
bool ReadTextAt(const std::string& path, std::string& out);
// Reads any file into out without logging; Missing when it is not a regular file that opens,
// ReadError when reading it failed. Out is left unchanged unless the result is Ok.
ReadResult TryReadAt(const std::string& path, std::string& out);

}  // namespace DataFile
