#pragma once
// Players' secrets and request signatures, on OpenSSL: the server stores no secret; a player's
// is the HMAC-SHA256 of the player's id under the server key, and a signed request carries the
// HMAC-SHA256, keyed with the secret's characters, of METHOD\nPATH\nTIME\nBODY.

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Signing {
public:
    // Lower-case hex of bytes.
    static std::string Hex(std::string_view bytes);
    // HMAC-SHA256 of message under key, as raw bytes.
    static std::string Hmac(std::string_view key, std::string_view message);
    // SHA-256 of bytes, lower-case hex.
    static std::string Sha256Hex(std::string_view bytes);
    // The player's secret: hex HMAC of the id under the server key.
    static std::string SecretFor(std::string_view serverKey, std::string_view player);
    // The signature a request must carry: hex HMAC under the secret's characters.
    static std::string Sign(std::string_view secret, std::string_view method, std::string_view pathAndQuery,
                            std::string_view time, std::string_view body);
    // True when two strings are equal, in time that does not depend on where they differ.
    static bool Same(std::string_view a, std::string_view b);
    // Bytes from the system's cryptographic random source.
    static std::string RandomBytes(size_t count);
    // A random 64-bit number from the same source.
    static uint64_t RandomU64();
};

}  // namespace server
