// The first seconds a player sees: from the splash to the title no frame is an empty screen,
// and the splash, the title and the home share one night-blue background.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "harness/Harness.h"
#include "platform/core/SceneManager.h"
#include "platform/services/GameServices.h"

namespace {

struct Frame {
    SDL_Color corner{};
    float spread = 0.0f;  // standard deviation of the pixels' brightness, 0 for one flat colour
};

// Renders the next frame to a PNG and reads back its corner colour and how much it varies.
Frame Capture(Harness& h, const std::filesystem::path& file) {
    h.Screenshot(file);
    Frame out;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!loaded) return out;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    out.corner = {px[0], px[1], px[2], px[3]};
    double sum = 0.0, squares = 0.0;
    const int n = rgba->w * rgba->h;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = px + y * rgba->pitch + x * 4;
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            sum += v;
            squares += v * v;
        }
    const double mean = sum / n;
    out.spread = static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
    return out;
}

bool SameColour(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST(StartUpLook, NoEmptyFrameFromSplashToTitleAndOneBackgroundThroughHome) {
    Harness::Options options;
    options.screenWidth = 108;
    options.screenHeight = 192;
    Harness h(options);
    const std::filesystem::path file = h.dataDir() / "frame.png";
    // A returning player: no nickname popup dims the home screen.
    h.Prefs().SetString("NickName", "Tester");
    // The sign-in answers as it does with a window, so the title shows for half a second.
    GameServices::Script().SetAuthenticateDelay(0.5f);
    h.LoadScene("0_Splash");
    // Once the studio logo is in (0.25 s), every frame up to the title's first ones shows more
    // than the background.
    h.Run(0.3f);
    const SDL_Color splash = Capture(h, file).corner;
    int frames = 0;
    int titleFrames = 0;
    while (titleFrames < 10 && h.elapsed() < 6.0) {
        const Frame f = Capture(h, file);
        ++frames;
        EXPECT_GT(f.spread, 2.0f) << "an empty frame " << h.elapsed() << " s in";
        if (SceneManager::ActiveSceneName() == "1_Title") ++titleFrames;
    }
    EXPECT_EQ(titleFrames, 10);
    EXPECT_GT(frames, 150);
    const SDL_Color title = Capture(h, file).corner;
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "2_Home"; }, 4.0f));
    h.Run(0.5f);
    const SDL_Color home = Capture(h, file).corner;
    // The home's night blue, #141A33.
    EXPECT_TRUE(SameColour(home, SDL_Color{0x14, 0x1a, 0x33, 255}))
        << int(home.r) << "," << int(home.g) << "," << int(home.b);
    EXPECT_TRUE(SameColour(splash, home)) << int(splash.r) << "," << int(splash.g) << "," << int(splash.b);
    EXPECT_TRUE(SameColour(title, home)) << int(title.r) << "," << int(title.g) << "," << int(title.b);
}

}  // namespace
