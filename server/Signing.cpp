/*
 * Wraps OpenSSL's HMAC-SHA256, SHA-256 and random source in functions that keep no state between
 * calls. Hmac gives raw bytes; SecretFor and Sign pass them through Hex, and the hex secret keys
 * Sign as it stands, never decoded. A failing OpenSSL call throws std::runtime_error, so a caller
 * gets no partial result.
 */
#include "Signing.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

namespace server {

std::string Signing::Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Without the cast a byte above 127 could be negative and index outside kDigits. 0xA7
        // gives 'a' (10), then '7'.
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::string Signing::Hmac(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string Signing::Sha256Hex(std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return Hex(std::string_view(reinterpret_cast<const char*>(out), length));
}

std::string Signing::SecretFor(std::string_view serverKey, std::string_view player) {
    return Hex(Hmac(serverKey, player));
}

std::string Signing::Sign(std::string_view secret, std::string_view method, std::string_view pathAndQuery,
                          std::string_view time, std::string_view body) {
    std::string message;
    message.reserve(method.size() + pathAndQuery.size() + time.size() + body.size() + 3);
    // The newlines keep the fields apart: "/a" at time "12" differs from "/a1" at time "2". An
    // empty body still leaves the last newline.
    message.append(method).append("\n").append(pathAndQuery).append("\n").append(time).append("\n").append(body);
    return Hex(Hmac(secret, message));
}

bool Signing::Same(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes of both, so the lengths must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Signing::RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random source failed");
    return bytes;
}

uint64_t Signing::RandomU64() {
    const std::string bytes = RandomBytes(8);
    uint64_t value = 0;
    std::memcpy(&value, bytes.data(), 8);
    return value;
}

}  // namespace server
