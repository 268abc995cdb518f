#pragma once
// The real salvo-server (or its --verify-only verifier, or --hide) run by a test on loopback:
// started on a free port of 127.0.0.1, in a process group of its own (with its replay
// children), its log kept in a file, and stopped when the test ends.

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ServerProcess {
public:
    // The server key every test process shares (a file, like a real setting).
    static std::filesystem::path KeyFile(const std::filesystem::path& dir);

    // Starts salvo-server with args (plus --key-file under dir unless ownKey, and its log in dir);
    // waits for "listening on" (or "verifying with") and fails the test when it does not come.
    ServerProcess(const std::filesystem::path& dir, std::vector<std::string> args, const std::string& name = "server",
                  bool ownKey = false);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // Sends a signal to the process group (the server and its replay children).
    void Signal(int signal) const;
    // Sends SIGTERM, or kill with SIGKILL; waits for the exit. Returns the exit code (or 128 +
    // signal).
    int Stop(bool kill = false);
    // The log so far.
    std::string Log() const;
    // Waits until the log holds text; false after seconds.
    bool WaitForLog(const std::string& text, double seconds) const;

    // Runs salvo-server with args to its end (no port); the exit code, output in out.
    static int RunToEnd(const std::vector<std::string>& args, std::string& out);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path log_;
};
