// The desktop's transfers: libcurl's multi interface, moved on by Poll without blocking.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>

#include "platform/core/TextCase.h"
#include "platform/data/HttpTransfers.h"

namespace {

// Redirects followed within one origin before the transfer gives up.
constexpr int kMaxRedirects = 3;
// Caps the connecting phase only: an ask of 5000 ms gets 5000 to connect, one of 30000 gets 10000.
constexpr long kConnectMs = 10000;
constexpr size_t kMaxRetryAfter = 64;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One ask, from Start until Poll or Drop. curl holds raw pointers into it (callback data, posted
// body, header list), so it must stay at one address while its handle is in the multi.
struct Transfer {
    HttpAsk ask;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    HttpAnswer answer;
    bool tooLarge = false;
    bool finished = false;
    int redirects = 0;
};

// Members are destroyed in reverse order, so the transfers and their easy handles go before the
// multi they ran on.
struct Client {
    std::unique_ptr<CURLM, MultiDeleter> multi;
    // Ordered by id; the handles point back at their entry, which never moves.
    std::map<int, std::unique_ptr<Transfer>> transfers;
    int next = 1;
};

Client& TheClient() {
    static Client client;
    return client;
}

// curl hands the body over in chunks and fails the transfer when the return differs from the
// chunk's size. The bound covers the running total: with maxBytes 100 and 60 held, a chunk of 50
// is refused whole.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->answer.body.size() + bytes > t->ask.maxBytes) {
        // Tells Finish that the bound was the cause, since curl itself reports just a write error.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->answer.body.append(data, bytes);
    return bytes;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // Each answer of a redirect chain starts again with its status line.
    if (TextCase::StartsWithNoCase(line, "http/")) t->answer.retryAfter.clear();
    if (TextCase::StartsWithNoCase(line, "retry-after:")) {
        // 12 is the length of "retry-after:", so "Retry-After: 120" with its line end becomes
        // "120".
        std::string_view value = line.substr(12);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        t->answer.retryAfter.assign(value.substr(0, kMaxRetryAfter));
    }
    return bytes;
}

// Ends the transfer without touching the multi, so the handle must already be out of it or not yet
// in it. The entry stays in the table for Poll to collect the error.
void Fail(Transfer& t, std::string why) {
    t.answer.state = HttpAnswer::State::Failed;
    t.answer.error = std::move(why);
    t.finished = true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Sets up the easy handle for the ask as it stands (again after a redirect).
bool Configure(Transfer& t) {
    CURL* easy = t.easy.get();
    // Clears the last hop's options, such as POST before a 303 turned the ask into a GET, and lets
    // go of the old header list before it is freed below.
    curl_easy_reset(easy);
    // The body of a redirect answer must not count towards the bound of the next one.
    t.answer.body.clear();
    curl_easy_setopt(easy, CURLOPT_URL, t.ask.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Finish follows redirects itself, so that it can compare origins before anything is sent to
    // the target.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.ask.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(t.ask.timeoutMs, kConnectMs));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "salvo");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    // curl takes a signed size, so a bound too large for it is not passed on. This option can
    // refuse early on a declared length; WriteBody counts what arrives.
    if (t.ask.maxBytes < static_cast<std::uintmax_t>(std::numeric_limits<curl_off_t>::max()))
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.ask.maxBytes));
    if (t.ask.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (t.ask.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.ask.method.c_str());
    }
    if (t.ask.method != "GET" && t.ask.method != "HEAD") {
        // curl does not copy the body but reads it from t.ask, which must not change until the
        // transfer ends. The explicit size lets it hold NUL bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.ask.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.ask.body.data());
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : t.ask.headers) {
        // A line break inside a name or value would begin a header line of its own.
        if (HasLineBreak(name) || HasLineBreak(value)) return false;
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    // No "100 Continue" round trip before a body.
    list = curl_slist_append(list, "Expect:");
    t.headers.reset(list);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return true;
}

// A transfer curl reports done: its answer, or a redirect taken within the origin.
void Finish(Client& client, Transfer& t, CURLcode code) {
    // The handle leaves the multi first: a redirect adds it again below, and a finished transfer
    // is destroyed by Poll without another removal.
    curl_multi_remove_handle(client.multi.get(), t.easy.get());
    // Tested before the general failure, because a body stopped by WriteBody also arrives here
    // with an error code.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.answer.state = HttpAnswer::State::TooLarge;
        t.answer.body.clear();
        t.answer.error = "answer larger than " + std::to_string(t.ask.maxBytes) + " bytes";
        t.finished = true;
        return;
    }
    if (code != CURLE_OK) return Fail(t, curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_URL, &location);
    // A 3xx without a target, such as 304, falls through and counts as an ordinary answer.
    if (status >= 300 && status < 400 && location) {
        // Copied because the pointer belongs to the handle, which Configure resets.
        const std::string target(location);
        if (!HttpTransfers::SameOrigin(t.ask.url, target)) return Fail(t, "redirect to another origin refused");
        // Three redirects are followed; the fourth raises the count to 4 and fails.
        if (++t.redirects > kMaxRedirects) return Fail(t, "too many redirects");
        t.ask.url = target;
        // 303 asks for a GET of the new address; the other redirects send the same method and body
        // again.
        if (status == 303) {
            t.ask.method = "GET";
            t.ask.body.clear();
        }
        if (!Configure(t)) return Fail(t, "a header holds a line break");
        // The transfer stays unfinished, and a later Pump carries the new request on.
        curl_multi_add_handle(client.multi.get(), t.easy.get());
        return;
    }
    t.answer.status = static_cast<int>(status);
    t.answer.state = HttpAnswer::State::Answered;
    t.finished = true;
}

// Moves on all transfers in the multi, whichever id was polled. Others that end here wait,
// finished, for their own Poll.
void Pump(Client& client) {
    if (!client.multi) return;
    int running = 0;
    curl_multi_perform(client.multi.get(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(client.multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        // The result is passed by value, since Finish removes the handle and that invalidates the
        // message.
        if (t) Finish(client, *t, message->data.result);
    }
}

}  // namespace

// Returns an id even when setup fails; the failure then comes out of the first Poll, so callers
// handle errors in one place.
int HttpTransfers::Start(const HttpAsk& ask) {
    Client& client = TheClient();
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const int id = client.next++;
    auto t = std::make_unique<Transfer>();
    t->ask = ask;
    // Stays valid after the move below, which hands over the pointer and leaves the object where
    // it is.
    Transfer& transfer = *t;
    client.transfers.emplace(id, std::move(t));
    if (!initialised) {
        Fail(transfer, "the network client did not start");
        return id;
    }
    if (!client.multi) client.multi.reset(curl_multi_init());
    transfer.easy.reset(curl_easy_init());
    if (!client.multi || !transfer.easy) {
        Fail(transfer, "the network client did not start");
        return id;
    }
    if (!Configure(transfer)) {
        Fail(transfer, "a header holds a line break");
        return id;
    }
    curl_multi_add_handle(client.multi.get(), transfer.easy.get());
    return id;
}

bool HttpTransfers::Poll(int id, HttpAnswer& out) {
    Client& client = TheClient();
    const auto found = client.transfers.find(id);
    // An unknown or already collected id counts as ended, so a caller that polls until true does
    // not wait forever.
    if (found == client.transfers.end()) {
        out = HttpAnswer{};
        out.state = HttpAnswer::State::Failed;
        out.error = "no such transfer";
        return true;
    }
    if (!found->second->finished) Pump(client);
    if (!found->second->finished) return false;
    out = std::move(found->second->answer);
    client.transfers.erase(found);
    return true;
}

void HttpTransfers::Drop(int id) {
    Client& client = TheClient();
    const auto found = client.transfers.find(id);
    if (found == client.transfers.end()) return;
    // A finished transfer is already out of the multi or never went in; one under way must be
    // removed before its handle is cleaned up.
    if (!found->second->finished && found->second->easy)
        curl_multi_remove_handle(client.multi.get(), found->second->easy.get());
    client.transfers.erase(found);
}

// Handles leave the multi before it is destroyed. A later Start creates a new multi, and ids go on
// from where they were.
void HttpTransfers::Reset() {
    Client& client = TheClient();
    for (auto& [id, t] : client.transfers)
        if (!t->finished && t->easy) curl_multi_remove_handle(client.multi.get(), t->easy.get());
    client.transfers.clear();
    client.multi.reset();
}

int HttpTransfers::Running() {
    int count = 0;
    // Finished transfers that wait for their Poll are not counted.
    for (const auto& [id, t] : TheClient().transfers) count += t->finished ? 0 : 1;
    return count;
}

#endif
