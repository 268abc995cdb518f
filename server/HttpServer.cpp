/*
 * Serves HTTP or HTTPS with Boost.Asio and Beast, handing API paths to Api and other paths to
 * files under the web directory. Bind must succeed before Run, which blocks until Stop. Accept
 * gives each connection a Session that loops through Read, OnRead, an answer made on a worker
 * thread, and Send, one request at a time. Two threads drive the sockets, and a strand per
 * connection keeps its handlers from overlapping. A Session lives as long as a pending handler
 * holds a shared pointer to it.
 */
#include "HttpServer.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
// (utility first: Asio 1.74's awaitable uses std::exchange without including it)
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Headers of one request, at most (the body has its own bound).
constexpr uint32_t kHeaderLimit = 16 * 1024;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded (and '+' as a space in a query); none for a broken escape.
std::optional<std::string> Decode(std::string_view s, bool query) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // An escape cut short, such as "%4" at the end, is refused. "%41" gives 4 * 16 + 1 =
            // 65, 'A'; the loop's own step adds one to the two characters skipped below.
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (query && s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

struct HttpServer::State {
    const Settings& settings;
    Api& api;
    asio::io_context io;
    asio::thread_pool workers;
    // Filled by Bind when a certificate is set; Accept picks TLS or plain sessions by whether it
    // holds a value.
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor{io};
    std::atomic<int> connections{0};

    // io(2) is a concurrency hint that matches the two threads in Run. At least one worker exists
    // even if the setting is 0 or less; with none, requests would never be answered.
    State(const Settings& s, Api& a)
        : settings(s), api(a), io(2), workers(static_cast<size_t>(std::max(1, s.httpThreads))) {}

    // The answer to one request (on a worker thread).
    http::response<http::string_body> Answer(const http::request<http::string_body>& req, const std::string& remote);
    void Accept();
};

namespace {

using Response = http::response<http::string_body>;

// version is written as Beast does, 11 for HTTP/1.1; that value is passed where the request could
// not be read.
Response JsonResponse(const ApiResponse& a, unsigned version) {
    Response res{static_cast<http::status>(a.status), version};
    res.set(http::field::content_type, "application/json");
    for (const auto& [k, v] : a.headers) res.set(k, v);
    res.body() = a.body;
    return res;
}

// One connection: read a request, answer it on a worker, write the answer, again while kept alive.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(Stream stream, HttpServer::State& state, std::string remote)
        : stream_(std::move(stream)), state_(state), remote_(std::move(remote)) {
        ++state_.connections;
    }
    ~Session() { --state_.connections; }

    // Kept out of the constructor because shared_from_this works only once a shared pointer owns
    // the session. A failed handshake ends the session without an answer.
    void Start() {
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
            Timeout();
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->Read();
                                    });
        } else {
            Read();
        }
    }

private:
    // Sets a new deadline for the operation about to begin; without this call before it, the
    // earlier deadline would still apply.
    void Timeout() {
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(state_.settings.ioTimeoutSeconds));
    }

    void Read() {
        // A parser takes one message, so each request gets a new one with its limits set again.
        // buffer_ is kept, as it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(state_.settings.maxBody);
        parser_->header_limit(kHeaderLimit);
        Timeout();
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::body_limit || ec == http::error::header_limit)
            std::fprintf(stderr, "salvo-server: a request from %s: %s\n", remote_.c_str(), ec.message().c_str());
        if (ec == http::error::body_limit) {
            // keep is false because the unread rest of the body would otherwise be parsed as the
            // next request.
            Send(JsonResponse(
                     Api::Refuse(413, "the body is larger than " + std::to_string(state_.settings.maxBody) + " bytes"),
                     11),
                 false);
            return;
        }
        if (ec == http::error::header_limit) {
            Send(JsonResponse(Api::Refuse(431, "the headers are too large"), 11), false);
            return;
        }
        // The category compared below is that of Beast's HTTP errors. A timeout or a reset belongs
        // to another and goes to Close, as do the two HTTP errors that mean the client stopped
        // sending.
        if (ec) {
            // A closed or timed-out connection gets no answer; a request that does not parse does.
            if (ec.category() == beast::error_code(http::error::end_of_stream).category() &&
                ec != http::error::end_of_stream && ec != http::error::partial_message) {
                std::fprintf(stderr, "salvo-server: a request from %s: %s\n", remote_.c_str(), ec.message().c_str());
                Send(JsonResponse(Api::Refuse(400, "not an HTTP request: " + ec.message()), 11), false);
            } else {
                Close();
            }
            return;
        }
        // Shared so that the request outlives this handler. No new read starts until the answer is
        // written, so requests on one connection are answered in order.
        auto request = std::make_shared<http::request<http::string_body>>(parser_->release());
        // The store may wait on the disk: answer on a worker, write from this connection's side.
        asio::post(state_.workers, [self = this->shared_from_this(), request] {
            Response res = self->state_.Answer(*request, self->remote_);
            const bool keep = request->keep_alive();
            // The stream is not thread-safe, so the answer is posted back to the connection's
            // strand instead of being written from the worker.
            asio::post(self->stream_.get_executor(),
                       [self, res = std::move(res), keep]() mutable { self->Send(std::move(res), keep); });
        });
    }

    void Send(Response res, bool keep) {
        res.keep_alive(keep);
        res.prepare_payload();
        // async_write keeps only a reference to the message; the handler's copy of held keeps it
        // alive until the write ends.
        auto held = std::make_shared<Response>(std::move(res));
        Timeout();
        http::async_write(stream_, *held, [self = this->shared_from_this(), held, keep](beast::error_code ec, size_t) {
            if (!ec && keep)
                self->Read();
            else
                self->Close();
        });
    }

    void Close() {
        beast::error_code ignored;
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
            Timeout();
            // Waits for the client's closing message, within the timeout. The handler does nothing
            // but hold the session until then.
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            Drain();
        }
    }

    // Reads and drops what the client still sends after the last answer (the rest of a body
    // refused as too large), so closing does not reset the connection before the client has read
    // the answer. Ends at the client's end, the timeout or twice the body bound.
    void Drain() {
        if (drained_ > 2 * state_.settings.maxBody) return;
        Timeout();
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                                    self->drained_ += n;
                                    if (!ec) self->Drain();
                                });
    }

    Stream stream_;
    HttpServer::State& state_;
    std::string remote_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    char scratch_[4096];
    size_t drained_ = 0;
};

}  // namespace

// The target is cut at the first '?' and the path decoded before routing, while the API also gets
// the raw target, which the signature covers.
Response HttpServer::State::Answer(const http::request<http::string_body>& req, const std::string& remote) {
    const std::string target(req.target());
    const size_t mark = target.find('?');
    const std::optional<std::string> path = Decode(std::string_view(target).substr(0, mark), false);
    if (!path || path->empty() || (*path)[0] != '/')
        return JsonResponse(Api::Refuse(400, "the request's path is malformed"), req.version());
    if (Api::Handles(*path)) {
        ApiRequest r;
        r.method = std::string(req.method_string());
        r.path = *path;
        r.target = target;
        r.body = req.body();
        r.remote = remote;
        // Refers to req without copying it, so r.header is valid only during this call. Beast
        // looks fields up without regard to case and gives an empty value for an absent one.
        r.header = [&req](const std::string& name) { return std::string(req[name]); };
        if (mark != std::string::npos) {
            std::string_view q = std::string_view(target).substr(mark + 1);
            while (!q.empty()) {
                // Pairs are cut apart before decoding, so an escaped '&' or '=' stays part of its
                // value. A name without '=' gets an empty value.
                const size_t amp = q.find('&');
                const std::string_view pair = q.substr(0, amp);
                const size_t eq = pair.find('=');
                const std::optional<std::string> k = Decode(pair.substr(0, eq), true);
                const std::optional<std::string> v =
                    Decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
                if (!k || !v) return JsonResponse(Api::Refuse(400, "the query is malformed"), req.version());
                // emplace keeps the first of repeated names: "n=1&n=2" gives 1.
                r.query.emplace(*k, *v);
                q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
            }
        }
        return JsonResponse(api.Handle(r), req.version());
    }
    // An empty path leads to the 404 below: no web directory is set, the method is not GET, or
    // FileFor found nothing to serve.
    const std::filesystem::path file = settings.web.empty() || req.method() != http::verb::get
                                           ? std::filesystem::path()
                                           : HttpServer::FileFor(settings.web, *path);
    if (file.empty()) {
        Response res{http::status::not_found, req.version()};
        res.set(http::field::content_type, "text/plain");
        res.body() = "not found\n";
        return res;
    }
    beast::error_code ec;
    http::string_body::value_type body;
    {
        http::file_body::value_type f;
        f.open(file.c_str(), beast::file_mode::scan, ec);
        if (!ec) {
            body.resize(static_cast<size_t>(f.size()));
            size_t done = 0;
            while (!ec && done < body.size()) done += f.file().read(body.data() + done, body.size() - done, ec);
        }
    }
    if (ec) {
        std::fprintf(stderr, "salvo-server: cannot read %s: %s\n", file.c_str(), ec.message().c_str());
        return JsonResponse(Api::Refuse(500, "the file cannot be read"), req.version());
    }
    Response res{http::status::ok, req.version()};
    res.set(http::field::content_type, HttpServer::ContentType(file));
    res.set(http::field::cache_control, "no-cache");
    res.body() = std::move(body);
    return res;
}

void HttpServer::State::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        // Returning here ends the chain of accepts. After any other error the handler goes on to
        // the next Accept, so one failed connection does not stop the server.
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            const tcp::endpoint peer = socket.remote_endpoint(ignored);
            const std::string remote = ignored ? std::string() : peer.address().to_string();
            // Only one accept is pending at a time and a session counts itself before the next
            // begins, so the limit cannot be overrun. A connection above it is closed without an
            // answer.
            if (connections >= settings.maxConnections) {
                socket.close(ignored);
            } else if (tls) {
                std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                    beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls), *this, remote)
                    ->Start();
            } else {
                std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), *this, remote)
                    ->Start();
            }
        }
        Accept();
    });
}

HttpServer::HttpServer(const Settings& settings, Api& api) : state_(std::make_unique<State>(settings, api)) {}

// Tasks on the workers use State and Api, so they must end before state_ goes. Run must have
// returned by then, as its threads use the same State.
HttpServer::~HttpServer() {
    Stop();
    state_->workers.join();
}

// Returns the port, or -1 with the reason in why. Each step of opening the socket runs only while
// ec is clear, so the first error is the one reported.
int HttpServer::Bind(std::string& why) {
    State& s = *state_;
    beast::error_code ec;
    if (!s.settings.tlsCert.empty()) {
        s.tls.emplace(asio::ssl::context::tls_server);
        s.tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1);
        s.tls->use_certificate_chain_file(s.settings.tlsCert.string(), ec);
        if (!ec) s.tls->use_private_key_file(s.settings.tlsKey.string(), asio::ssl::context::pem, ec);
        if (ec) {
            why = "the TLS certificate or key cannot be used: " + ec.message();
            return -1;
        }
    }
    const asio::ip::address address = asio::ip::make_address(s.settings.host, ec);
    if (ec) {
        why = "cannot listen on " + s.settings.host + ": not an address";
        return -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.settings.port));
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        why = "cannot listen on " + s.settings.host + ":" + std::to_string(s.settings.port) + ": " + ec.message();
        return -1;
    }
    // Asked from the socket, because port 0 in the settings lets the system choose one.
    return s.acceptor.local_endpoint().port();
}

void HttpServer::Run() {
    State& s = *state_;
    // Must come before io.run, which returns at once when there is no work.
    s.Accept();
    std::thread second([&s] { s.io.run(); });
    s.io.run();
    second.join();
}

// May be called from another thread. Answers not yet written are lost, and since io is not
// restarted, a later Run would return at once.
void HttpServer::Stop() { state_->io.stop(); }

// Maps a decoded path to a regular file below web, or to an empty path. path must begin with '/',
// which Answer has checked; "/docs/" becomes docs/index.html, while "/docs" finds nothing if it is
// a directory.
std::filesystem::path HttpServer::FileFor(const std::filesystem::path& web, const std::string& path) {
    std::string relative = path.substr(1);
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    std::filesystem::path file = web;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // No parent, no hidden file, no empty or odd segment.
        if (part.empty() || part[0] == '.' || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return {};
        // part holds no slash, so it cannot be an absolute path, which on POSIX systems would
        // replace web here instead of extending it.
        file /= part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    return file;
}

std::string HttpServer::ContentType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".css", "text/css"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"},
        {".ico", "image/x-icon"},
    };
    // The match is case-sensitive, so ".PNG" gets the fallback type.
    const auto it = kTypes.find(file.extension().string());
    return it == kTypes.end() ? "application/octet-stream" : it->second;
}

}  // namespace server
