#pragma once
// Shared pieces of the engine-core tests: a headless engine per test and a component that
// writes down every lifecycle call it receives.

#include <string>
#include <vector>

#include "harness/HeadlessEngineTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"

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

class EngineTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        EngineOptions options;
        options.seed = 7;
        ASSERT_NO_FATAL_FAILURE(StartEngine("salvo_core_", options));
    }

    std::vector<std::string> log;
};
