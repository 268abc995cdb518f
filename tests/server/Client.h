#pragma once
// A client of the service for tests: real HTTP (or HTTPS) on loopback through cpp-httplib, and
// requests signed as a player exactly as the game signs them.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "Signing.h"

namespace httplib {
class Client;
}

struct Answer {
    int status = 0;
    std::string body;
    nlohmann::json json;
    std::string retryAfter;
};

struct Identity {
    std::string player;
    std::string secret;
};

class Client {
public:
    // tls: HTTPS without checking the certificate (the tests make their own).
    explicit Client(int port, bool tls = false);
    ~Client();

    // An unsigned request.
    Answer Send(const std::string& method, const std::string& target, const std::string& body = "");
    // A request signed as who at Unix time `time` (0: now).
    Answer Signed(const Identity& who, const std::string& method, const std::string& target,
                  const std::string& body = "", int64_t time = 0);
    // A new player; fails the test when refused.
    Identity NewPlayer(const std::string& nickname, const std::string& country = "kr");

private:
    Answer Do(const std::string& method, const std::string& target, const std::string& body,
              const std::multimap<std::string, std::string>& headers);
    std::unique_ptr<httplib::Client> http_;
};
