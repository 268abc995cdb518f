/*
 * Checks the pause popup of the play scene: it stops and restarts the game clock, changes the
 * sound settings, and leads to a new game or back home. Tests open it by the pause button, by its
 * own Open or by PauseForBackground, then read the clock, the preferences and the popup's objects.
 * While it is open the time scale is zero, yet the harness's frames go on, so its fades finish and
 * taps still work. Waits of 0.2 s let a fade end before the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/Ball.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/PopupPause.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "screens/PlayFlow.h"
#include "services/SoundManager.h"
#include "shell/Utility.h"

namespace {

constexpr std::string_view kPopup = "PopupCanvas/PopupPause";
constexpr std::string_view kBody = "PopupCanvas/PopupPause/PopupBg";

// Builds a path below the popup's body: "BtnResume" becomes
// "PopupCanvas/PopupPause/PopupBg/BtnResume".
std::string In(std::string_view child) { return std::string(kBody) + "/" + std::string(child); }

class PausePopup : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override { Start(); }
    void Start() {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
    static PopupPause* Popup() { return CtrUI::instance()->_PopupPause; }
    int Count(std::string_view clip) const { return h.PlayCount(clip); }
    // Returns copies of the heights, so a snapshot taken at the pause can be compared exactly with
    // a later one.
    static std::vector<float> RowHeights() {
        std::vector<float> out;
        for (const BlockGroup* row : CtrBlock::instance()->blockGroups) out.push_back(row->transform()->position().y);
        return out;
    }
    static std::vector<Vector3> BallPositions() {
        std::vector<Vector3> out;
        for (const Ball* ball : Player::instance()->activeBall) out.push_back(ball->transform()->position());
        return out;
    }
    // Drags a bar from its middle to a screen x and lets go.
    void DragBar(std::string_view bar, float screenX) {
        // The pointer moves in two steps, first half-way and then to the target, at the bar's own
        // height. From 200 to 400 it passes 300. Targets far outside the bar, such as -50 or 5000,
        // push the value to its end, 0 or 1.
        const Vector2 middle = h.ScreenPointOf(h.Find(bar));
        h.PointerDown(middle);
        h.Frame();
        h.PointerDrag({(middle.x + screenX) * 0.5f, middle.y});
        h.Frame();
        h.PointerDrag({screenX, middle.y});
        h.Frame();
        h.PointerUp({screenX, middle.y});
        h.Frame();
    }
};

TEST_F(PausePopup, StopsTheGameClockAndResumesEveryWaitWhereItWas) {
    // Several balls give the pause a volley in flight to freeze.
    Player::instance()->ballMaxCount = Player::instance()->ballCount = 6;
    PlayDriver::Fire(h, 35.0f);
    h.Run(0.1f);
    ASSERT_FALSE(Player::instance()->activeBall.empty());

    ASSERT_TRUE(h.Tap("HudCanvas/TopBar/BtnPause"));
    ASSERT_TRUE(Popup()->isOn);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Taken after the pause began. At a time scale of zero nothing is added to game time, so the
    // later check can ask for exact equality.
    const double gameTime = Time::time();
    const auto balls = BallPositions();
    const auto rows = RowHeights();
    const size_t flying = Player::instance()->activeBall.size();

    // The fade runs on real time while everything of the game stands still.
    h.Run(0.2f);
    EXPECT_FLOAT_EQ(Popup()->canvasGroup->alpha, 1.0f);
    h.Run(2.0f);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(BallPositions(), balls);
    EXPECT_EQ(RowHeights(), rows);
    EXPECT_EQ(Player::instance()->activeBall.size(), flying);

    ASSERT_TRUE(h.Tap(In("BtnResume")));
    EXPECT_FALSE(Popup()->isOn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    h.Run(0.2f);
    EXPECT_FALSE(h.Find(kPopup)->activeSelf());
    EXPECT_NE(BallPositions(), balls);

    // The turn ends and the next opens as if no pause had happened.
    ASSERT_TRUE(h.RunUntil([] { return Player::instance()->activeBall.empty(); }, 20.0f));
    // Measured in game time, so the second of pause must not show up: the wait for the next aim
    // stays near 0.55 s, where a counted pause would give about 1.55 s.
    const double back = Time::time();
    ASSERT_TRUE(h.Tap("HudCanvas/TopBar/BtnPause"));
    h.Run(1.0f);
    ASSERT_TRUE(h.Tap(In("BtnResume")));
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 3.0f));
    EXPECT_NEAR(Time::time() - back, 0.55, 0.06);
}

TEST_F(PausePopup, OpeningWhileOpenAndClosingWhileClosedDoNothing) {
    h.Prefs().SetInt("BestScore", 12345);
    Popup()->Open();
    EXPECT_EQ(Popup()->textBest->text, "12,345");
    // Changing the stored best while the popup is open reveals a second Open that does its work
    // again: the label would then read 99.
    h.Prefs().SetInt("BestScore", 99);
    Popup()->Open();
    EXPECT_EQ(Popup()->textBest->text, "12,345");

    h.ClearSounds();
    Popup()->Close();
    Popup()->Close();
    // Two calls, one sound: the second Close finds the popup already closed.
    EXPECT_EQ(Count("sound_common_btn_in"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    h.Run(0.2f);
    EXPECT_FALSE(h.Find(kPopup)->activeSelf());
    EXPECT_FALSE(h.Find(In("Comfort/HapticRow"))->activeSelf());
}

// A hidden browser tab pauses play as the back key does, but hiding again never resumes it,
// and it leaves the continue offer alone.
TEST_F(PausePopup, GoingOutOfSightPausesOnceAndNeverResumes) {
    Player::instance()->ballMaxCount = Player::instance()->ballCount = 6;
    PlayDriver::Fire(h, 35.0f);
    h.Run(0.1f);
    CtrUI::instance()->PauseForBackground();
    ASSERT_TRUE(Popup()->isOn);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    h.Run(0.3f);
    CtrUI::instance()->PauseForBackground();
    h.Run(0.3f);
    EXPECT_TRUE(Popup()->isOn) << "a second hide keeps play paused, where a back key would resume it";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Play has to run again before a game can be lost; with the clock stopped no row would move
    // down.
    Popup()->Close();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    ASSERT_TRUE(PlayFlow::LoseGame(h));
    ASSERT_TRUE(h.RunUntil(PlayFlow::ContinueOffered, 10.0f));
    CtrUI::instance()->PauseForBackground();
    EXPECT_FALSE(Popup()->isOn) << "the continue offer is not covered by the pause popup";
}

TEST_F(PausePopup, MusicSelectorWrapsWithinTheShippedTracks) {
    struct Case {
        int stored;
        const char* arrow;
        int next;
    };
    // Three tracks, stored as 0 to 2 and labelled 1 to 3. Right from 2 wraps to 0, and left from 0
    // wraps to 2.
    const Case cases[] = {
        {0, "ArrowR", 1}, {1, "ArrowR", 2}, {2, "ArrowR", 0}, {0, "ArrowL", 2}, {2, "ArrowL", 1}, {1, "ArrowL", 0},
    };
    // Kept as a string of its own for the check after the loop: choosing another track stores the
    // choice but leaves the music now playing alone.
    const std::string playing(SoundManager::Instance()->CurrentBGM());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.arrow);
        // Written while the popup is closed, so that opening it shows this track.
        h.Prefs().SetInt("BgmCount", c.stored);
        Popup()->Open();
        h.Run(0.2f);
        EXPECT_EQ(Popup()->textMusic->text, "Music " + std::to_string(c.stored + 1));
        ASSERT_TRUE(h.Tap(In(std::string("MusicSelector/") + c.arrow)));
        EXPECT_EQ(h.Prefs().GetInt("BgmCount", -1), c.next);
        EXPECT_EQ(Popup()->textMusic->text, "Music " + std::to_string(c.next + 1));
        Popup()->Close();
        h.Run(0.2f);
    }
    EXPECT_EQ(SoundManager::Instance()->CurrentBGM(), playing);
    EXPECT_EQ(playing, "sound_play_bgm0");
}

TEST_F(PausePopup, MusicBarAtZeroMutesAndLocksTheTrackChoice) {
    Popup()->Open();
    h.Run(0.2f);
    const std::string musicBar = In("MusicVolume/Bar");
    h.ClearSounds();
    DragBar(musicBar, -50.0f);
    EXPECT_EQ(Data::VolumeMusic(), 0.0f);
    // The drag sends several pointer moves, but the sound plays once for the whole gesture.
    EXPECT_EQ(Count("sound_common_btn_in"), 1);
    EXPECT_TRUE(h.Find(In("MusicVolume/Icon/Muted"))->activeSelf());
    EXPECT_EQ(Popup()->textMusic->color, Utility::HexToColor("3b3253"));
    ASSERT_TRUE(h.Tap(In("MusicSelector/ArrowR")));
    // -1 is the fallback for a key that was never written, so the tap on the locked arrow stored
    // nothing.
    EXPECT_EQ(h.Prefs().GetInt("BgmCount", -1), -1);

    DragBar(musicBar, 5000.0f);
    EXPECT_EQ(Data::VolumeMusic(), 1.0f);
    EXPECT_FALSE(h.Find(In("MusicVolume/Icon/Muted"))->activeSelf());
    EXPECT_EQ(Popup()->textMusic->color, Utility::HexToColor("dbd5e4"));
    ASSERT_TRUE(h.Tap(In("MusicSelector/ArrowR")));
    // With nothing stored the selector starts from track 0, so one step to the right stores 1.
    EXPECT_EQ(h.Prefs().GetInt("BgmCount", -1), 1);

    // The effect bar mutes the effects only.
    DragBar(In("EffectVolume/Bar"), -50.0f);
    EXPECT_EQ(Data::VolumeEffect(), 0.0f);
    EXPECT_TRUE(h.Find(In("EffectVolume/Icon/Muted"))->activeSelf());
    EXPECT_EQ(Data::VolumeMusic(), 1.0f);
    EXPECT_TRUE(Popup()->musicGroup->blocksRaycasts);
}

TEST_F(PausePopup, AgainStartsAFreshGameAndHomeLeaves) {
    PlayDriver::Fire(h, 0.0f);
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 20.0f));
    // The game must be past its first turn, or the check for turn 1 after the restart would prove
    // nothing.
    ASSERT_GT(CtrGame::instance()->turnCount, 1);
    Popup()->Open();
    h.Run(0.2f);
    h.ClearSounds();
    // Only compared with the current instance to tell when a new game has taken over; the pointer
    // is not followed.
    const CtrGame* before = CtrGame::instance();
    ASSERT_TRUE(h.Tap(In("BtnAgain")));
    EXPECT_EQ(Count("sound_play_sfx_in"), 1);
    ASSERT_TRUE(h.RunUntil([before] { return CtrGame::instance() != before && PlayDriver::AimOpen(); }, 5.0f));
    // The popup was left with the clock stopped, and the new scene must not inherit that.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(CtrGame::instance()->turnCount, 1);
    EXPECT_FALSE(Popup()->isOn);

    Popup()->Open();
    h.Run(0.2f);
    ASSERT_TRUE(h.Tap(In("BtnHome")));
    EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("2_Home"); }, 5.0f));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
