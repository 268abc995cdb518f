#pragma once
// The HTTP side on Boost.Beast: a few network threads carry every connection asynchronously, so
// an idle or slow client costs a little memory and never a thread; each request is answered on a
// pool of worker threads (the store may wait on the disk) and the answer written back from the
// network side. Every read and write has a timeout; a body over the bound is refused (413)
// before it is read. Requests under /v1/ go to the Api; the rest are the browser build's files.

#include <filesystem>
#include <memory>
#include <string>

#include "Api.h"
#include "Settings.h"

namespace server {

class HttpServer {
public:
    HttpServer(const Settings& settings, Api& api);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket (and loads the TLS certificate); the port taken (the settings'
    // port, or a free one for 0), or -1 with why.
    int Bind(std::string& why);
    // Answers until Stop.
    void Run();
    // Makes Run return (any thread).
    void Stop();

    // The file under web for a request path ("/" is index.html), or empty when the path leaves
    // the folder, names a hidden file or no regular file.
    static std::filesystem::path FileFor(const std::filesystem::path& web, const std::string& path);
    // The Content-Type of a file.
    static std::string ContentType(const std::filesystem::path& file);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace server
