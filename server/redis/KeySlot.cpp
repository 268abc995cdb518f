/*
 * Maps a key to its cluster slot: the hash tag is cut out of the key, run through a table-driven
 * CRC16, and the low 14 bits of the sum are kept. The table is built at compile time, so lookups
 * share only constant data.
 */
#include "redis/KeySlot.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t crc = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        }
        table[static_cast<size_t>(byte)] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

uint16_t KeySlot::Crc16(std::string_view bytes) {
    uint16_t crc = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xff]);
    }
    return crc;
}

// "a{}b" is hashed whole because its tag is empty, while "a{{b}}" yields "{b": the search stops at
// the first closing brace.
std::string_view KeySlot::HashTag(std::string_view key) {
    const size_t open = key.find('{');
    if (open == std::string_view::npos) return key;
    const size_t close = key.find('}', open + 1);
    if (close == std::string_view::npos || close == open + 1) return key;
    return key.substr(open + 1, close - open - 1);
}

int KeySlot::Of(std::string_view key) { return Crc16(HashTag(key)) & (kSlots - 1); }
