#pragma once
// A headless engine with an empty scene for board tests that need no play scene, and a few
// tiny templates to pool.

#include "harness/HeadlessEngineTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/engine/Engine.h"
#include "shell/AppOptions.h"
#include "shell/PoolManager.h"

class BoardEngineTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        EngineOptions options = AppOptions();
        options.seed = 11;
        ASSERT_NO_FATAL_FAILURE(StartEngine("salvo_board_", options));
        Debug::StartCapture();
    }

    const Template dot{"Dot", [](GameObject&) {}};
    const Template star{"Star", [](GameObject&) {}};
};
