#pragma once
// A small HTTP/1.1 server on a free loopback port for the engine's network tests: each request
// is answered by the route its path names, with the exact bytes the route returns, so a test
// can set up what a real service cannot be made to send (redirects elsewhere, huge bodies,
// silence). The request as it arrived is handed to the route.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttp {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string head;  // the request line and headers as sent
        std::string body;
    };
    // The raw answer for a request; "" keeps silent until the server stops.
    using Route = std::function<std::string(const Request&)>;

    explicit LoopbackHttp(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttp() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        for (std::thread& t : clients_) t.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // A whole answer with a status line, headers and body.
    static std::string Answer(int status, const std::string& body, const std::string& headers = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

private:
    void Serve() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            clients_.emplace_back([this, client] { Handle(client); });
        }
    }

    // One connection, on its own thread: a silent route holds only its own.
    void Handle(int client) {
        {
            std::string data;
            char buffer[4096];
            size_t headEnd = std::string::npos;
            while (headEnd == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                data.append(buffer, static_cast<size_t>(n));
                headEnd = data.find("\r\n\r\n");
            }
            if (headEnd == std::string::npos) {
                ::close(client);
                return;
            }
            Request request;
            request.head = data.substr(0, headEnd);
            const size_t space = request.head.find(' ');
            request.method = request.head.substr(0, space);
            request.target = request.head.substr(space + 1, request.head.find(' ', space + 1) - space - 1);
            size_t length = 0;
            if (const size_t at = request.head.find("Content-Length: "); at != std::string::npos)
                length = std::stoul(request.head.substr(at + 16));
            request.body = data.substr(headEnd + 4);
            while (request.body.size() < length) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.body.append(buffer, static_cast<size_t>(n));
            }
            const std::string path = request.target.substr(0, request.target.find('?'));
            const auto route = routes_.find(path);
            const std::string answer = route == routes_.end() ? Answer(404, "") : route->second(request);
            if (answer.empty()) {
                // Silence: hold the connection until the server stops.
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::map<std::string, Route> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;
};
