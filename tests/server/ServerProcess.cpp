/*
 * Runs the server binary as a child process and follows it through a pipe, a log file and signals.
 * The constructor forks, then reads standard output until the first full line, which gives the
 * port or shows that a verifier is running. Signal and Stop act through the process group made at
 * the fork, and Log and WaitForLog reread the log file on each call. RunToEnd is separate: it runs
 * the binary through a shell and collects its output.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The pointers borrow from strings, which must outlive them unchanged. The closing null is the end
// mark execv requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

fs::path ServerProcess::KeyFile(const fs::path& dir) {
    const fs::path file = dir / "server.key";
    // The key is written only once, so later processes in the same folder share it.
    if (!fs::exists(file)) std::ofstream(file) << "a test key of the salvo service\n";
    return file;
}

ServerProcess::ServerProcess(const fs::path& dir, std::vector<std::string> args, const std::string& name, bool ownKey) {
    log_ = dir / (name + ".log");
    std::vector<std::string> argv = {SALVO_SERVER_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!ownKey) {
        argv.push_back("--key-file");
        argv.push_back(KeyFile(dir).string());
    }
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // A group of its own lets kill(-pid_) reach the server and its children without hitting
        // the test.
        setpgid(0, 0);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // Appending means a restart under the same name keeps the earlier log, so a search can
        // also match lines from before it.
        const int err = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(err, 2);
        std::vector<char*> p = Pointers(argv);
        execv(p[0], p.data());
        _exit(127);
    }
    // While the parent held the write end, a child that died early would never show as end of
    // file, and the loop would run to its deadline.
    close(out[1]);
    // The first line says where it listens (or that it verifies).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c[256];
        const ssize_t n = read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    close(out[0]);
    const size_t at = line.find("listening on ");
    if (at != std::string::npos) {
        const size_t colon = line.find(':', at);
        port_ = std::stoi(line.substr(colon + 1));
    } else if (line.find("verifying with") == std::string::npos) {
        ADD_FAILURE() << name << " did not start: " << line << "\n" << Log();
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop(true);
}

void ServerProcess::Signal(int signal) const {
    if (pid_ > 0) kill(-pid_, signal);
}

int ServerProcess::Stop(bool hard) {
    if (pid_ <= 0) return -1;
    // SIGTERM goes to the server process alone, SIGKILL to the whole group.
    kill(hard ? -pid_ : pid_, hard ? SIGKILL : SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // What is left of the group (replay children) goes too.
    kill(-pid_, SIGKILL);
    // Clearing the pid makes a second Stop return -1 and keeps the destructor from signalling a
    // reused pid.
    pid_ = -1;
    // A process ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ServerProcess::Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ServerProcess::WaitForLog(const std::string& text, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int ServerProcess::RunToEnd(const std::vector<std::string>& args, std::string& out) {
    std::string command = std::string(SALVO_SERVER_BINARY);
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    out.clear();
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
