#include "platform/data/WebRequest.h"

#include "platform/core/TextCase.h"
#include "platform/core/Time.h"
#include "platform/data/DataFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser's fetch, kept in a table of the page by id until the request lets it go.
// State of a fetch: 0 under way, 1 answered (body kept), 2 failed (error kept).
// clang-format off
EM_JS(int, salvo_fetch_start, (const char* url), {
    const table = Module.salvoFetches || (Module.salvoFetches = { next: 1, jobs: {} });
    const id = table.next++;
    const job = table.jobs[id] = { state: 0, body: null, error: "" };
    fetch(UTF8ToString(url), { cache: "no-store" })
        .then((r) => { if (!r.ok) throw new Error("HTTP " + r.status); return r.arrayBuffer(); })
        .then((b) => { job.body = new Uint8Array(b); job.state = 1; })
        .catch((e) => { job.error = String((e && e.message) || e); job.state = 2; });
    return id;
});
EM_JS(int, salvo_fetch_state, (int id), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    return job ? job.state : 2;
});
EM_JS(int, salvo_fetch_size, (int id), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    if (!job) return 0;
    return job.state === 1 ? job.body.length : lengthBytesUTF8(job.error);
});
EM_JS(void, salvo_fetch_copy, (int id, char* out, int size), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    if (!job) return;
    if (job.state === 1) HEAPU8.set(job.body, out); else stringToUTF8(job.error, out, size + 1);
});
EM_JS(void, salvo_fetch_drop, (int id), {
    if (Module.salvoFetches) delete Module.salvoFetches.jobs[id];
});
// clang-format on
#endif

struct WebRequest::State {
    std::string url;
    std::uintmax_t maxBytes = kAnySize;
    long askedFrame = 0;
    Result result = Result::InProgress;
    std::string text;
    std::string error;
#ifdef __EMSCRIPTEN__
    // The page's fetch of an http(s) or page-relative address; 0 for none.
    int fetch = 0;
    ~State() {
        if (fetch) salvo_fetch_drop(fetch);
    }
#endif
};

namespace {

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

WebRequest WebRequest::Get(std::string_view url, std::uintmax_t maxBytes) {
    WebRequest request;
    request.state_ = std::make_shared<State>();
    request.state_->url.assign(url);
    request.state_->maxBytes = maxBytes;
    request.state_->askedFrame = Time::frameCount();
#ifdef __EMSCRIPTEN__
    if (FetchedByPage(url)) request.state_->fetch = salvo_fetch_start(request.state_->url.c_str());
#endif
    return request;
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

bool WebRequest::LocalPathOf(std::string_view url, std::string& path, std::string& why) {
    if (url.find("://") == std::string_view::npos) {
        path.assign(url);
        return true;
    }
    if (!TextCase::StartsWithNoCase(url, "file://")) {
        why = "no network client for " + std::string(url.substr(0, url.find("://"))) + " addresses";
        return false;
    }
    std::string_view rest = url.substr(7);
    if (TextCase::StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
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
#ifdef __EMSCRIPTEN__
    if (s.fetch) {
        const int state = salvo_fetch_state(s.fetch);
        if (state == 0) return;
        const int size = salvo_fetch_size(s.fetch);
        if (state == 1 && static_cast<std::uintmax_t>(size) > s.maxBytes) {
            salvo_fetch_drop(s.fetch);
            s.fetch = 0;
            s.error = "larger than " + std::to_string(s.maxBytes) + " bytes: " + s.url;
            s.result = Result::TooLarge;
            return;
        }
        std::string body(static_cast<size_t>(size), '\0');
        salvo_fetch_copy(s.fetch, body.data(), static_cast<int>(body.size()));
        salvo_fetch_drop(s.fetch);
        s.fetch = 0;
        if (state == 1) {
            s.text = std::move(body);
            s.result = Result::Success;
        } else {
            s.error = "fetch of " + s.url + " failed: " + body;
            s.result = Result::Failed;
        }
        return;
    }
#endif
    std::string path;
    if (!LocalPathOf(s.url, path, s.error)) {
        s.result = Result::Failed;
        return;
    }
    switch (DataFile::TryReadAt(path, s.text, s.maxBytes)) {
        case DataFile::ReadResult::Ok: s.result = Result::Success; return;
        case DataFile::ReadResult::Missing: s.error = "not found: " + s.url; break;
        case DataFile::ReadResult::ReadError: s.error = "read failed: " + s.url; break;
        case DataFile::ReadResult::TooLarge:
            s.error = "larger than " + std::to_string(s.maxBytes) + " bytes: " + s.url;
            s.result = Result::TooLarge;
            return;
    }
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
