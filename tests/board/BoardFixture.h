#pragma once
// A headless engine with an empty scene for board tests that need no play scene, and a few
// tiny templates to pool.

#include "board/PoolManager.h"
#include "harness/HeadlessEngineTest.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"

class BoardEngineTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        EngineOptions options;
        options.seed = 11;
        ASSERT_NO_FATAL_FAILURE(StartEngine("salvo_board_", options));
        Debug::StartCapture();
    }

    const Template dot{"Dot", [](GameObject&) {}};
    const Template star{"Star", [](GameObject&) {}};
};
