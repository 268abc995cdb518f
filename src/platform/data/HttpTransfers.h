#pragma once
// The network side of WebRequest: HTTP(S) transfers that run while the frames go on. On a
// desktop they are libcurl's multi interface (no thread of ours, certificate checks on, only
// http and https); in the browser the page's fetch. A redirect is followed only to the same
// scheme, host and port; elsewhere it is refused. An answer larger than its bound is cut off
// and refused as too large.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HttpAsk {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::uintmax_t maxBytes = 0;
    // Whole transfer, connecting included, milliseconds.
    long timeoutMs = 0;
};

struct HttpAnswer {
    enum class State { Pending, Answered, Failed, TooLarge };
    State state = State::Pending;
    // The HTTP status of an answer (any status: 2xx and errors alike).
    int status = 0;
    std::string body;
    // Why the transfer failed (no answer, refused redirect, too large).
    std::string error;
    // The answer's Retry-After header, "" when none.
    std::string retryAfter;
};

class HttpTransfers {
public:
    HttpTransfers() = delete;

    // Starts a transfer; its id for Poll and Drop (never 0).
    static int Start(const HttpAsk& ask);
    // Moves the transfer on without waiting; true (out filled, the transfer gone) once it ended.
    static bool Poll(int id, HttpAnswer& out);
    // Stops and forgets a transfer.
    static void Drop(int id);
    // Stops every transfer (engine shutdown).
    static void Reset();
    // Transfers under way.
    static int Running();

    // True when a and b name the same scheme, host and port (the origin of each).
    static bool SameOrigin(const std::string& a, const std::string& b);
};
