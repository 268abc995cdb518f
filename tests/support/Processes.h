#pragma once
// Real programs for the online tests: salvo-server on a free loopback port with its own data
// folder, the game as a child process whose output lines can be waited for, and plain HTTP
// GETs through libcurl. Everything started here is stopped by its destructor.

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A child process whose stdout (and stderr) come through a pipe.
class Child {
public:
    Child() = default;
    // Starts program with arguments and extra environment entries ("NAME=value").
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& env = {}) {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            ::dup2(pipe[1], STDERR_FILENO);
            ::close(pipe[0]);
            for (const std::string& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        out_ = pipe[0];
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        Signal(SIGKILL);
        Wait();
        if (out_ >= 0) ::close(out_);
    }

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const {
        if (pid_ > 0 && !exited_) ::kill(pid_, signal);
    }
    // Waits for the child's end; its exit code (-1 when killed or never started).
    int Wait() {
        if (pid_ <= 0 || exited_) return code_;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        exited_ = true;
        Drain();
        return code_;
    }
    // Reads what the child wrote so far; true once some line holds text (within seconds).
    bool WaitFor(const std::string& text, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Drain();
            if (output_.find(text) != std::string::npos) return true;
            pollfd fd{out_, POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        return false;
    }
    const std::string& output() {
        Drain();
        return output_;
    }

private:
    void Drain() {
        char buffer[4096];
        for (;;) {
            const ssize_t n = out_ >= 0 ? ::read(out_, buffer, sizeof buffer) : -1;
            if (n <= 0) return;
            output_.append(buffer, static_cast<size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    int code_ = -1;
    std::string output_;
};

// salvo-server on loopback: --listen 127.0.0.1:PORT (0 takes a free one) --data DIR.
class ServerProcess {
public:
    // extra: more arguments (--tls-cert FILE --tls-key FILE ...).
    ServerProcess(std::filesystem::path data, int port = 0, std::vector<std::string> extra = {})
        : data_(std::move(data)), extra_(std::move(extra)) {
        Start(port);
    }

    // Starts (again) on port; false when it does not say where it listens.
    bool Start(int port) {
        std::filesystem::create_directories(data_);
        std::vector<std::string> arguments{SALVO_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(port),
                                           "--data", data_.string()};
        arguments.insert(arguments.end(), extra_.begin(), extra_.end());
        child_ =
            std::make_unique<Child>(arguments, std::vector<std::string>{"SALVO_SERVER_KEY=online-test-key-0123456789"});
        if (!child_->WaitFor("listening on 127.0.0.1:", 20.0)) return false;
        const std::string& out = child_->output();
        const size_t at = out.find("listening on 127.0.0.1:") + 23;
        port_ = std::stoi(out.substr(at));
        return true;
    }
    // Stops the server (and waits for it).
    void Stop() {
        if (!child_) return;
        child_->Signal(SIGTERM);
        child_->Wait();
        child_.reset();
    }
    // Freezes and thaws the server: connections are taken but nothing is answered meanwhile.
    void Pause() const { child_->Signal(SIGSTOP); }
    void Resume() const { child_->Signal(SIGCONT); }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::filesystem::path data_;
    std::vector<std::string> extra_;
    std::unique_ptr<Child> child_;
    int port_ = 0;
};

// A GET of url: the body, and the status in status (0 when nothing answered).
inline std::string HttpGet(const std::string& url, long* status = nullptr) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
            static_cast<std::string*>(out)->append(data, size * count);
            return size * count;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long code = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    if (status) *status = code;
    return body;
}
