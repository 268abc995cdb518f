#include "platform/audio/OggLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

// An Ogg page header: "OggS", version, flags, granule position (8), serial, sequence, CRC,
// segment count, then the segment table.
constexpr size_t kPageHeader = 27;
// The last page of a stream lies within this many bytes of its end (a page is at most 65307).
constexpr std::streamoff kTailBytes = 65536 + kPageHeader;

uint64_t LittleEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

bool IsPage(const std::vector<unsigned char>& data, size_t at) {
    return at + kPageHeader <= data.size() && std::memcmp(&data[at], "OggS", 4) == 0 && data[at + 4] == 0;
}

}  // namespace

std::optional<double> OggVorbisSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < static_cast<std::streamoff>(kPageHeader)) return std::nullopt;

    // First page: a single segment carrying the identification header, 0x01 "vorbis", version
    // (4), channels (1), sample rate (4).
    std::vector<unsigned char> head(static_cast<size_t>(std::min<std::streamoff>(size, 512)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (!in || !IsPage(head, 0)) return std::nullopt;
    const size_t packet = kPageHeader + head[26];
    constexpr std::string_view kVorbis("\x01vorbis", 7);
    if (packet + 16 > head.size() || std::memcmp(&head[packet], kVorbis.data(), kVorbis.size()) != 0)
        return std::nullopt;
    const uint64_t rate = LittleEndian(&head[packet + 12], 4);
    if (rate == 0) return std::nullopt;

    // Last page: its granule position is the number of samples (per channel) in the stream.
    const std::streamoff tail = std::min(size, kTailBytes);
    std::vector<unsigned char> end(static_cast<size_t>(tail));
    in.seekg(size - tail);
    in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(end.size()));
    if (!in) return std::nullopt;
    for (size_t at = end.size() - kPageHeader + 1; at-- > 0;) {
        if (!IsPage(end, at)) continue;
        const uint64_t samples = LittleEndian(&end[at + 6], 8);
        if (samples == ~uint64_t{0}) continue;  // a page on which no packet ends
        return static_cast<double>(samples) / static_cast<double>(rate);
    }
    return std::nullopt;
}
