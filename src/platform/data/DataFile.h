#pragma once
// Data files packaged with the game (StreamingAssets).

#include <string>
#include <string_view>

namespace DataFile {

// Reads the packaged file `name` ("SampleRankingData.json") into out; on failure logs
// "Data file not readable: <path>", leaves out unchanged and returns false.
bool ReadText(std::string_view name, std::string& out);
// Reads any file into out; same refusal as ReadText.
bool ReadTextAt(const std::string& path, std::string& out);

}  // namespace DataFile
