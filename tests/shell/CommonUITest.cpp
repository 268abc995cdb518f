/*
 * Runs the game's shared overlay in a simulated session and checks its toast, its loading cover,
 * the input switch and its survival across scene loads. The fixture enters home and takes the
 * overlay from the app manager, so its tests begin with a live overlay and a hidden toast. Two
 * tests build their own harness: one needs a phone-sized screen to measure pixels from a
 * screenshot, the other a data folder prepared before the engine starts. The tests step time
 * through the harness and read position, alpha and text straight from the components.
 */
#include "shell/CommonUI.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/HomeFlow.h"
#include "shell/PlayManager.h"
#include "support/TestDir.h"

namespace {

class CommonUITest : public ::testing::Test {
protected:
    void SetUp() override {
        EnterHomeNamed(h, 0.5f);
        manager = PlayManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_TRUE(manager && manager->commonUI);
        ui = manager->commonUI;
    }

    // The toast slides between 0, fully shown, and kToastHiddenY, which lies above it.
    float ToastY() const { return ui->toast->anchoredPosition.y; }

    // The two pointers below are borrowed from the run this harness holds; the fixture frees
    // neither.
    Harness h;
    PlayManager* manager = nullptr;
    CommonUI* ui = nullptr;
};

}  // namespace

TEST_F(CommonUITest, SecondToastReplacesTheFirstAndKeepsItsOwnStay) {
    // Both scales must give the same timings, as a toast has to come and go in a paused game too.
    // The second pass reuses the overlay, so it relies on the first pass having left the toast
    // hidden.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale == 0.0f ? "while paused" : "running");
        Time::timeScale(scale);
        EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHiddenY);
        ui->SetToast("first", 1.5f);
        h.Run(0.7f);
        EXPECT_NEAR(ToastY(), 0.0f, 0.5f) << "shown";

        ui->SetToast("second", 1.5f);
        EXPECT_EQ(ui->textToast->text, "second");
        EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHiddenY) << "the first leaves at once";
        // The first toast's stay would have ended 0.8 s into this step (1.5 - 0.7), so a timer
        // left over from it would have taken the second toast down by now.
        h.Run(1.4f);
        EXPECT_NEAR(ToastY(), 0.0f, 0.5f) << "still up 1.4 s after its own start";
        // 1.4 + 0.45 = 1.85 s, just past the 1.75 s that stay and exit take together.
        h.Run(0.45f);
        EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHiddenY) << "gone 1.5 s + the 0.25 s exit later";
    }
}

namespace {

// WCAG contrast between the toast's letters and its box, as drawn: the box is the middle shade
// inside the text's rectangle, the letters the shade farthest from it.
double ToastContrast(Harness& h, const CommonUI& ui, const std::filesystem::path& file) {
    // A real contrast ratio is at least 1, so returning 0 makes the caller's check fail instead of
    // passing without a picture.
    if (!h.Screenshot(file)) return 0.0;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!loaded) return 0.0;
    // RGBA32 fixes the byte order in memory, so p[0], p[1] and p[2] below are red, green and blue
    // whatever format the file was loaded in.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    // Undoes the sRGB curve, since luminance is a weighted sum of linear light. A channel of 64
    // gives v = 0.251 and comes out near 0.051.
    const auto linear = [](Uint8 c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const Rect r = ui.textToast->rectTransform()->ScreenRect();
    std::vector<double> shades;
    // The rectangle's y counts up from the bottom of the screen, image rows count down from the
    // top. With a height of 960, r.y = 800 and r.height = 60, this walks rows 100 to 159.
    for (int y = static_cast<int>(rgba->h - r.y - r.height); y < static_cast<int>(rgba->h - r.y); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) continue;
            // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            shades.push_back(0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]));
        }
    if (shades.empty()) return 0.0;
    std::sort(shades.begin(), shades.end());
    // The median is the box as long as the letters cover less than half of the rectangle.
    const double box = shades[shades.size() / 2];
    const double letters =
        std::abs(shades.front() - box) > std::abs(shades.back() - box) ? shades.front() : shades.back();
    // Equal shades give 1, white on black gives 1.05 / 0.05 = 21. The callers ask for 4.5, the
    // WCAG AA level for normal text.
    return (std::max(box, letters) + 0.05) / (std::min(box, letters) + 0.05);
}

}  // namespace

// The nickname refusal comes with a dark colour tag; on the toast's dark box it must still read
// as well as the rest of the UI, for the toast's whole 1.5 s.
TEST(CommonUIToast, ARefusalWithADarkColourTagReadsOnTheBoxForItsWholeStay) {
    Harness::Options phone;
    phone.screenWidth = 540;
    phone.screenHeight = 960;
    Harness h(phone);
    EnterHomeNamed(h, 0.5f);
    CommonUI* ui = PlayManager::Existing()->commonUI;
    ASSERT_NE(ui, nullptr);
    ui->SetToast("<color=#404252>Nickname length is short</color>", 1.5f);
    h.Run(0.3f);
    EXPECT_GE(ToastContrast(h, *ui, h.dataDir() / "toast-early.png"), 4.5);
    // The second sample falls at 1.4 s, shortly before the stay ends, so text that reads well only
    // at first is caught.
    h.Run(1.1f);
    EXPECT_NEAR(ui->toast->anchoredPosition.y, 0.0f, 0.5f) << "still up at 1.4 s";
    EXPECT_GE(ToastContrast(h, *ui, h.dataDir() / "toast-late.png"), 4.5);
    h.Run(0.4f);
    EXPECT_FLOAT_EQ(ui->toast->anchoredPosition.y, CommonUI::kToastHiddenY) << "gone after 1.5 s and its exit";
}

TEST_F(CommonUITest, LoadingOffRightAfterOnFadesOutAndStopsTheSpinner) {
    ui->Loading(true);
    // One frame leaves the fade-in barely begun, so switching off now has to win over a fade that
    // is still running.
    h.Frame();
    EXPECT_TRUE(ui->canvasGroupLoading->gameObject()->activeSelf());
    EXPECT_TRUE(IsTweening(ui->loading->transform()));
    ui->Loading(false);
    h.Run(0.3f);
    EXPECT_FALSE(ui->canvasGroupLoading->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->canvasGroupLoading->alpha, 0.0f);
    EXPECT_FALSE(IsTweening(ui->loading->transform()));
}

TEST_F(CommonUITest, LoadingRunsInRealTime) {
    Time::timeScale(0.0f);
    ui->Loading(true);
    h.Run(0.5f);
    EXPECT_FLOAT_EQ(ui->canvasGroupLoading->alpha, 1.0f);
    EXPECT_NE(ui->loading->transform()->localAngle(), 0.0f);
}

TEST_F(CommonUITest, InputSwitchBlocksEveryButton) {
    manager->IsTouch(false);
    // Tap returns true even though input is off, so its result says nothing about the button
    // reacting; isLoadScene does.
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    h.Frame();
    EXPECT_FALSE(manager->isLoadScene) << "the play button must not react while input is off";
    manager->IsTouch(true);
    ASSERT_TRUE(h.Tap("Canvas/Home/Play"));
    EXPECT_TRUE(manager->isLoadScene);
}

TEST_F(CommonUITest, OverlaySurvivesSceneLoads) {
    CommonUI* before = ui;
    h.LoadScene("1_Title");
    h.Frame();
    EXPECT_EQ(PlayManager::Instance()->commonUI, before);
    EXPECT_TRUE(before->gameObject()->activeInHierarchy());
}

// The profile opens before any overlay exists; the first screen with one says once that this
// run's progress cannot be kept, and only when that is so.
TEST(CannotSaveToast, WaitsForTheOverlayAndIsShownOncePerRun) {
    for (const bool storeWorks : {false, true}) {
        SCOPED_TRACE(storeWorks ? "healthy profile" : "profile the device refuses");
        const auto dir = TestDir("salvo-toast-", storeWorks ? "-ok" : "-refused");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A folder where the profile file belongs: the store cannot open it and leaves it alone.
        if (!storeWorks) std::filesystem::create_directory(dir / "profile.db");
        {
            // The block ends this run, and with it the open profile, before the folder is removed
            // below.
            Harness h(Harness::Options{1, dir, 1080, 1920});
            EXPECT_EQ(PlayerPrefs::RunningFromMemory(), !storeWorks);
            h.LoadScene("0_Splash");
            EXPECT_EQ(PlayManager::Existing(), nullptr) << "the overlay exists only later";
            int shown = 0;
            bool up = false;
            // Returning false keeps RunUntil going for its full time, so this works as a probe
            // called over and over rather than as a condition.
            const auto count = [&shown, &up] {
                const PlayManager* manager = PlayManager::Existing();
                const CommonUI* ui = manager ? manager->commonUI : nullptr;
                const bool nowUp = ui && ui->toast->anchoredPosition.y < CommonUI::kToastHiddenY - 1.0f &&
                                   ui->textToast->text == CommonUI::kCannotSaveToast;
                // Counts only the change from hidden to shown: a toast that stays up over many
                // calls adds 1, and one that comes back adds another.
                shown += nowUp && !up ? 1 : 0;
                up = nowUp;
                return false;
            };
            // Long enough for the splash to lead on to the screens after it; the two loads that
            // follow give the message further chances to repeat.
            h.RunUntil(count, 6.0f);
            h.LoadScene("2_Home");
            h.RunUntil(count, 3.0f);
            h.LoadScene("3_Play");
            h.RunUntil(count, 3.0f);
            EXPECT_EQ(shown, storeWorks ? 0 : 1);
        }
        std::filesystem::remove_all(dir);
    }
}
