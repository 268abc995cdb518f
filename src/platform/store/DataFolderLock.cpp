#include "platform/store/DataFolderLock.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#endif

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__

DataFolderLock::DataFolderLock(const fs::path& dir) : path_(dir / (AppInfo::Name() + ".lock")), state_(State::Held) {}

DataFolderLock::~DataFolderLock() = default;

#else

namespace {

// Owns a descriptor until it is handed over with Release.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// A link is never followed (it could lead anywhere) and a FIFO never blocks the open.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

void WarnUnlocked(const fs::path& path, const std::string& reason) {
    Debug::LogWarning("DataFolderLock: cannot lock " + path.string() + " (" + reason +
                      "); going on without it, so another copy of the game on this folder is not kept out");
}

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& dir) : path_(dir / (AppInfo::Name() + ".lock")) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    int error = errno;
    // A folder the player may not write can still hold a lock file from an earlier start, and
    // flock works on a descriptor opened for reading.
    if (fd < 0 && error != ELOOP) {
        fd = open(path_.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0 && errno != ENOENT) error = errno;
    }
    Descriptor file(fd);
    if (file.get() < 0) {
        WarnUnlocked(path_, error == ELOOP ? "it is a symbolic link" : std::strerror(error));
        return;
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        WarnUnlocked(path_, "it is not a plain file");
        return;
    }
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::Taken;
        } else {
            WarnUnlocked(path_, std::strerror(errno));
        }
        return;
    }
    fd_ = file.Release();
    state_ = State::Held;
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the open file releases its lock.
    if (fd_ >= 0) close(fd_);
}

#endif
