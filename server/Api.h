#pragma once
// The JSON API, apart from any HTTP library: a request in, an answer out. Checks every input
// (shape, types, bounds, signature, rates) before it reaches the store, and answers a refusal
// with its status and a reason ({"error": ...}).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RateLimiter.h"
#include "Settings.h"
#include "Store.h"

namespace server {

struct ApiRequest {
    std::string method;
    // The path without its query, and the target as sent (path and query): what is signed.
    std::string path;
    std::string target;
    // Query parameters.
    std::map<std::string, std::string> query;
    // Header lookup by name, any case; "" when absent.
    std::function<std::string(const std::string&)> header;
    std::string body;
    // The client's address.
    std::string remote;
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class Api {
public:
    // wake is called after a run is stored, so a verifier looks at once.
    Api(Store& store, const Settings& settings, std::function<void()> wake);

    // True when the path is the API's (under /v1/); anything else is the page's files.
    static bool Handles(const std::string& path);
    // Answers one request; never throws (a store failure answers 503).
    ApiResponse Handle(const ApiRequest& request);

    // A refusal: status and {"error": reason}.
    static ApiResponse Refuse(int status, const std::string& reason);

private:
    ApiResponse Route(const ApiRequest& r);
    ApiResponse AddPlayer(const ApiRequest& r);
    ApiResponse RenamePlayer(const ApiRequest& r, const std::string& player);
    ApiResponse SubmitRun(const ApiRequest& r);
    // The run's state; a pending run answers pendingStatus (202 to a submission, 200 to a look).
    ApiResponse RunState(const ApiRequest& r, const std::string& run, int pendingStatus);
    ApiResponse Board(const ApiRequest& r, const std::string& board);
    ApiResponse Around(const ApiRequest& r, const std::string& board, const std::string& player);
    ApiResponse Daily();
    ApiResponse Health();

    // The signing player's id when the request is signed well; otherwise the refusal in `refusal`.
    std::string Authenticate(const ApiRequest& r, ApiResponse& refusal);
    // A refusal when key made too many requests on limiter; status 0 otherwise.
    ApiResponse Limit(RateLimiter& limiter, const std::string& key, const std::string& who);

    Store& store_;
    const Settings& settings_;
    std::function<void()> wake_;
    RateLimiter players_;
    RateLimiter addresses_;
    RateLimiter signups_;
};

}  // namespace server
