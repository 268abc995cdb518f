// The shipped program, run as a player starts it: no scene named on the command line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness/Harness.h"
#include "platform/core/AppInfo.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/AppOptions.h"
#include "support/EnvOverride.h"

namespace {

// Runs the game headless for the given seconds and returns what it logged.
std::string RunGame(const std::filesystem::path& dataDir, const char* seconds) {
    const std::string command =
        std::string(SALVO_BINARY) + " --headless --seconds " + seconds + " --data-dir '" + dataDir.string() + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    ::pclose(pipe);
    return output;
}

}  // namespace

TEST(AppStartTest, StartsOnTheSplashWhichLeadsToTheTitle) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("salvo-start-" + std::to_string(::getpid()) + "-" +
                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    // Only the splash leads to the title, 3.2 s in; home follows once the sign-in has answered
    // (headless at once), never before the title.
    const std::string log = RunGame(dir, "3.1");
    EXPECT_EQ(log.find("PlayManager: 1_Title loaded"), std::string::npos) << log;
    const std::string later = RunGame(dir, "4");
    const size_t title = later.find("PlayManager: 1_Title loaded");
    EXPECT_NE(title, std::string::npos) << later;
    EXPECT_GT(later.find("PlayManager: 2_Home loaded"), title) << later;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(later.find("[error]"), std::string::npos) << later;
    std::filesystem::remove_all(dir);
}

// Existing profiles live where the first release put them; moving the app's name out of the
// engine must not orphan them.
TEST(AppStartTest, TheProfileFolderKeepsItsPlace) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/here", "/xdg", "/home/p", "/data/here"},
        {nullptr, "/xdg", "/home/p", "/xdg/salvo"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/salvo"},
    };
    EnvOverride env;
    AppInfo::SetName(AppOptions().appName);
    for (const Case& c : cases) {
        env.Set("SALVO_DATA_DIR", c.own);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDataDir().string(), c.expected);
    }
}

// A restart is a new run on the same profile: what was stored is there, nothing of the old
// run's scenes or managers is.
TEST(AppStartTest, ARestartKeepsTheProfileAndNothingElse) {
    Harness h;
    h.LoadScene("3_Play");
    h.Run(1.0f);
    h.Prefs().SetInt("Coin", 77);
    ASSERT_NE(h.Find("Player"), nullptr);
    h.Restart();
    EXPECT_EQ(h.Find("Player"), nullptr);
    EXPECT_EQ(h.Prefs().GetInt("Coin"), 77);
    h.LoadScene("3_Play");
    h.Run(1.0f);
    EXPECT_NE(h.Find("Player"), nullptr);
}
