/*
 * Converts between host:port text and an Endpoint, with IPv6 hosts in brackets in the text but
 * bare in the field, so "[::1]:6379" gives host "::1" and Text puts the brackets back.
 */
#include "redis/Endpoint.h"

#include <charconv>

std::string Endpoint::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Endpoint> Endpoint::Parse(std::string_view text) {
    // The last colon splits off the port. "::1:6379" leaves "::1" without brackets and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;  // an IPv6 address needs its brackets
    }
    int port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit, so the end check is what refuses "6379x".
    if (host.empty() || ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return Endpoint{std::string(host), port};
}

// One bad entry refuses the whole list, as does an empty text or a trailing comma.
std::optional<std::vector<Endpoint>> Endpoint::ParseList(std::string_view text) {
    std::vector<Endpoint> endpoints;
    while (true) {
        const size_t comma = text.find(',');
        const auto endpoint = Parse(text.substr(0, comma));
        if (!endpoint) return std::nullopt;
        endpoints.push_back(*endpoint);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return endpoints;
}
