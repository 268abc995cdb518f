/*
 * Writes a clip as a WAV file and measures such a file by reading it back. WriteWav assembles
 * header and samples in memory before writing them out. ReadWav walks the chunks to find the
 * format and the data, then derives its measurements from the samples. Since valid is set only at
 * the very end, an early return can leave other fields partly filled, so check valid first.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool WriteWav(const std::string& path, const Clip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the first 8 bytes of the file. For 100 samples dataBytes is 200, the
    // field holds 236 and the file is 244 bytes long.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(clip.rate));
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // change together with the sample format.
    Put32(out, static_cast<std::uint32_t>(clip.rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const float s : clip.samples) {
        // Clamping comes first because a value beyond the 16-bit range would wrap to the opposite
        // sign in the cast. An input of -1 gives -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

WavInfo ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WavInfo info;
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return info;
    std::size_t pos = 12;
    const unsigned char* data = nullptr;
    std::uint32_t dataSize = 0;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const std::uint32_t size = Get32(chunk + 4);
        // A chunk claiming more bytes than the file holds ends the parse with valid still false.
        if (pos + 8 + size > bytes.size()) return info;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(chunk + 8) != 1) return info;
            info.channels = Get16(chunk + 10);
            info.rate = static_cast<int>(Get32(chunk + 12));
            info.bits = Get16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length, so a size of 5 advances by 14 bytes.
        pos += 8 + size + (size & 1);
    }
    // Checked after the loop, so the order of the format and data chunks does not matter.
    if (!data || info.bits != 16 || info.channels < 1 || info.rate <= 0) return info;
    const std::size_t count = dataSize / 2;
    if (count == 0) return info;
    // Dividing by 32768 keeps even -32768 within 1.0; a full-scale 32767 reads back as about
    // 0.99997.
    const auto sample = [&](std::size_t i) {
        return std::abs(static_cast<std::int16_t>(Get16(data + 2 * i)) / 32768.0f);
    };
    for (std::size_t i = 0; i < count; ++i) info.peak = std::max(info.peak, sample(i));
    info.edge = std::max(sample(0), sample(count - 1));
    const auto value = [&](std::size_t i) { return static_cast<std::int16_t>(Get16(data + 2 * i)) / 32768.0f; };
    info.seam = std::abs(value(count - 1) - value(0));
    std::vector<float> steps;
    steps.reserve(count);
    for (std::size_t i = 1; i < count; ++i) steps.push_back(std::abs(value(i) - value(i - 1)));
    if (!steps.empty()) {
        // With 200 steps this picks index 198. nth_element puts the right value there without a
        // full sort, and the reordering is harmless because steps is not used again.
        const auto at = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), at, steps.end());
        info.roughness = *at;
    }
    // count covers the samples of all channels, hence the division by channels.
    info.seconds = double(count) / info.channels / info.rate;
    info.valid = true;
    return info;
}
