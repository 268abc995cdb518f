#pragma once
// Where a Redis node listens: a host name or address and a TCP port.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Endpoint {
    std::string host;
    int port = 0;

    // "host:port" (an IPv6 address in brackets, "[::1]:6379").
    std::string Text() const;
    bool operator==(const Endpoint&) const = default;

    // Reads "host:port"; nothing when the host is empty or the port is not 1 to 65535.
    static std::optional<Endpoint> Parse(std::string_view text);
    // Reads "host:port[,host:port...]"; nothing when any entry is malformed or the list is empty.
    static std::optional<std::vector<Endpoint>> ParseList(std::string_view text);
};
