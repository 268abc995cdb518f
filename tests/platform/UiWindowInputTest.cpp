// The window backend's input: SDL events become the single pointer, keys and typed text.
// Runs on SDL's dummy video driver, so events are pushed into SDL's queue by hand.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/system/Input.h"
#include "support/TestDir.h"

namespace {

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = TestDir("salvo_ui_window_input_");
        std::filesystem::create_directories(dataDir_);
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window, but never one on the desktop
        EngineOptions options;
        options.headless = false;
        options.dataDir = dataDir_;
        options.screenWidth = 540;
        options.screenHeight = 960;
        if (!Engine::Init(options)) GTEST_SKIP() << "no window on this machine";
        ppp_ = Screen::pixelsPerPoint();
    }
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // Window point (points, top-left) as a screen point (pixels, bottom-left).
    Vector3 Expected(int x, int y) const {
        return {static_cast<float>(x) * ppp_, static_cast<float>(Screen::height()) - static_cast<float>(y) * ppp_, 0};
    }

    std::filesystem::path dataDir_;
    float ppp_ = 1.0f;
};

TEST_F(WindowInput, MouseIsThePointerWithABottomLeftOrigin) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Expected(10, 20));
    PushMouse(SDL_MOUSEMOTION, 30, 40);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 40);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Expected(30, 40));
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].kind, PointerEvent::Kind::Move);
}

// A resized window keeps the frame's portrait shape, centred between bars, and the pointer
// still lands where it was pressed inside the frame.
TEST_F(WindowInput, AResizedWindowKeepsThePortraitFrameBetweenBars) {
    struct Case {
        int windowW, windowH;
        Rect frame;  // expected, window pixels from the top-left
    };
    const Case cases[] = {
        {1080, 960, {270, 0, 540, 960}},   // wide: bars left and right
        {540, 1400, {0, 220, 540, 960}},   // tall: bars above and below
        {1080, 1920, {0, 0, 1080, 1920}},  // same shape, larger: no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        SDL_SetWindowSize(Graphics::window(), c.windowW, c.windowH);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = c.windowW;
        resized.window.data2 = c.windowH;
        SDL_PushEvent(&resized);
        Engine::Frame(1.0f / 60.0f);
        const Rect frame = Screen::frameInWindow();
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(Screen::width(), static_cast<int>(c.frame.width));
        EXPECT_EQ(Screen::height(), static_cast<int>(c.frame.height));

        // Ten pixels in from the frame's top-left corner.
        PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.frame.x) + 10, static_cast<int>(c.frame.y) + 10);
        PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.frame.x) + 10, static_cast<int>(c.frame.y) + 10);
        Engine::Frame(1.0f / 60.0f);
        EXPECT_EQ(Input::mousePosition(), Vector3(10.0f, c.frame.height - 10.0f, 0.0f));
    }
}

TEST_F(WindowInput, TouchDrivesThePointerOnceAndItsMouseCopyIsIgnored) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 4;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::mousePosition(), Vector3(Screen::width() * 0.5f, Screen::height() * 0.75f, 0));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(WindowInput, BackKeysQuitAndTypedText) {
    PushKey(SDL_SCANCODE_AC_BACK);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ok", sizeof(text.text.text));
    SDL_PushEvent(&text);
    PushKey(SDL_SCANCODE_RETURN);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ok\n");
    EXPECT_FALSE(Engine::quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
