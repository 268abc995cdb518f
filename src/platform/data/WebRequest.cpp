#include "platform/data/WebRequest.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Time.h"

struct WebRequest::State {
    std::string url;
    long askedFrame = 0;
    Result result = Result::InProgress;
    std::string text;
    std::string error;
};

namespace {

const std::string kEmpty;
const std::string kNothingAsked = "no request";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes to bytes; a broken escape or an escaped NUL is refused.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return true;
}

}  // namespace

WebRequest WebRequest::Get(std::string_view url) {
    WebRequest request;
    request.state_ = std::make_shared<State>();
    request.state_->url.assign(url);
    request.state_->askedFrame = Time::frameCount();
    return request;
}

bool WebRequest::LocalPathOf(std::string_view url, std::string& path, std::string& why) {
    if (url.find("://") == std::string_view::npos) {
        path.assign(url);
        return true;
    }
    if (!StartsWithNoCase(url, "file://")) {
        why = "no network client for " + std::string(url.substr(0, url.find("://"))) + " addresses";
        return false;
    }
    std::string_view rest = url.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') {
        why = "a file address must name a local absolute path";
        return false;
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!Decode(rest, path)) {
        why = "malformed escape in the address";
        return false;
    }
    return true;
}

void WebRequest::Resolve() const {
    State& s = *state_;
    if (s.result != Result::InProgress || Time::frameCount() <= s.askedFrame) return;
    std::string path;
    if (!LocalPathOf(s.url, path, s.error)) {
        s.result = Result::Failed;
        return;
    }
    std::error_code code;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, code)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        s.error = "not found: " + s.url;
        s.result = Result::Failed;
        return;
    }
    std::string body{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        s.error = "read failed: " + s.url;
        s.result = Result::Failed;
        return;
    }
    s.text = std::move(body);
    s.result = Result::Success;
}

bool WebRequest::isDone() const { return result() != Result::InProgress; }

WebRequest::Result WebRequest::result() const {
    if (!state_) return Result::Failed;
    Resolve();
    return state_->result;
}

const std::string& WebRequest::text() const { return state_ ? state_->text : kEmpty; }

const std::string& WebRequest::error() const { return state_ ? state_->error : kNothingAsked; }
