#pragma once
// Which of a Redis Cluster's 16384 slots holds a key: CRC16 (XMODEM) of the key's hash tag,
// modulo 16384. Keys that share a tag ("board:{all}" and "board:{all}:rows") share a slot, so
// one command or script may use them together.

#include <cstdint>
#include <string_view>

class KeySlot {
public:
    static constexpr int kSlots = 16384;

    // CRC16 with polynomial 0x1021, initial value 0, no reflection (XMODEM).
    static uint16_t Crc16(std::string_view bytes);
    // The part of key that is hashed: between the first '{' and the first '}' after it when
    // that is not empty, else the whole key.
    static std::string_view HashTag(std::string_view key);
    // The slot of key, 0 to 16383.
    static int Of(std::string_view key);
};
