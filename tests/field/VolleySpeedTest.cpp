/*
 * Checks the button that speeds up a flying volley: when it shows, what each press does to the
 * pace, how pause, recall and the volley's end affect it, and where it stands on differently
 * shaped screens. The fixture loads the play scene, waits until the launcher can aim and attaches
 * a counter of fixed steps, so speed is measured as steps per frame. Tests that need the button
 * fire a long volley first and then run past Player::kSpeedButtonDelay. The layout test uses no
 * fixture and builds one harness per screen size.
 */
#include <gtest/gtest.h>

#include <string>

#include "field/Block.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/Player.h"
#include "field/PopupPause.h"
#include "harness/Harness.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Counts the fixed steps the engine runs.
class StepCounter : public Component {
public:
    long steps = 0;
    void FixedUpdate() override { ++steps; }
};

class VolleySpeed : public ::testing::Test {
protected:
    Harness h;
    StepCounter* counter = nullptr;

    void SetUp() override {
        h.LoadScene("3_Play");
        // A fatal failure in SetUp makes the test runner skip the test body, so no test runs with
        // a null counter.
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        counter = Launcher()->gameObject()->AddComponent<StepCounter>();
    }
    static CtrUI* Ui() { return CtrUI::instance(); }
    static Player* Launcher() { return Player::instance(); }
    // Visibility is read from the scale, not from the active state; anything short of about full
    // size counts as hidden.
    static bool SpeedShown() { return Ui()->btnSpeed->transform()->localScale().x > 0.99f; }

    // A volley long enough to outlast the speed button's wait: its last ball leaves after 14 s,
    // and the blocks outlast it (an all-clear would recall it).
    void FireLongVolley() {
        // Set before firing, so the first hits already meet the raised numbers.
        for (Block* block : PlayDriver::OnField<Block>()) block->SetData(100000);
        Launcher()->ballMaxCount = Launcher()->ballCount = 400;
        PlayDriver::Fire(h, 20.0f);
    }
    // Fixed steps run over the given frames of 1/60 s.
    long StepsOver(int frames) {
        const long before = counter->steps;
        for (int i = 0; i < frames; ++i) h.Frame();
        return counter->steps - before;
    }
};

TEST_F(VolleySpeed, ButtonShowsOnlyAfterTheWaitAndOnlyWhileTheVolleyFlies) {
    EXPECT_FALSE(SpeedShown());
    // Between volleys a press changes nothing.
    Ui()->Click_Speed();
    EXPECT_EQ(Launcher()->volleySpeed, 1);

    FireLongVolley();
    // Stops 0.3 s short of the delay; the 0.5 s run below then ends 0.2 s past it.
    h.Run(Player::kSpeedButtonDelay - 0.3f);
    EXPECT_FALSE(SpeedShown()) << "shown before the wait was over";
    h.Run(0.5f);
    EXPECT_TRUE(SpeedShown());
    EXPECT_EQ(Ui()->textSpeed->text, "x1");

    // The recall ends the volley: both bottom buttons go, and the game is back at its pace.
    ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
    EXPECT_EQ(Ui()->textSpeed->text, "x2");
    // A tap runs two frames, so the button has to be gone within those two.
    ASSERT_TRUE(h.Tap("HudCanvas/BtnReturnBall"));
    EXPECT_FALSE(SpeedShown());
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_FALSE(SpeedShown());
    EXPECT_EQ(Launcher()->volleySpeed, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(VolleySpeed, EachPressStepsTheSpeedAndRunsThatManyStepsPerFrameOfTheSameLength) {
    FireLongVolley();
    h.Run(Player::kSpeedButtonDelay + 0.2f);
    ASSERT_TRUE(SpeedShown());
    const float step = Time::fixedDeltaTime();
    const long atX1 = StepsOver(20);
    // 20 frames of 1/60 s give 40 steps, two per frame, so a step lasts 1/120 s.
    EXPECT_EQ(atX1, 40);

    struct Case {
        int speed;
        const char* label;
    };
    // Each case presses once from where the last one left off, so the order matters: x1 goes to
    // x2, x4, back to x1, then x2.
    const Case cases[] = {{2, "x2"}, {4, "x4"}, {1, "x1"}, {2, "x2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
        EXPECT_EQ(Launcher()->volleySpeed, c.speed);
        EXPECT_EQ(Ui()->textSpeed->text, c.label);
        // At x4 the 20 frames should run 160 steps; one step of slack covers time carried over
        // between frames.
        EXPECT_NEAR(static_cast<double>(StepsOver(20)), static_cast<double>(atX1 * c.speed), 1.0);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step) << "the step itself must never grow";
    }
    // The cases ended at x2, so one more press gives x4.
    ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
    ASSERT_EQ(Launcher()->volleySpeed, 4);
    // A long frame (1/15 s) at x4 runs all of its 32 steps: the per-frame cap grows with the speed.
    const long before = counter->steps;
    // 1/15 s at x4 is 4/15 s of game time, and 4/15 times 120 steps a second is 32.
    h.Frame(1.0f / 15.0f);
    EXPECT_EQ(counter->steps - before, 32);
}

TEST_F(VolleySpeed, PauseAtX4FreezesAndResumesAtX4AndTheNextVolleyStartsAtX1) {
    FireLongVolley();
    h.Run(Player::kSpeedButtonDelay + 0.2f);
    ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
    ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
    ASSERT_EQ(Launcher()->volleySpeed, 4);

    Ui()->Click_Pause();
    h.Run(0.2f);
    EXPECT_EQ(StepsOver(30), 0) << "a paused game steps no physics";
    Ui()->_PopupPause->Close();
    // The time scale is read one frame after the popup closes.
    h.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 4.0f);
    EXPECT_EQ(Launcher()->volleySpeed, 4);
    // 30 frames times 2 steps times speed 4.
    EXPECT_NEAR(static_cast<double>(StepsOver(30)), 240.0, 1.0);

    ASSERT_TRUE(PlayDriver::WaitForAim(h, 60.0f)) << "the volley never came home";
    EXPECT_EQ(Launcher()->volleySpeed, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    FireLongVolley();
    EXPECT_EQ(Ui()->textSpeed->text, "x1");
    // Back at x1, 30 frames run 2 steps each.
    EXPECT_EQ(StepsOver(30), 60);
}

TEST(VolleySpeedButton, StandsBesideTheReturnBallButtonInItsSlotOnEveryScreenShape) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1080, 1920}, {1080, 2400}, {1080, 2340}, {1440, 3200}, {1536, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Harness::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        // Destroyed at the end of each pass, which shuts the engine down before the next screen
        // size starts it again.
        Harness h(options);
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        CtrUI* ui = CtrUI::instance();
        Rect slots[CtrUI::kMaxBottomButtons];
        // The checks below read slots[0], so at least one rectangle must have been filled in.
        ASSERT_GE(ui->BottomButtonRects(slots), 1);
        // Measures a button as if fully shown: a hidden one is scaled down and would give a
        // shrunken rectangle. The old scale is put back so that measuring does not change the
        // scene.
        const auto shown = [](GameObject* object) {
            Transform* t = object->transform();
            const Vector3 scale = t->localScale();
            t->localScale({1.0f, 1.0f, 1.0f});
            const Rect r = object->GetComponent<RectTransform>()->ScreenRect();
            t->localScale(scale);
            return r;
        };
        const Rect back = shown(ui->btnReturnBall);
        const Rect speed = shown(ui->btnSpeed);
        EXPECT_GT(speed.x, back.x + back.width) << "overlaps the return-ball button";
        EXPECT_LE(speed.x + speed.width, slots[0].x + slots[0].width + 0.5f) << "outside the room the ball count keeps";
        // Compares vertical centres, so the two buttons may differ in height.
        EXPECT_NEAR(speed.y + speed.height * 0.5f, back.y + back.height * 0.5f, 1.0f);
    }
}

}  // namespace
