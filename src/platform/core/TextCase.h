#pragma once
// Case-insensitive helpers for ASCII text such as addresses, schemes and language codes.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace TextCase {

// The byte c in lower case (ASCII letters only change).
inline char LowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// text in lower case.
inline std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

// True when text begins with lowerPrefix, ignoring the case of text (lowerPrefix is lower case).
inline bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (LowerChar(text[i]) != lowerPrefix[i]) return false;
    return true;
}

// Length of a leading "http://" or "https://" in any case (7 or 8), else 0.
inline size_t WebSchemeLength(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return 8;
    if (StartsWithNoCase(url, "http://")) return 7;
    return 0;
}

}  // namespace TextCase
