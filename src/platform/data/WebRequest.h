#pragma once
// A web request whose answer arrives on a later frame, never inside Get or Send. File paths and
// file:// addresses (file:///abs/path or file://localhost/abs/path, percent escapes decoded)
// are read from the disk. http(s) addresses go to the network (HttpTransfers: libcurl on a
// desktop, the page's fetch in the browser, where page-relative addresses, no scheme and no
// leading slash, go too; paths with a leading slash read the page's packaged files). Poll
// isDone() each frame (a routine: wait a frame until it holds). A request bounds the size of
// its answer (a larger body is refused as TooLarge and never kept) and its time; an answer
// with a status other than 2xx is Failed, with its status and body kept.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class WebRequest {
public:
    enum class Result { InProgress, Success, Failed, TooLarge };

    // No bound on the size of an answer.
    static constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();
    // Time a network request may take unless it says otherwise, seconds.
    static constexpr float kTimeoutSeconds = 15.0f;

    // What a request asks: its method, headers and body, the largest answer it takes, and how
    // long it may take in all (seconds).
    struct Ask {
        std::string method = "GET";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::uintmax_t maxBytes = kAnySize;
        float timeoutSeconds = kTimeoutSeconds;
    };

    // An empty request: done, failed, nothing asked.
    WebRequest() = default;

    // Starts a GET of url (a path or a file:// address) whose body may hold at most maxBytes bytes.
    static WebRequest Get(std::string_view url, std::uintmax_t maxBytes = kAnySize);
    // Starts a request of any method; only GET reads files.
    static WebRequest Send(std::string_view url, Ask ask);

    // True when the answer is there (from the frame after Get on); also true for an empty request.
    bool isDone() const;
    // InProgress until isDone.
    Result result() const;
    // The body of a successful answer.
    const std::string& text() const;
    // Why it failed or was refused.
    const std::string& error() const;
    // The HTTP status of a network answer (2xx with Success, others with Failed); 0 for a file,
    // a request still under way and one that got no answer.
    int status() const;
    // The answer's Retry-After header as sent, "" when none.
    const std::string& retryAfter() const;
    // True when this handle holds a request (done or not).
    bool valid() const { return static_cast<bool>(state_); }

    // The local file an address names: a plain path as it stands, a file:// address decoded.
    // False (why set) for other schemes, other hosts and malformed escapes.
    static bool LocalPathOf(std::string_view url, std::string& path, std::string& why);
    // True when the page's fetch answers url (browser build only: http(s) and page-relative
    // addresses); false on a desktop.
    static bool FetchedByPage(std::string_view url);
    // True when url goes to the network rather than the disk (http(s), and the page's fetch).
    static bool OverNetwork(std::string_view url);
    // The page's origin ("https://host:port") in the browser build; "" on a desktop.
    static std::string PageOrigin();
    // Stops every request under way (engine start and shutdown).
    static void Reset();

private:
    struct State;
    // Reads the answer once its frame has come.
    void Resolve() const;
    std::shared_ptr<State> state_;
};
