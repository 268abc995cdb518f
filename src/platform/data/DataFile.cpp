/*
 * Reads whole files into a string, with one routine doing the work and thin layers over it that
 * log or reduce the result to a bool. A read is checked, then taken in chunks against a byte
 * bound. The text grows in a local string and moves to the caller only at the end, so a failed
 * read changes nothing there.
 */
#include "platform/data/DataFile.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace DataFile {

bool ReadText(std::string_view name, std::string& out) {
    return ReadTextAt(Resources::DataFilePath(name).string(), out);
}

bool ReadTextAt(const std::string& path, std::string& out) {
    return ReadBoundedAt(path, out, kAnySize) == ReadResult::Ok;
}

ReadResult ReadBoundedAt(const std::string& path, std::string& out, std::uintmax_t maxBytes) {
    const ReadResult result = TryReadAt(path, out, maxBytes);
    if (result == ReadResult::Missing || result == ReadResult::ReadError)
        Debug::LogError("Data file not readable: " + path);
    return result;
}

ReadResult TryReadAt(const std::string& path, std::string& out, std::uintmax_t maxBytes) {
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    if (!file.is_open()) return ReadResult::Missing;
    // A size that cannot be had is no failure, since the loop enforces the bound anyway.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) return ReadResult::TooLarge;
    // Read through the bound, not the size found: the file may grow meanwhile.
    std::string text;
    if (!error) text.reserve(static_cast<size_t>(size));
    char buffer[16384];
    // The last chunk is usually short: read reports failure at the end of the file, yet gcount
    // still holds its bytes.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        const auto got = static_cast<std::uintmax_t>(file.gcount());
        // Subtracting cannot wrap, as text never outgrows maxBytes: with 100 allowed and 90 held,
        // 11 more are refused.
        if (got > maxBytes - text.size()) return ReadResult::TooLarge;
        text.append(buffer, static_cast<size_t>(got));
    }
    if (file.bad()) return ReadResult::ReadError;
    out = std::move(text);
    return ReadResult::Ok;
}

}  // namespace DataFile
