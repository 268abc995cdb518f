/*
 * Advances the local advertising, game and purchase services once a frame and holds the file
 * handling for their providers. Screen queries, the back key and resets are passed on to the
 * services, while lastFrame keeps Update to one run a frame. The file functions find a place
 * beside the profile or in dataFolder, tell a missing file from an unreadable one, and replace a
 * file through a synced temporary copy. A file can also be moved or copied aside under a free
 * name.
 */
#include "platform/services/Services.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataFile.h"
#include "platform/render/Graphics.h"
#include "platform/services/Ads.h"
#include "platform/services/GameServices.h"
#include "platform/services/Purchase.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Input.h"

namespace {

constexpr int kMaxAsideCopies = 1000;

long lastFrame = -1;
std::filesystem::path dataFolder;

// Closes a POSIX file descriptor when the scope ends.
class FileDescriptor {
public:
    // Takes a descriptor that is already open: the destructor closes it without a check, so
    // callers rule out a negative one first.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

private:
    int fd_;
};

// One write may take only part of the text, so the loop drops what was written and goes on with
// the rest. An interrupted call is repeated; a result of 0 counts as failure, which keeps the loop
// from spinning.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder, std::string_view who) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const FileDescriptor closer(fd);
    // Some file systems cannot sync a folder at all; the file itself is on disk already.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        Debug::LogWarning(std::string(who) + ": could not sync the folder " + folder.string() + ": " +
                          std::strerror(errno));
    }
}

// Present even as a broken link, so a copy never lands on an earlier one.
bool Present(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".bad";
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        const std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Present(candidate)) return candidate;
    }
    return {};
}

}  // namespace

void Services::Update() {
    const long frame = Time::frameCount();
    // The guard works only from frame 1 on: while the frame count is still 0, every call advances
    // the services.
    if (frame > 0 && frame == lastFrame) return;
    lastFrame = frame;
    Ads::Update();
    GameServices::Update();
    Purchase::Update();
}

bool Services::ScreenOpen() {
    // An advertisement can be showing without a window, and then nothing covers the game, so it
    // counts only when there is one.
    return (Ads::isShowing() && Graphics::window() != nullptr) || GameServices::isShowingUI() || Purchase::isShowing();
}

void Services::TakeBackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The chain stops at the first service that takes the press, so one press closes one screen.
    // With no taker the key stays unused for the game.
    if (Purchase::Back() || Ads::Back() || GameServices::Back()) Input::UseKey(KeyCode::Escape);
}

void Services::Reset() {
    // Lets the next Update run even if it falls in the frame that was already served.
    lastFrame = -1;
    Ads::Reset();
    GameServices::Reset();
    Purchase::Reset();
}

std::filesystem::path Services::FileBesideProfile(std::string_view name) {
    // The profile path is empty while the store runs from memory, and its parent is then empty
    // too, which selects dataFolder.
    std::filesystem::path dir = PlayerPrefs::Path().parent_path();
    if (dir.empty()) dir = dataFolder;
    return dir.empty() ? std::filesystem::path() : dir / name;
}

void Services::SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }

Services::FileRead Services::ReadFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file is Absent. Any other error means something may be there, and the
        // caller must not take it for a fresh start.
        if (errno == ENOENT) return FileRead::Absent;
        error = std::strerror(errno);
        return FileRead::Unreadable;
    }
    const FileDescriptor closer(fd);
    // Collected apart from text, so a read that fails halfway leaves the caller's string as it
    // was.
    std::string read;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return FileRead::Unreadable;
        }
        read.append(buffer, static_cast<size_t>(got));
    }
    text = std::move(read);
    return FileRead::Read;
}

bool Services::ReadIfPresent(const std::filesystem::path& file, std::string& text) {
    if (file.empty()) return false;
    std::string error;
    const FileRead read = ReadFile(file, text, error);
    if (read == FileRead::Unreadable) Debug::LogWarning("Services: cannot read " + file.string() + ": " + error);
    return read == FileRead::Read;
}

// The order matters: write, sync, close, rename, then sync the folder. Renaming before the data is
// synced could leave the final name on an incomplete file after a power cut.
bool Services::ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string_view who) {
    const std::string temporary = file.string() + ".tmp";
    const auto fail = [&](const std::string& what) {
        Debug::LogWarning(std::string(who) + ": could not " + what + ": " + std::strerror(errno));
        return false;
    };
    // Created fresh and never through a link: whatever sits at the name (a stale copy from a
    // crash, or a link planted there) is removed first, never written through.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // Mode 0600 lets only the owner read the file, and the rename carries that over to the final
    // name.
    int fd = ::open(temporary.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) fd = ::open(temporary.c_str(), kFlags, 0600);
    if (fd < 0) return fail("create " + temporary);
    {
        const FileDescriptor closer(fd);
        if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
            // Logged before the unlink, which could change the errno that the message reports.
            const bool failed = fail("write " + temporary);
            ::unlink(temporary.c_str());
            return failed;
        }
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const bool failed = fail("replace " + file.string());
        ::unlink(temporary.c_str());
        return failed;
    }
    // The rename itself is on disk only once the folder is.
    SyncFolder(file.parent_path(), who);
    // Still true when the folder could not be synced: the new file is in place by then, and
    // SyncFolder has at most logged a warning.
    return true;
}

std::filesystem::path Services::SetAside(const std::filesystem::path& file) {
    const std::filesystem::path target = FreeAsideName(file);
    std::error_code error;
    // A rename replaces an existing target without asking, so it relies on the name being free.
    if (!target.empty()) std::filesystem::rename(file, target, error);
    return target.empty() || error ? std::filesystem::path() : target;
}

std::filesystem::path Services::CopyAside(const std::filesystem::path& file) {
    const std::filesystem::path target = FreeAsideName(file);
    std::error_code error;
    // With no options given, copy_file reports an error rather than overwrite a target that has
    // appeared meanwhile.
    if (!target.empty()) std::filesystem::copy_file(file, target, error);
    return target.empty() || error ? std::filesystem::path() : target;
}
