#pragma once
// A headless engine with an empty scene for board tests that need no play scene, and a few
// tiny templates to pool.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/PoolManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

class BoardEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("salvo_board_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dataDir_);
        EngineOptions options;
        options.headless = true;
        options.seed = 11;
        options.dataDir = dataDir_;
        ASSERT_TRUE(Engine::Init(options));
        Debug::StartCapture();
    }
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    static void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Engine::Frame(seconds);
    }

    const Template dot{"Dot", [](GameObject&) {}};
    const Template star{"Star", [](GameObject&) {}};
    std::filesystem::path dataDir_;
};
