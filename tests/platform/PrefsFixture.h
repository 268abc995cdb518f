#pragma once
// The profile store opened on a fresh scratch folder for each test, with a way to close and
// open it again as the next run of the game would.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EnvOverride.h"

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "salvo-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // A stray lazy open must never reach the real profile of whoever runs the tests.
        AppInfo::SetName("");
        env_.Set("APP_DATA_DIR", (dir_ / "lazy").c_str());
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }

    void TearDown() override {
        PlayerPrefs::Close();
        Clock::UseSystem();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Closes the store and opens it again on the same folder.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_));
    }

    // The profile database file.
    std::filesystem::path File() const { return dir_ / "profile.db"; }

    std::filesystem::path dir_;
    EnvOverride env_;
};
