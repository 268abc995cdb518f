// A window shows a still screen once and then leaves it up: frames whose picture did not change
// are not drawn again (save a redraw twice a second), unless something asks for every frame.
// Runs on SDL's dummy video driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestDir.h"

namespace {

class StillFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = TestDir("salvo_still_frame_");
        std::filesystem::create_directories(dataDir_);
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window, but never one on the desktop
        EngineOptions options;
        options.headless = false;
        options.dataDir = dataDir_;
        if (!Engine::Init(options)) GTEST_SKIP() << "no window on this machine";
        GameObject* root = CreateObject("Canvas");
        root->AddComponent<Canvas>();
        GameObject* box = CreateObject("Box", root->transform());
        rect_ = box->AddComponent<RectTransform>();
        rect_->sizeDelta = {200.0f, 200.0f};
        box->AddComponent<Image>();
    }
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    // Runs frames and returns how many of them were presented.
    static int Presented(int frames) {
        const int before = Graphics::framesPresented();
        for (int i = 0; i < frames; ++i) Engine::Frame(1.0f / 60.0f);
        return Graphics::framesPresented() - before;
    }

    std::filesystem::path dataDir_;
    RectTransform* rect_ = nullptr;
};

TEST_F(StillFrame, OnlyAChangedPictureIsDrawnUnlessEveryFrameIsAskedFor) {
    EXPECT_EQ(Presented(10), 1) << "a still screen is drawn once";
    EXPECT_TRUE(Graphics::lastFrameUnchanged());

    for (int i = 0; i < 5; ++i) {
        rect_->anchoredPosition.x += 10.0f;
        EXPECT_EQ(Presented(1), 1) << "a moving picture is drawn each frame";
    }
    EXPECT_FALSE(Graphics::lastFrameUnchanged());

    Graphics::DrawEveryFrame(true);
    EXPECT_EQ(Presented(5), 5);
    Graphics::DrawEveryFrame(false);
    EXPECT_EQ(Presented(5), 0);

    // The still picture is shown again after a while all the same.
    SDL_Delay(static_cast<uint32_t>(Graphics::kStillRedrawSeconds * 1000.0) + 20);
    EXPECT_EQ(Presented(1), 1);
}

}  // namespace
