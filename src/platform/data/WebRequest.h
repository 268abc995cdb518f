#pragma once
// A GET of a local address whose answer arrives on a later frame, never inside Get, as a web
// request would. A desktop serves file paths and file:// addresses (file:///abs/path or
// file://localhost/abs/path, percent escapes decoded); other addresses fail, since the engine
// carries no network client. In the browser, http(s) addresses and page-relative ones (no
// scheme, no leading slash) go to the page's fetch; paths with a leading slash read the page's
// packaged files. Poll isDone() each frame (a routine: wait a frame until it holds). A request
// may bound the size of its answer: a larger body is refused as TooLarge and never copied in.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class WebRequest {
public:
    enum class Result { InProgress, Success, Failed, TooLarge };

    // No bound on the size of an answer.
    static constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

    // An empty request: done, failed, nothing asked.
    WebRequest() = default;

    // Starts a GET of url (a path or a file:// address) whose body may hold at most maxBytes bytes.
    static WebRequest Get(std::string_view url, std::uintmax_t maxBytes = kAnySize);

    // True when the answer is there (from the frame after Get on); also true for an empty request.
    bool isDone() const;
    // InProgress until isDone.
    Result result() const;
    // The body of a successful answer.
    const std::string& text() const;
    // Why it failed or was refused.
    const std::string& error() const;
    // True when this handle holds a request (done or not).
    bool valid() const { return static_cast<bool>(state_); }

    // The local file an address names: a plain path as it stands, a file:// address decoded.
    // False (why set) for other schemes, other hosts and malformed escapes.
    static bool LocalPathOf(std::string_view url, std::string& path, std::string& why);
    // True when the page's fetch answers url (browser build only: http(s) and page-relative
    // addresses); false on a desktop.
    static bool FetchedByPage(std::string_view url);

private:
    struct State;
    // Reads the answer once its frame has come.
    void Resolve() const;
    std::shared_ptr<State> state_;
};
