#pragma once
// The HTTP side on cpp-httplib: a pool of threads, each serving one connection at a time, with
// read, write and keep-alive timeouts so a slow client holds a thread for seconds at most.
// Requests under /v1/ go to the Api; the rest are the browser build's files.

#include <memory>
#include <string>

#include "Api.h"
#include "Settings.h"

namespace httplib {
class Server;
}

namespace server {

class HttpServer {
public:
    HttpServer(const Settings& settings, Api& api);
    ~HttpServer();

    // Binds the listening socket; the port taken (settings' port, or a free one for 0), or -1
    // with why.
    int Bind(std::string& why);
    // Answers until Stop; false when it could not.
    bool Run();
    // Makes Run return (any thread).
    void Stop();

private:
    const Settings& settings_;
    Api& api_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
