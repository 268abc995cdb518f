/*
 * Keeps a script's text and works out its SHA-1 once, at construction, as 40 lower-case hex
 * digits, high half of each byte first.
 */
#include "redis/RedisScript.h"

#include <openssl/sha.h>

RedisScript::RedisScript(std::string source) : source_(std::move(source)) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(source_.data()), source_.size(), digest);
    constexpr char kHex[] = "0123456789abcdef";
    sha1_.reserve(2 * SHA_DIGEST_LENGTH);
    for (const unsigned char byte : digest) {
        sha1_.push_back(kHex[byte >> 4]);
        sha1_.push_back(kHex[byte & 0xf]);
    }
}
