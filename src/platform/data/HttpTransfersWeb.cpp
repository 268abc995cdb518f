// The browser's transfers: the page's fetch, kept in a table of the page by id until dropped.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/data/HttpTransfers.h"

// State of a fetch: 0 under way, 1 answered (status and body kept), 2 failed (error kept),
// 3 larger than its bound.
// clang-format off
EM_JS(int, salvo_http_start, (const char* method, const char* url, const char* headers, const char* body,
                              int bodyLength, double maxBytes, double timeoutMs), {
    const table = Module.salvoFetches || (Module.salvoFetches = { next: 1, jobs: {} });
    const id = table.next++;
    const job = table.jobs[id] = { state: 0, status: 0, body: null, error: "", retryAfter: "" };
    const verb = UTF8ToString(method);
    let asked;
    try { asked = new URL(UTF8ToString(url), location.href); }
    catch (e) { job.error = "malformed address"; job.state = 2; return id; }
    const controller = new AbortController();
    const init = { method: verb, cache: "no-store", headers: JSON.parse(UTF8ToString(headers)),
                   redirect: "follow", signal: controller.signal };
    if (verb !== "GET" && verb !== "HEAD") init.body = HEAPU8.slice(body, body + bodyLength);
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    fetch(asked, init)
        .then(async (r) => {
            // Followed within the page's rules; an answer from another origin is not ours.
            if (r.redirected && new URL(r.url).origin !== asked.origin) throw new Error("redirect to another origin refused");
            const length = Number(r.headers.get("Content-Length") || 0);
            if (length > maxBytes) { job.state = 3; controller.abort(); return; }
            const bytes = new Uint8Array(await r.arrayBuffer());
            if (bytes.length > maxBytes) { job.state = 3; return; }
            job.status = r.status;
            job.retryAfter = (r.headers.get("Retry-After") || "").slice(0, 64);
            job.body = bytes;
            job.state = 1;
        })
        .catch((e) => { if (job.state === 0) { job.error = String((e && e.message) || e); job.state = 2; } })
        .finally(() => clearTimeout(timer));
    return id;
});
// An id without a job reads as failed, so Poll ends for it instead of waiting.
EM_JS(int, salvo_http_state, (int id), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    return job ? job.state : 2;
});
EM_JS(int, salvo_http_status, (int id), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    return job ? job.status : 0;
});
// Bytes that salvo_http_copy will deliver: the body of an answered job, otherwise the error text
// as UTF-8 without its NUL.
EM_JS(int, salvo_http_size, (int id), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    if (!job) return 0;
    return job.state === 1 ? job.body.length : lengthBytesUTF8(job.error);
});
// The size must come from salvo_http_size in the same state. A body is copied as it is, while
// error text also gets a NUL after its size bytes, so out needs room for size + 1.
EM_JS(void, salvo_http_copy, (int id, char* out, int size), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    if (!job) return;
    if (job.state === 1) HEAPU8.set(job.body, out); else stringToUTF8(job.error, out, size + 1);
});
// Writes a terminated string even when the job is gone; size includes the NUL, and longer text is
// cut to fit.
EM_JS(void, salvo_http_retry_after, (int id, char* out, int size), {
    const job = Module.salvoFetches && Module.salvoFetches.jobs[id];
    stringToUTF8(job ? job.retryAfter : "", out, size);
});
// Deleting an id that has no entry does nothing, so a Drop after the Poll that collected the
// answer is harmless.
EM_JS(void, salvo_http_drop, (int id), {
    if (Module.salvoFetches) delete Module.salvoFetches.jobs[id];
});
// Counts jobs in state 0 only; ended ones stay in the table until polled or dropped.
EM_JS(int, salvo_http_running, (), {
    const table = Module.salvoFetches;
    if (!table) return 0;
    return Object.values(table.jobs).filter((job) => job.state === 0).length;
});
// Empties the jobs but keeps the counter, so an id from before the reset cannot come to name a
// later transfer.
EM_JS(void, salvo_http_reset, (), {
    if (Module.salvoFetches) Module.salvoFetches.jobs = {};
});
// clang-format on

int HttpTransfers::Start(const HttpAsk& ask) {
    // Headers cross to the page as one JSON object, which fetch takes directly. A name given twice
    // keeps its last value.
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : ask.headers) headers[name] = value;
    const std::string headerText = headers.dump();
    // The pointers need to last only for this call: the script decodes the strings and slices the
    // body out of the heap before it returns.
    return salvo_http_start(ask.method.c_str(), ask.url.c_str(), headerText.c_str(), ask.body.data(),
                            static_cast<int>(ask.body.size()), static_cast<double>(ask.maxBytes),
                            static_cast<double>(ask.timeoutMs));
}

// Leaves out untouched while the fetch is under way. Once it ended, out is filled, the job is
// dropped and the id is spent.
bool HttpTransfers::Poll(int id, HttpAnswer& out) {
    const int state = salvo_http_state(id);
    if (state == 0) return false;
    out = HttpAnswer{};
    // Handled before the copy, as a job over its bound keeps neither a body nor an error text.
    if (state == 3) {
        out.state = HttpAnswer::State::TooLarge;
        out.error = "answer too large";
        salvo_http_drop(id);
        return true;
    }
    // Sized first and filled next, for body and error alike; the state decides below which of the
    // two it is.
    std::string bytes(static_cast<size_t>(salvo_http_size(id)), '\0');
    // For an error, the extra NUL lands on the string's own terminator.
    salvo_http_copy(id, bytes.data(), static_cast<int>(bytes.size()));
    if (state == 1) {
        out.state = HttpAnswer::State::Answered;
        out.status = salvo_http_status(id);
        out.body = std::move(bytes);
        // 64 characters, the length the script cuts the header to, and the NUL.
        char retry[65] = {};
        salvo_http_retry_after(id, retry, sizeof retry);
        out.retryAfter = retry;
    } else {
        out.state = HttpAnswer::State::Failed;
        out.error = std::move(bytes);
    }
    // Last, because the status and Retry-After are still read from the job above.
    salvo_http_drop(id);
    return true;
}

void HttpTransfers::Drop(int id) { salvo_http_drop(id); }

void HttpTransfers::Reset() { salvo_http_reset(); }

int HttpTransfers::Running() { return salvo_http_running(); }

#endif
