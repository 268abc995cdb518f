/*
 * Runs a request through one shared state that moves once from InProgress to a final result. Send
 * fills the state and, for a network address, starts a transfer at once; a file is not touched
 * until later. Asking for result, isDone or status calls Resolve, which from the next frame on
 * polls the transfer or reads the file in one go. Nothing advances a request by itself, so the
 * caller has to keep asking, and text, error and retryAfter only return what has been stored so
 * far.
 */
#include "platform/data/WebRequest.h"

#include <cstdlib>

#include "platform/core/TextCase.h"
#include "platform/core/Time.h"
#include "platform/data/DataFile.h"
#include "platform/data/HttpTransfers.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(char*, salvo_page_origin, (), {
    const origin = (typeof location !== "undefined" && /^https?:/.test(location.protocol)) ? location.origin : "";
    return stringToNewUTF8(origin);
});
// clang-format on
#endif

// Shared by all copies of a WebRequest, so they see the same answer. When the last copy goes, a
// transfer still under way is dropped with it.
struct WebRequest::State {
    std::string url;
    std::string method = "GET";
    std::uintmax_t maxBytes = kAnySize;
    long askedFrame = 0;
    Result result = Result::InProgress;
    std::string text;
    std::string error;
    int status = 0;
    std::string retryAfter;
    // The network transfer of an http(s) (or, in the browser, page-relative) address; 0 for none.
    int transfer = 0;
    ~State() {
        if (transfer) HttpTransfers::Drop(transfer);
    }
};

namespace {

// The accessors return references, so an empty handle needs strings that outlive the call.
const std::string kEmpty;
const std::string kNothingAsked = "no request";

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
        // Both digits must be present: "%41" has size 3 and passes, giving 4 * 16 + 1 = 65, the
        // letter A, while "%4" has size 2 and is refused.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        // An escaped NUL would cut the path short wherever it is used as a C string.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Skips the two digits; the loop's own increment steps over the percent sign.
        i += 2;
    }
    return true;
}

}  // namespace

WebRequest WebRequest::Get(std::string_view url, std::uintmax_t maxBytes) {
    Ask ask;
    ask.maxBytes = maxBytes;
    return Send(url, std::move(ask));
}

WebRequest WebRequest::Send(std::string_view url, Ask ask) {
    WebRequest request;
    request.state_ = std::make_shared<State>();
    State& s = *request.state_;
    s.url.assign(url);
    // Copied, not moved, because ask.method is still needed for the transfer below and Resolve
    // needs it for its messages and the GET check.
    s.method = ask.method;
    s.maxBytes = ask.maxBytes;
    s.askedFrame = Time::frameCount();
    if (OverNetwork(url)) {
        HttpAsk http;
        http.method = std::move(ask.method);
        http.url = s.url;
        http.headers = std::move(ask.headers);
        http.body = std::move(ask.body);
        http.maxBytes = ask.maxBytes;
        // Zero or a negative timeout means the default, so a request cannot ask for no limit; 15
        // seconds become 15000 ms.
        const float seconds = ask.timeoutSeconds > 0.0f ? ask.timeoutSeconds : kTimeoutSeconds;
        http.timeoutMs = static_cast<long>(seconds * 1000.0f);
        s.transfer = HttpTransfers::Start(http);
    }
    return request;
}

bool WebRequest::OverNetwork(std::string_view url) { return TextCase::WebSchemeLength(url) > 0 || FetchedByPage(url); }

void WebRequest::Reset() { HttpTransfers::Reset(); }

std::string WebRequest::PageOrigin() {
#ifdef __EMSCRIPTEN__
    char* origin = salvo_page_origin();
    std::string text(origin ? origin : "");
    // The script side allocated this string on the heap with stringToNewUTF8, so it is freed here
    // once copied.
    free(origin);
    return text;
#else
    return {};
#endif
}

bool WebRequest::FetchedByPage(std::string_view url) {
#ifdef __EMSCRIPTEN__
    if (TextCase::WebSchemeLength(url) > 0) return true;
    return !url.empty() && url.front() != '/' && url.find("://") == std::string_view::npos;
#else
    (void)url;
    return false;
#endif
}

// Text without "://" is taken as a path unchanged, so a percent sign or question mark in it stays
// literal; only file addresses are decoded. After a false return path may hold a partly decoded
// name and must not be used.
bool WebRequest::LocalPathOf(std::string_view url, std::string& path, std::string& why) {
    if (url.find("://") == std::string_view::npos) {
        path.assign(url);
        return true;
    }
    if (!TextCase::StartsWithNoCase(url, "file://")) {
        why = "no local file behind " + std::string(url.substr(0, url.find("://"))) + " addresses";
        return false;
    }
    std::string_view rest = url.substr(7);
    // Matches ten characters but removes nine, keeping the slash that begins the absolute path:
    // "localhost/tmp/a" becomes "/tmp/a". Any other host leaves a rest without a leading slash and
    // is refused below.
    if (TextCase::StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') {
        why = "a file address must name a local absolute path";
        return false;
    }
    // The query and fragment are cut before decoding, so an escaped "%3F" survives as a question
    // mark in the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!Decode(rest, path)) {
        why = "malformed escape in the address";
        return false;
    }
    return true;
}

// Const because the accessors are; it changes the shared state, not the handle. Once a result is
// set, later calls return at once, so the answer is taken a single time.
void WebRequest::Resolve() const {
    State& s = *state_;
    // A request made in frame 10 is first looked at in frame 11, even for a file that could be
    // read at once, so callers see the same timing for both kinds.
    if (s.result != Result::InProgress || Time::frameCount() <= s.askedFrame) return;
    if (s.transfer) {
        HttpAnswer answer;
        if (!HttpTransfers::Poll(s.transfer, answer)) return;
        // The transfer has been answered, so its number is cleared and the destructor no longer
        // drops it.
        s.transfer = 0;
        s.status = answer.status;
        s.retryAfter = std::move(answer.retryAfter);
        switch (answer.state) {
            case HttpAnswer::State::Answered:
                s.text = std::move(answer.body);
                // The body is stored before the status is judged, so a 404 ends as Failed with its
                // page still in text.
                if (s.status >= 200 && s.status < 300) {
                    s.result = Result::Success;
                } else {
                    s.error = "HTTP " + std::to_string(s.status) + " from " + s.url;
                    s.result = Result::Failed;
                }
                return;
            case HttpAnswer::State::TooLarge:
                s.error = "larger than " + std::to_string(s.maxBytes) + " bytes: " + s.url;
                s.result = Result::TooLarge;
                return;
            default:
                s.error = s.method + " " + s.url + " failed: " + answer.error;
                s.result = Result::Failed;
                return;
        }
    }
    if (s.method != "GET") {
        s.error = s.method + " of a file refused: " + s.url;
        s.result = Result::Failed;
        return;
    }
    std::string path;
    // The reason for a refusal is written straight into the request's error.
    if (!LocalPathOf(s.url, path, s.error)) {
        s.result = Result::Failed;
        return;
    }
    // The whole read happens inside this call, so a big file holds up the frame that first asks
    // for the result.
    switch (DataFile::TryReadAt(path, s.text, s.maxBytes)) {
        case DataFile::ReadResult::Ok: s.result = Result::Success; return;
        case DataFile::ReadResult::Missing: s.error = "not found: " + s.url; break;
        case DataFile::ReadResult::ReadError: s.error = "read failed: " + s.url; break;
        case DataFile::ReadResult::TooLarge:
            s.error = "larger than " + std::to_string(s.maxBytes) + " bytes: " + s.url;
            s.result = Result::TooLarge;
            return;
    }
    // Reached by the missing and unreadable cases, which leave the switch with break; the others
    // have returned.
    s.result = Result::Failed;
}

bool WebRequest::isDone() const { return result() != Result::InProgress; }

WebRequest::Result WebRequest::result() const {
    if (!state_) return Result::Failed;
    Resolve();
    return state_->result;
}

const std::string& WebRequest::text() const { return state_ ? state_->text : kEmpty; }

const std::string& WebRequest::error() const { return state_ ? state_->error : kNothingAsked; }

// Asking for the result first lets this call finish the request too, and hides the status until it
// is final.
int WebRequest::status() const { return state_ && result() != Result::InProgress ? state_->status : 0; }

const std::string& WebRequest::retryAfter() const { return state_ ? state_->retryAfter : kEmpty; }
