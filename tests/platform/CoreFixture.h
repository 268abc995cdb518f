#pragma once
// Shared pieces of the engine-core tests: a headless engine per test and a component that
// writes down every lifecycle call it receives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

// Records "<id>:<Hook>" lines into a shared list.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { log_->push_back(id_ + ":" + hook); }
    std::vector<std::string>* log_;
    std::string id_;
};

// The log with runs of the same line folded into one (fixed steps repeat per frame).
inline std::vector<std::string> Folded(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& line : log)
        if (out.empty() || out.back() != line) out.push_back(line);
    return out;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("salvo_core_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dataDir_);
        EngineOptions options;
        options.headless = true;
        options.seed = 7;
        options.dataDir = dataDir_;
        ASSERT_TRUE(Engine::Init(options));
    }
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    static void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Engine::Frame(seconds);
    }

    std::vector<std::string> log;
    std::filesystem::path dataDir_;
};
