#pragma once
// Standard base64 (RFC 4648, with padding), strict: anything else is refused.

#include <optional>
#include <string>
#include <string_view>

namespace server {

class Base64 {
public:
    // The bytes of text, or none when text is not padded standard base64.
    static std::optional<std::string> Decode(std::string_view text);
    // The padded base64 of bytes.
    static std::string Encode(std::string_view bytes);
};

}  // namespace server
