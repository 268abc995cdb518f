#include "platform/data/HttpTransfers.h"

#include <string_view>

#include "platform/core/TextCase.h"

namespace {

// "scheme://host:port" of an address, lower-cased, with the scheme's default port filled in;
// "" when the address has no scheme or host.
std::string Origin(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return {};
    const std::string name = TextCase::Lower(url.substr(0, scheme));
    std::string_view authority = url.substr(scheme + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Credentials in an address are no part of where it leads.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return {};
    std::string host = TextCase::Lower(authority);
    const size_t bracket = host.rfind(']');
    const size_t colon = host.rfind(':');
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    if (!hasPort) host += name == "https" ? ":443" : name == "http" ? ":80" : ":";
    return name + "://" + host;
}

}  // namespace

bool HttpTransfers::SameOrigin(const std::string& a, const std::string& b) {
    const std::string left = Origin(a);
    return !left.empty() && left == Origin(b);
}
