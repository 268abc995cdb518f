/*
 * Turns bytes into text through libsodium, as a keyed hash in hex or as base64; both functions
 * return an empty string when the library did not start.
 */
#include "platform/data/Crypto.h"

#include <sodium.h>

namespace {

// libsodium picks its fastest code paths once; every call after that is cheap.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::string Crypto::HmacSha256Hex(std::string_view key, std::string_view message) {
    if (!Ready()) return {};
    // The streaming form accepts a key of any length, where the one-shot call wants exactly 32
    // bytes.
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, mac);
    // The state is derived from the key, so it is wiped once the hash is out.
    sodium_memzero(&state, sizeof state);
    char hex[crypto_auth_hmacsha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return std::string(hex, sizeof hex - 1);
}

std::string Crypto::Base64(std::string_view bytes) {
    if (!Ready()) return {};
    constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
    // This length counts the NUL: 3 bytes encode to 4 characters, so 5 here.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      kVariant);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}
