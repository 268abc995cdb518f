// Two copies of the desktop game on one data folder would each save coins over the other's:
// the second is refused before it touches anything.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "support/TestDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A copy of the real game run headless on a data folder, its log (stderr) read through a pipe;
// killed when the object goes if it still runs.
class GameCopy {
public:
    GameCopy(const fs::path& dataDir, const char* seconds) {
        std::vector<std::string> args = {SALVO_BINARY, "--headless", "--seconds",
                                         seconds,      "--data-dir", dataDir.string()};
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            if (!text.starts_with("SDL_VIDEODRIVER=") && !text.starts_with("SDL_AUDIODRIVER=")) env.emplace_back(text);
        }
        // Built before the fork: the child only calls what is safe there.
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(null, STDOUT_FILENO);
            dup2(pipeEnds[1], STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(null);
        close(pipeEnds[1]);
        logFd_ = pipeEnds[0];
    }
    ~GameCopy() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (logFd_ >= 0) close(logFd_);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    // Reads the log until it holds text; false when the copy ended (or went silent) first.
    bool ReadUntil(std::string_view text) {
        while (log_.find(text) == std::string::npos) {
            if (!ReadMore()) return false;
        }
        return true;
    }
    // Waits for the copy to end: its exit code, or -signal when a signal ended it.
    int Wait() {
        while (ReadMore()) {}
        if (pid_ <= 0) return -1000;
        kill(pid_, SIGKILL);  // only when it went silent without ending
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void Signal(int signal) const { kill(pid_, signal); }
    const std::string& Log() const { return log_; }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    // One more piece of the log; false at its end. A minute of silence counts as the end, so a
    // hung copy fails the test instead of stalling it.
    bool ReadMore() {
        if (logFd_ < 0) return false;
        pollfd ready{logFd_, POLLIN, 0};
        if (poll(&ready, 1, 60000) != 1) return false;
        char buffer[4096];
        const ssize_t n = read(logFd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        log_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int logFd_ = -1;
    std::string log_;
};

std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// File names and sizes, for a failure message.
std::string Names(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text;
    for (const auto& [name, bytes] : files) text += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    return text;
}

}  // namespace

TEST(SecondCopyTest, ASecondCopyOnTheSameFolderIsRefusedAndTouchesNothing) {
    const fs::path dir = TestDir("salvo-copies-");
    const fs::path otherDir = TestDir("salvo-copies-", "-other");
    fs::remove_all(dir);
    fs::remove_all(otherDir);
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("Coin", 1234);
    PlayerPrefs::SetString("NickName", "Ada01");
    PlayerPrefs::Close();

    {
        // Headless game time runs as fast as it can: this is hours, longer than the test.
        GameCopy first(dir, "1000000");
        ASSERT_TRUE(first.ReadUntil("PlayerPrefs: opened")) << first.Log();
        // Stopped, it still holds its lock and writes nothing: any change is the second copy's.
        first.Signal(SIGSTOP);
        const auto before = Snapshot(dir);

        GameCopy second(dir, "1");
        EXPECT_EQ(second.Wait(), 4) << second.Log();
        EXPECT_NE(second.Log().find("salvo: Salvo is already open with the data folder " + dir.string() +
                                    ". Close it there first."),
                  std::string::npos)
            << second.Log();
        EXPECT_EQ(second.Log().find("PlayerPrefs"), std::string::npos) << second.Log();
        EXPECT_TRUE(Snapshot(dir) == before) << "the folder changed; it was: " << Names(before);

        // The lock is the folder's, not the machine's.
        GameCopy elsewhere(otherDir, "1");
        EXPECT_EQ(elsewhere.Wait(), 0) << elsewhere.Log();

        first.Signal(SIGKILL);
        EXPECT_EQ(first.Wait(), -SIGKILL);
    }

    // Even a copy that was killed leaves the folder free for the next.
    GameCopy next(dir, "1");
    EXPECT_EQ(next.Wait(), 0) << next.Log();
    EXPECT_NE(next.Log().find("PlayerPrefs: opened " + (dir / "profile.db").string()), std::string::npos) << next.Log();
    EXPECT_EQ(next.Log().find("[error]"), std::string::npos) << next.Log();

    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1234);
    EXPECT_EQ(PlayerPrefs::GetString("NickName"), "Ada01");
    PlayerPrefs::Close();
    fs::remove_all(dir);
    fs::remove_all(otherDir);
}
