#pragma once
// A test that writes pictures for looking at by eye into the folder an environment variable
// names, and is skipped when that variable is unset or empty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "harness/Harness.h"

class ShotsTest : public ::testing::Test {
protected:
    // folderVariable names the environment variable; suffix ends every file name.
    ShotsTest(const char* folderVariable, std::string suffix)
        : folderVariable_(folderVariable), suffix_(std::move(suffix)) {}

    void SetUp() override {
        const char* dir = std::getenv(folderVariable_);
        if (!dir || !*dir) GTEST_SKIP() << folderVariable_ << " is not set";
        folder = dir;
        std::filesystem::create_directories(folder);
    }
    // Writes the next frame to <folder>/<name><suffix> and expects the file to be there.
    void Shoot(Harness& h, const std::string& name) const {
        const auto path = folder / (name + suffix_);
        EXPECT_TRUE(h.Screenshot(path)) << path;
    }

    std::filesystem::path folder;

private:
    const char* folderVariable_;
    std::string suffix_;
};
