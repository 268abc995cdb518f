#include "platform/store/DataFolderLock.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "support/OrdinaryUser.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// Names a state in failure messages (found by argument lookup, so outside the unnamed namespace).
void PrintTo(DataFolderLock::State state, std::ostream* out) {
    const char* const names[] = {"Held", "Taken", "Unavailable"};
    *out << names[static_cast<int>(state)];
}

namespace {

using State = DataFolderLock::State;

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppInfo::SetName("salvo");
        dir_ = TestDir("salvo-lock-");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A child of another user must reach the folders below.
        chmod(dir_.c_str(), 0755);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        AppInfo::SetName("");
    }

    fs::path dir_;
};

bool SomeLineContains(const std::string& a, const std::string& b) {
    for (const std::string& line : Debug::CapturedLines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

// What a lock attempt on dir ends with in a child of another user; nullopt when the child could
// not become one or could still write the folder.
std::optional<State> StateForAnotherUser(const fs::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        Debug::SetQuiet(true);
        if (!BecomeOrdinaryUser() || access(dir.c_str(), W_OK) == 0) _exit(77);
        const DataFolderLock lock(dir);
        _exit(static_cast<int>(lock.GetState()));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 77) {
        return std::nullopt;
    }
    return static_cast<State>(WEXITSTATUS(status));
}

TEST_F(DataFolderLockTest, OneHolderPerFolderUntilItGoes) {
    const fs::path folder = dir_ / "new" / "profile folder";
    {
        const DataFolderLock first(folder);
        ASSERT_EQ(first.GetState(), State::Held);
        EXPECT_EQ(first.Path(), folder / "salvo.lock");
        struct stat info {};
        ASSERT_EQ(lstat(first.Path().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask);

        // A second open of the file is another holder, in this process or any other.
        const DataFolderLock second(folder);
        EXPECT_EQ(second.GetState(), State::Taken);
        const DataFolderLock elsewhere(dir_ / "other");
        EXPECT_EQ(elsewhere.GetState(), State::Held);
    }
    const DataFolderLock again(folder);
    EXPECT_EQ(again.GetState(), State::Held);
}

// Nothing but a plain file of our own is ever locked: a link is not followed, so whatever it
// points at is left alone, and the game goes on with a warning.
TEST_F(DataFolderLockTest, ALinkOrFolderInPlaceOfTheLockFileIsLeftAlone) {
    const fs::path target = dir_ / "someone's file";
    std::ofstream(target) << "keep";
    const struct {
        const char* name;
        void (*make)(const fs::path& lockFile, const fs::path& target);
        const char* reason;
    } cases[] = {
        {"link to a file", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }, "symbolic link"},
        {"dangling link", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t.string() + "-gone", f); },
         "symbolic link"},
        {"folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, "not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        fs::create_directories(folder);
        c.make(folder / "salvo.lock", target);
        Debug::StartCapture();
        const DataFolderLock lock(folder);
        EXPECT_EQ(lock.GetState(), State::Unavailable);
        EXPECT_TRUE(SomeLineContains((folder / "salvo.lock").string(), c.reason));
        EXPECT_FALSE(fs::exists(target.string() + "-gone"));
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A folder the player may only read: a lock file an earlier start left there still locks, and
// without one the game goes on unlocked (its profile then runs from memory anyway).
TEST_F(DataFolderLockTest, AReadOnlyFolderLocksThroughAnExistingLockFile) {
    const bool root = geteuid() == 0;
    const fs::path withFile = dir_ / "with lock file";
    const fs::path without = dir_ / "without";
    fs::create_directories(without);
    { const DataFolderLock leaveTheFile(withFile); }
    for (const fs::path& folder : {withFile, without}) {
        if (fs::exists(folder / "salvo.lock")) chmod((folder / "salvo.lock").c_str(), root ? 0644 : 0444);
        chmod(folder.c_str(), root ? 0755 : 0555);
    }

    const std::optional<State> free = StateForAnotherUser(withFile);
    std::optional<State> heldHere;
    {
        const DataFolderLock holder(withFile);
        ASSERT_EQ(holder.GetState(), State::Held);
        heldHere = StateForAnotherUser(withFile);
    }
    const std::optional<State> noFile = StateForAnotherUser(without);
    for (const fs::path& folder : {withFile, without}) chmod(folder.c_str(), 0755);
    if (!free || !heldHere || !noFile) GTEST_SKIP() << "cannot take write access away from a child here";
    EXPECT_EQ(*free, State::Held);
    EXPECT_EQ(*heldHere, State::Taken);
    EXPECT_EQ(*noFile, State::Unavailable);
    EXPECT_FALSE(fs::exists(without / "salvo.lock"));
}

}  // namespace
