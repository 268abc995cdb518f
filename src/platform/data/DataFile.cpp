/*
 * Reads whole files into strings: ReadText turns a packaged name into a path, ReadTextAt adds the
 * error log, and TryReadAt does the reading and reports the outcome.
 */
#include "platform/data/DataFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace DataFile {

bool ReadText(std::string_view name, std::string& out) {
    return ReadTextAt(Resources::DataFilePath(name).string(), out);
}

bool ReadTextAt(const std::string& path, std::string& out) {
    if (TryReadAt(path, out) == ReadResult::Ok) return true;
    Debug::LogError("Data file not readable: " + path);
    return false;
}

ReadResult TryReadAt(const std::string& path, std::string& out) {
    std::error_code error;
    std::ifstream file;
    // With the error_code overload a failed status query returns false instead of throwing, so the
    // stream stays closed.
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    if (!file.is_open()) return ReadResult::Missing;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return ReadResult::ReadError;
    out = std::move(text);
    return ReadResult::Ok;
}

}  // namespace DataFile
