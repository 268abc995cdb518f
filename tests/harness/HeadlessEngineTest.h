#pragma once
// Base of the engine-level test fixtures: each test runs its own headless engine on a fresh
// data folder named after the test, removed again afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "support/TestDir.h"

class HeadlessEngineTest : public ::testing::Test {
protected:
    // Starts the engine headless with options (seed, screen size) on the data folder
    // "<prefix><test name>" in the temporary directory; a fatal failure when it does not start.
    void StartEngine(const std::string& prefix, EngineOptions options) {
        dataDir_ = TestDir(prefix);
        std::filesystem::create_directories(dataDir_);
        options.headless = true;
        options.dataDir = dataDir_;
        ASSERT_TRUE(Engine::Init(options));
    }
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    // Runs count engine frames of the given seconds each.
    static void Frames(int count = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Engine::Frame(seconds);
    }

    std::filesystem::path dataDir_;
};
