#pragma once
// Fills in the C++20 pieces the web build's standard library (Emscripten's libc++ 14) lacks:
// coroutines live in std::experimental there, and from_chars reads no floating point.
// Included only when building for the browser; desktop builds use the standard headers.

#ifdef __EMSCRIPTEN__

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <experimental/coroutine>
#include <string>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

// from_chars for a float in plain decimal ("12", "-0.5", "1e3"); no hex, inf or nan.
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    const string text(first, last);
    const bool plain = !text.empty() && text.find_first_not_of("0123456789+-.eE") == string::npos;
    char* end = nullptr;
    errno = 0;
    const float parsed = plain ? strtof(text.c_str(), &end) : 0.0f;
    if (!plain || end == text.c_str()) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
    value = parsed;
    return {first + (end - text.c_str()), errc()};
}
}  // namespace std

#endif
