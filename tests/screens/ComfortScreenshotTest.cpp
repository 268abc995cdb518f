// Writes the screens with each comfort setting on (and all of them, and none) for looking at by
// eye at 540x960 and 390x844: a crowded field with every block tone, a pickup and the danger
// row, the pause popup, the continue popup, the result, the home menu with its settings panel
// and each home panel. Runs only when SALVO_COMFORT_SHOTS names a folder; file names are
// <setting>-<screen>-<width>x<height>.png. scripts/colour_blind.sh turns them into deuteranopia
// and protanopia simulations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/PopupPause.h"
#include "harness/Harness.h"
#include "harness/ShotsTest.h"
#include "profile/Comfort.h"
#include "screens/PlayFlow.h"
#include "shell/PlayManager.h"

namespace {

class ComfortShots : public ShotsTest {
protected:
    ComfortShots() : ShotsTest("SALVO_COMFORT_SHOTS", ".png") {}

    struct Look {
        std::string name;
        std::vector<ComfortSetting> on;
    };
    static std::vector<Look> Looks() {
        std::vector<Look> looks = {{"default", {}}};
        for (const ComfortSetting s : Comfort::kAll) looks.push_back({std::string(Comfort::Key(s)), {s}});
        looks.push_back({"all", {Comfort::kAll.begin(), Comfort::kAll.end()}});
        return looks;
    }
    static Harness::Options Screen(int width, int height) {
        Harness::Options options;
        options.screenWidth = width;
        options.screenHeight = height;
        return options;
    }
};

TEST_F(ComfortShots, PlayAndHomeWithEachSetting) {
    const std::pair<int, int> sizes[] = {{540, 960}, {390, 844}};
    for (const Look& look : Looks()) {
        for (const auto& [w, h0] : sizes) {
            const auto name = [&](const char* screen) {
                std::string out = look.name;
                out.append("-").append(screen).append("-").append(std::to_string(w)).append("x");
                return out.append(std::to_string(h0));
            };
            Harness h(Screen(w, h0));
            for (const ComfortSetting s : look.on) Comfort::Set(s, true);
            h.Prefs().SetString("NickName", "Quill");
            h.Prefs().SetInt("Coin", 12500);
            h.Prefs().SetInt("Gem", 340);
            h.Prefs().SetInt("BestScore", 24680);

            h.LoadScene("3_Play");
            ASSERT_TRUE(PlayDriver::WaitForAim(h));
            // Rows of every tone (a row spawned at a later turn takes a later picture), the lowest
            // one step above the bottom, so the danger cue shows.
            CtrGame* game = CtrGame::instance();
            CtrBlock* field = CtrBlock::instance();
            const int turns[] = {220, 160, 110, 70, 40, 20, 8, 3};
            for (int row = 1; row <= 8; ++row) {
                game->turnCount = turns[row - 1];
                field->SpwanBlock(row, turns[row - 1]);
            }
            game->turnCount = 1;
            h.Run(0.6f);
            CtrUI::instance()->_PopupPause->Open();
            h.Run(0.4f);
            Shoot(h, name("pause"));
            CtrUI::instance()->_PopupPause->Close();
            h.Run(0.3f);
            PlayDriver::Aim(h, 25.0f);
            h.Run(0.2f);
            Shoot(h, name("play"));
            h.PointerUp(PlayDriver::ScreenPointAt(25.0f));
            h.Run(0.5f);
            Shoot(h, name("volley"));
            CtrUI::instance()->Click_ReturnBall();
            // The lowest row reaches the bottom when the turn ends.
            ASSERT_TRUE(PlayFlow::LoseGame(h));
            h.Run(2.0f);
            Shoot(h, name("continue"));

            PlayManager* manager = PlayManager::Instance();
            manager->score = 12345;
            manager->turn = 50;
            h.LoadScene("4_Result");
            ASSERT_TRUE(h.RunUntil(PlayFlow::ResultOffered, 10.0f));
            h.Run(0.5f);
            Shoot(h, name("result"));

            h.LoadScene("2_Home");
            h.Run(1.0f);
            Shoot(h, name("home"));
            ASSERT_TRUE(h.Tap("Canvas/Home/Settings"));
            h.Run(0.5f);
            Shoot(h, name("settings"));
            ASSERT_TRUE(h.Tap("Canvas/PanelSetting/Close"));
            h.Run(0.5f);
            for (const char* panel : {"Ranking", "BallSkin", "Shop", "MyPage"}) {
                ASSERT_TRUE(h.Tap(std::string("Canvas/Home/") + panel));
                h.Run(1.0f);
                Shoot(h, name(panel));
                h.PressBack();
                h.Run(0.8f);
            }
        }
    }
}

}  // namespace
