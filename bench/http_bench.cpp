// Which HTTP library serves the service: cpp-httplib 0.11 (a pool of threads, one connection
// each at a time, with timeouts) against Boost.Beast (asynchronous, every connection on a few
// threads), each pinned to two cores and answering the same small JSON. Measured: requests per
// second and p99 with keep-alive clients, and the same while idle connections (clients that
// connect and send half a request) hold on.
//
//   build/release/bench/http_bench [--seconds S] [--clients C] [--idle N] [--threads T]

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
// (utility first: Asio 1.74's awaitable uses std::exchange without including it)
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace beast = boost::beast;
namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// For each library, without and with idle connections, main forks a server process pinned to cores
// 0 and 1, moves itself to the other cores, opens the idle connections, runs the clients and
// prints one table row. Both servers answer with this same body, so the rows differ by library and
// idle count alone. The server process never returns to main's loop; it is killed and reaped
// before the next row starts.
const std::string kBody = R"({"ok":true,"queue":0,"oldestSeconds":0})";

// Pid 0 means the calling thread, and threads created later inherit its mask, so this has to run
// before any are started. An empty list, as on a machine with two cores, is refused by the kernel
// and leaves the old mask in place.
void Pin(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// ---- cpp-httplib, as salvo-server sets it up ----
[[noreturn]] void ServeHttplib(int port, int threads) {
    httplib::Server s;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // A worker stays with its connection while it waits for the rest of a request. With the
    // default 16 threads, 64 half-sent requests can keep all of them waiting for up to 5 seconds,
    // longer than the default 3-second run.
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);
    s.Get("/v1/health",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(kBody, "application/json"); });
    s.listen("127.0.0.1", port);
    // _exit skips the stdio flush. The child holds a copy of whatever the parent had buffered for
    // stdout at the fork, and a normal exit could print it a second time.
    _exit(0);
}

// ---- Boost.Beast: one session per connection, all on `threads` threads ----
class Session : public std::enable_shared_from_this<Session> {
public:
    explicit Session(asio::ip::tcp::socket socket) : stream_(std::move(socket)) {}
    // Starts one round: read a request, answer it, and come back here if the connection is kept.
    // The handler's shared pointer is what keeps the session alive between steps, so a Session
    // must be owned by a shared_ptr before this is called, as Accept does.
    void Read() {
        // The message object is reused, so the previous request is cleared first. buffer_ is kept,
        // as it may already hold the start of the next request.
        request_ = {};
        // The deadline covers the answer's write as well, since Answer sets none of its own. A
        // client that stops halfway through a request is dropped after 5 seconds.
        stream_.expires_after(std::chrono::seconds(5));
        beast::http::async_read(stream_, buffer_, request_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->Answer(ec); });
    }

private:
    void Answer(beast::error_code ec) {
        // A timeout, a closed connection or a malformed request ends here: no new operation holds
        // the session, so it is destroyed and its socket closed.
        if (ec) return;
        // async_write only refers to the response, so it lives on the heap and the completion
        // handler holds it until the write is done.
        auto response = std::make_shared<beast::http::response<beast::http::string_body>>(beast::http::status::ok,
                                                                                          request_.version());
        response->set(beast::http::field::content_type, "application/json");
        response->keep_alive(request_.keep_alive());
        response->body() = kBody;
        // Derives Content-Length from the body, so it must follow the assignment above.
        response->prepare_payload();
        beast::http::async_write(stream_, *response,
                                 [self = shared_from_this(), response](beast::error_code e, size_t) {
                                     if (!e && response->keep_alive()) self->Read();
                                 });
    }
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    beast::http::request<beast::http::string_body> request_;
};

// Queues one accept, whose handler queues the next, even after an error. The acceptor is held by
// reference and must outlive the running io_context.
void Accept(asio::ip::tcp::acceptor& acceptor) {
    acceptor.async_accept([&acceptor](beast::error_code ec, asio::ip::tcp::socket socket) {
        if (!ec) {
            socket.set_option(asio::ip::tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket))->Read();
        }
        Accept(acceptor);
    });
}

[[noreturn]] void ServeBeast(int port, int threads) {
    asio::io_context io(threads);
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    // Has to come before run(), which returns at once when there is no work.
    Accept(acceptor);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread also runs the loop: 16 threads are 15 here and this
    // one.
    for (int i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
    io.run();
    _exit(0);
}

// Binding to port 0 lets the kernel choose, and getsockname reads back its choice. The socket is
// closed so that the server process can bind the same port.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// Connections that send half a request and wait.
std::vector<int> Idle(int port, int n) {
    std::vector<int> fds;
    for (int i = 0; i < n; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            // The blank line that ends the headers is missing, so the server goes on waiting. The
            // write leaves out the string's closing zero byte. The caller closes the returned
            // sockets.
            const char half[] = "GET /v1/health HTTP/1.1\r\nHost: x\r\n";
            (void)!write(fd, half, sizeof half - 1);
            fds.push_back(fd);
        } else {
            close(fd);
        }
    }
    return fds;
}

struct Result {
    double perSecond = 0, p50 = 0, p99 = 0;
    long failed = 0;
};

// Each client thread writes only to its own slot in ms and failed, so no lock is needed; the slots
// are merged after the joins. Joining them all also leaves the process with a single thread for
// main's next fork.
Result Load(int port, int clients, double seconds) {
    std::vector<std::vector<double>> ms(static_cast<size_t>(clients));
    std::vector<long> failed(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_read_timeout(10, 0);
            // Checked only between requests: one begun just before the end is still finished and
            // counted.
            while (Clock::now() < end) {
                const auto t = Clock::now();
                const auto r = http.Get("/v1/health");
                ms[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                // A failed request has already left its time in the samples, so it weighs on p50
                // and p99 but is taken off the request rate.
                if (!r || r->status != 200) ++failed[static_cast<size_t>(c)];
            }
        });
    for (std::thread& t : threads) t.join();
    std::vector<double> all;
    Result r;
    for (size_t c = 0; c < ms.size(); ++c) {
        all.insert(all.end(), ms[c].begin(), ms[c].end());
        r.failed += failed[c];
    }
    std::sort(all.begin(), all.end());
    r.perSecond = (all.size() - static_cast<size_t>(r.failed)) / seconds;
    if (!all.empty()) {
        r.p50 = all[all.size() / 2];
        // With 1000 samples this is index 989, the whole part of 0.99 * 999.
        r.p99 = all[static_cast<size_t>(0.99 * (all.size() - 1))];
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    int clients = 32, idle = 64, threads = 16;
    // Flags come in pairs with their values. A last flag without a value is ignored, and so is an
    // unknown name along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--idle") idle = std::atoi(argv[i + 1]);
        if (a == "--threads") threads = std::atoi(argv[i + 1]);
    }
    std::printf("server on cores 0,1 (%d threads), %d keep-alive clients, %.0f s a row\n\n", threads, clients, seconds);
    std::printf("| library | idle connections | requests/s | p50 | p99 | failed |\n|---|---|---|---|---|---|\n");
    for (const char* library : {"cpp-httplib 0.11", "Boost.Beast 1.74"}) {
        for (const int held : {0, idle}) {
            const int port = FreePort();
            const pid_t pid = fork();
            if (pid == 0) {
                Pin({0, 1});
                // Neither server function returns, so the child can't run on into the parent's
                // part below.
                if (library[0] == 'c') ServeHttplib(port, threads);
                ServeBeast(port, threads);
            }
            std::vector<int> others;
            for (int c = 2; c < static_cast<int>(std::thread::hardware_concurrency()); ++c) others.push_back(c);
            Pin(others);
            // Gives the child time to start listening; connections tried earlier would be refused.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const std::vector<int> fds = Idle(port, held);
            const Result r = Load(port, clients, seconds);
            for (const int fd : fds) close(fd);
            std::printf("| %s | %d | %.0f | %.2f ms | %.2f ms | %ld |\n", library, held, r.perSecond, r.p50, r.p99,
                        r.failed);
            // Shows the row at once and empties the buffer before the next fork copies it.
            std::fflush(stdout);
            kill(pid, SIGKILL);
            // Waits until the server is really gone, so it no longer uses cores 0 and 1 when the
            // next one starts.
            waitpid(pid, nullptr, 0);
        }
    }
    return 0;
}
