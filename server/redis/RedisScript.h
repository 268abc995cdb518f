#pragma once
// A Lua script run on Redis by its SHA-1 (EVALSHA), so its text crosses the wire only the first
// time a node meets it.

#include <string>

class RedisScript {
public:
    explicit RedisScript(std::string source);

    const std::string& Source() const { return source_; }
    // Lower-case hex SHA-1 of the source, the name Redis caches it under.
    const std::string& Sha1() const { return sha1_; }

private:
    std::string source_;
    std::string sha1_;
};
