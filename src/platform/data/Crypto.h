#pragma once
// The few primitives the engine's requests need, from libsodium: a keyed hash to sign with and
// the base64 a binary body travels in. Never a hand-written hash.

#include <string>
#include <string_view>

namespace Crypto {

// HMAC-SHA256 of message keyed with the bytes of key, as 64 lower-case hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
// Standard base64 (RFC 4648, padded) of bytes.
std::string Base64(std::string_view bytes);

}  // namespace Crypto
