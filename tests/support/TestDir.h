#pragma once
// A scratch folder for the running test: the prefix, the test's name and the process id, so
// two test runs at once (a Release and a sanitizer run) never share or remove each other's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// <temp>/<prefix><test name>-<pid><suffix>; not created. The suffix tells apart several folders
// of one test.
inline std::filesystem::path TestDir(const std::string& prefix, const std::string& suffix = "") {
    return std::filesystem::temp_directory_path() /
           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
            std::to_string(::getpid()) + suffix);
}
