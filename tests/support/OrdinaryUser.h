#pragma once
// File modes bind an ordinary user only: root reads a file of mode 000 and writes a read-only
// one. Tests of such files run the side under test in a child process that is not root.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

// The user a root test switches to (nobody / nogroup on Debian).
constexpr uid_t kOrdinaryUid = 65534;
constexpr gid_t kOrdinaryGid = 65534;

// Hands path and everything under it to the ordinary user when the tests run as root; false
// when a file could not be handed over.
inline bool GiveToOrdinaryUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return true;
    std::error_code ignored;
    bool given = ::chown(path.c_str(), kOrdinaryUid, kOrdinaryGid) == 0;
    if (!std::filesystem::is_directory(path, ignored)) return given;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
        given = ::lchown(entry.path().c_str(), kOrdinaryUid, kOrdinaryGid) == 0 && given;
    return given;
}

// Drops this process to the ordinary user when it runs as root; false when that fails. A process
// that is not root keeps its user, and the test relies on file modes alone.
inline bool BecomeOrdinaryUser() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryGid, kOrdinaryGid, kOrdinaryGid) == 0 &&
           ::setresuid(kOrdinaryUid, kOrdinaryUid, kOrdinaryUid) == 0;
}

// Runs work in a forked child, as the ordinary user when the tests run as root; the child's exit
// code (work's result), or -1 when it could not switch or did not exit normally. The child must
// not use a SQLite connection opened before the fork.
inline int RunAsOrdinaryUser(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(BecomeOrdinaryUser() ? work() : 255);
    if (child < 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}
