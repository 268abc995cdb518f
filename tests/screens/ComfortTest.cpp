// The comfort settings: each is switched in the pause popup (and in the home's settings panel),
// stored under its own key, takes effect at once in play, and is still in force after a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/CtrBlock.h"
#include "field/CtrUI.h"
#include "field/DangerCue.h"
#include "field/GuideLine.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/PopupPause.h"
#include "field/TiltCamera.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/system/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/Comfort.h"
#include "profile/GameData.h"
#include "screens/CtrHome.h"
#include "services/Haptic.h"
#include "shell/Switch.h"

namespace {

// Object paths of the two grids that hold the same switches; each ends in a slash because SwitchOf
// appends the rest of the path directly.
constexpr std::string_view kPauseGrid = "PopupCanvas/PopupPause/PopupBg/Comfort/";
constexpr std::string_view kPanelGrid = "Canvas/PanelSetting/Comfort/";

// The row object carries the same name as the setting's storage key, so one key both finds the
// switch and reads the stored value. Renaming a key without renaming its row in both grids breaks
// every tap made through this path.
std::string SwitchOf(std::string_view grid, ComfortSetting setting) {
    return std::string(grid) + std::string(Comfort::Key(setting)) + "/Switch";
}

// Asks the live field whether every block draws a sprite from the safe set. No field or no blocks
// gives false, so an empty field cannot pass as a recoloured one.
bool SafeBlocks() {
    const CtrBlock* field = CtrBlock::instance();
    const auto blocks = PlayDriver::OnField<Block>();
    if (!field || blocks.empty()) return false;
    for (const Block* block : blocks)
        if (std::find(field->blockSpritesSafe.begin(), field->blockSpritesSafe.end(), block->mySprite->sprite) ==
            field->blockSpritesSafe.end())
            return false;
    // Pickups are held to the second entry of their own sprite list. Unlike blocks they may be
    // absent: with none on the field this loop checks nothing and the answer stays true.
    for (const BlockBall* pickup : PlayDriver::OnField<BlockBall>())
        if (pickup->mySprite->sprite != pickup->sprites[1]) return false;
    return true;
}

// The return-ball button (on the left for the right hand) and the rocket have changed sides.
bool ButtonsMirrored(Harness& h) {
    const Vector2 back = h.ScreenPointOf(h.Find("HudCanvas/BtnReturnBall"));
    const Vector2 rocket = h.ScreenPointOf(h.Find("HudCanvas/ButtonRocket"));
    const float middle = static_cast<float>(Screen::width()) * 0.5f;
    // Both buttons must have crossed the middle; one that moved alone does not count as mirrored.
    return back.x > middle && rocket.x < middle;
}

// A shake asked for now moves the camera.
bool CameraShakes(Harness& h) {
    TiltCamera* shaker = CtrUI::instance()->mainCamera->GetComponent<TiltCamera>();
    shaker->Shaking(0.3f);
    h.Frame();
    // The flag is read one frame after the request and kept, so the further 0.3 s run below cannot
    // change the answer.
    const bool shaking = shaker->isShaking;
    h.Run(0.3f);
    return shaking;
}

// Turns the aim at the first block on the field (as a drag would, without a release that
// fires) and reports whether the aim help's mark sits on that block.
bool MarksTheBlock(Harness& h) {
    const auto blocks = PlayDriver::OnField<Block>();
    if (blocks.empty()) return false;
    const Vector2 target = blocks.front()->transform()->position().xy();
    Transform* pivot = PlayDriver::Pivot();
    const Vector2 from = pivot->position().xy();
    // The arguments are x before y, so the angle is measured from straight up instead of from the
    // right, and the minus sign turns the pivot clockwise for a target on the right. A block one
    // unit right and one unit up gives 45 degrees, set as -45. The factor converts radians to
    // degrees.
    pivot->localAngle(-std::atan2(target.x - from.x, target.y - from.y) * 57.29578f);
    h.Run(0.1f);
    const Transform* mark = Player::instance()->guideLine->blockMark;
    // An inactive mark fails whatever its position, and an active one must lie less than one cell
    // from the block's centre.
    const bool marked =
        mark->gameObject()->activeInHierarchy() && Vector2::Distance(mark->position().xy(), target) < PlayLayout::kCell;
    // The aim goes back to straight up, because the same check runs again later in the same game
    // and must start from the same pose.
    pivot->localAngle(0.0f);
    return marked;
}

// Pairs a setting with a probe of its visible effect. A probe must answer false while the setting
// is off, since the test below runs it before switching as well as after.
struct Case {
    ComfortSetting setting;
    // The setting's effect shows in the running play scene.
    std::function<bool(Harness&)> applied;
};

// The reduced-motion probe needs two effects together: no camera shake and shortened particle
// bursts. While the setting is off the shake alone makes it false, and the burst scale is then not
// read.
const Case kCases[] = {
    {ComfortSetting::Colour, [](Harness&) { return SafeBlocks(); }},
    {ComfortSetting::LeftHanded, [](Harness& h) { return ButtonsMirrored(h); }},
    {ComfortSetting::LessMotion,
     [](Harness& h) { return !CameraShakes(h) && ParticleSystem::BurstLifeScale() < 1.0f; }},
    {ComfortSetting::LargerText, [](Harness&) { return Text::SizeStep() > 1.0f; }},
    {ComfortSetting::AimHelp, [](Harness& h) { return MarksTheBlock(h); }},
};

// A failed ASSERT in a helper returns from the helper only, so the calling test carries on after
// the failure is recorded.
void StartPlay(Harness& h) {
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
}

// Runs the whole path for each row of the table: probe false, switch tapped in the pause popup,
// value stored, probe true after resuming, then both the setting and the probe true after a
// restart.
TEST(Comfort, EachSettingSwitchedInPauseIsStoredAppliedAtOnceAndKeptAfterARestart) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(Comfort::Key(c.setting)));
        // Built inside the loop so that each setting gets its own run; a value of 1 left by the
        // previous case would spoil the "off by default" check.
        Harness h;
        StartPlay(h);
        EXPECT_FALSE(c.applied(h)) << "off by default";

        CtrUI::instance()->_PopupPause->Open();
        h.Run(0.2f);
        ASSERT_TRUE(h.Tap(SwitchOf(kPauseGrid, c.setting)));
        EXPECT_EQ(h.Prefs().GetInt(Comfort::Key(c.setting)), 1);
        // The popup is closed before probing, because the effect has to show in the game as it is
        // played and not just behind the pause.
        ASSERT_TRUE(h.Tap("PopupCanvas/PopupPause/PopupBg/BtnResume"));
        h.Run(0.3f);
        EXPECT_TRUE(c.applied(h)) << "applied in the running game";

        h.Restart();
        StartPlay(h);
        EXPECT_TRUE(Comfort::On(c.setting));
        EXPECT_TRUE(c.applied(h)) << "after a restart";
    }
}

TEST(Comfort, TheHomeSettingsPanelSwitchesEachSettingBothWays) {
    Harness h;
    // A stored nickname keeps the name popup from covering the home screen, so the taps below
    // reach the menu.
    h.Prefs().SetString("NickName", "Quill");
    h.LoadScene("2_Home");
    h.Run(0.5f);
    ASSERT_TRUE(h.Tap("Canvas/Home/Settings"));
    h.Run(0.3f);
    for (const ComfortSetting setting : Comfort::kAll) {
        SCOPED_TRACE(std::string(Comfort::Key(setting)));
        // The first tap must store 1 and the second 0, so every setting is off again before the
        // next one is tried.
        for (const int stored : {1, 0}) {
            ASSERT_TRUE(h.Tap(SwitchOf(kPanelGrid, setting)));
            EXPECT_EQ(h.Prefs().GetInt(Comfort::Key(setting)), stored);
            EXPECT_EQ(Comfort::On(setting), stored == 1);
        }
    }
    // The text-size switch was turned on and off in the loop, so the step must be back at exactly
    // 1, not merely smaller than before.
    EXPECT_EQ(Text::SizeStep(), 1.0f);
}

// The switch's handle is laid out by its rectangle: a toggle must move it on screen.
TEST(Comfort, ASwitchHandleSlidesOnScreenWhenToggled) {
    Harness h;
    h.Prefs().SetString("NickName", "Quill");
    h.LoadScene("2_Home");
    h.Run(0.5f);
    ASSERT_TRUE(h.Tap("Canvas/Home/Settings"));
    h.Run(0.3f);
    const std::string path = SwitchOf(kPanelGrid, ComfortSetting::AimHelp);
    auto* toggle = h.Find(path)->GetComponent<Switch>();
    // Looks the position up anew on each call, so the same lambda measures the handle before and
    // after a toggle.
    const auto handleX = [&] { return h.ScreenPointOf(toggle->stwitchButton->gameObject()).x; };
    const float off = handleX();
    ASSERT_TRUE(h.Tap(path));
    h.Run(0.3f);
    const float on = handleX();
    EXPECT_GT(on - off, 10.0f) << "the handle slides right when switched on";
    ASSERT_TRUE(h.Tap(path));
    h.Run(0.3f);
    // Toggling back must return the handle to where it began, within half a pixel.
    EXPECT_NEAR(handleX(), off, 0.5f);
}

// The haptic row shows only where the device can vibrate, and the game buzzes only there and
// only with haptics on.
TEST(Comfort, HapticsFollowTheDeviceAndTheSwitch) {
    struct HapticCase {
        bool canVibrate;
        bool hapticOff;
        bool rowShown;
        bool buzzes;
    };
    // Reading the second row: the device vibrates and haptics are on, so the row shows and the
    // game buzzes. In the third the player has turned haptics off, which silences the buzz but
    // must leave the row visible, or it could not be turned on again.
    const HapticCase cases[] = {
        {false, false, false, false},
        {true, false, true, true},
        {true, true, true, false},
    };
    for (const HapticCase& c : cases) {
        SCOPED_TRACE(std::string(c.canVibrate ? "can vibrate" : "cannot vibrate") + (c.hapticOff ? ", off" : ""));
        Harness h;
        // The simulated device is chosen before the scene loads, because the row's visibility is
        // checked on the screen as it comes up.
        Vibration::SimulateDevice(c.canVibrate);
        h.Prefs().SetString("NickName", "Quill");
        // The stored key is inverted: 1 means haptics are off and 0 means they are on.
        h.Prefs().SetInt("HapticOff", c.hapticOff ? 1 : 0);
        h.LoadScene("2_Home");
        h.Run(0.5f);
        EXPECT_EQ(h.Find("CtrHome")->GetComponent<CtrHome>()->settingObjHaptic->activeSelf(), c.rowShown);

        StartPlay(h);
        EXPECT_EQ(h.Find("PopupCanvas/PopupPause/PopupBg/Comfort/HapticRow")->activeSelf(), c.rowShown);
        // The count is compared as a difference, so buzzes from earlier in the run do not matter
        // and the end of the game must add exactly one or none.
        const int before = Vibration::count();
        CtrGame::instance()->GameOver();
        EXPECT_EQ(Vibration::count() - before, c.buzzes ? 1 : 0);
        if (c.buzzes) {
            EXPECT_EQ(Vibration::lastMilliseconds(), Haptic::Milliseconds(HapticCue::GameOver));
        }
    }
}

TEST(Comfort, TheBallCountStaysClearOfMirroredButtons) {
    Harness h;
    // Set before the play scene loads, so the buttons are already mirrored when their rectangles
    // are read.
    Comfort::Set(ComfortSetting::LeftHanded, true);
    StartPlay(h);
    CtrUI* ui = CtrUI::instance();
    // The launcher far to the right, where the mirrored return-ball button now stands.
    const float x = ui->BallCountX(2.9f);
    // The array has room for the maximum number of buttons; the returned count says how many
    // entries were filled, and the assertion on it guards the read of the first one.
    Rect buttons[CtrUI::kMaxBottomButtons];
    const int count = ui->BottomButtonRects(buttons);
    ASSERT_GT(count, 0);
    const Camera* camera = Camera::main();
    // BallCountX answers in world units while the button rectangles are in screen pixels, so the
    // position is projected through the camera before the two are compared.
    const float screenX = camera->WorldToScreenPoint({x, ui->textBallCount->transform()->position().y, 0.0f}).x;
    const Rect& back = buttons[0];
    EXPECT_GT(back.x, static_cast<float>(Screen::width()) * 0.5f) << "the return-ball button is on the right";
    EXPECT_LT(screenX, back.x) << "the count steps left of the button";
}

}  // namespace
