#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field/Ball.h"
#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/BlockGroup.h"
#include "field/ButtonRocket.h"
#include "field/ComboEffectText.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/PopupPause.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "scenes/PlayView.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

constexpr float kStep = 0.004f;

int Count(const Harness& h, std::string_view clip) { return h.PlayCount(clip); }

// Thousands-separated label back to a number ("1,750" -> 1750).
int LabelValue(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if (c != ',') digits += c;
    return std::stoi(digits);
}

class PlayHud : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
    static CtrGame* Game() { return CtrGame::instance(); }
    static CtrUI* Ui() { return CtrUI::instance(); }
    static Player* Launcher() { return Player::instance(); }
    static PlayManager* Manager() { return PlayManager::Instance(); }

    // Breaks every numbered block and collects every pickup on the field; returns the points the
    // breaks are worth (10 x the combo reached by each).
    static int ClearField() {
        const std::vector<Block*> blocks = PlayDriver::OnField<Block>();
        for (BlockBall* pickup : PlayDriver::OnField<BlockBall>()) pickup->Collect();
        int points = 0;
        for (Block* block : blocks) {
            block->TakeDamage(block->blockHealth);
            points += 10 * Game()->comboCount;
        }
        return points;
    }
};

// One rule for every screen shape: the size table holds where it shows the field's whole width,
// elsewhere the camera widens to it; the HUD and the bottom buttons stay with the field.
TEST(PlayHudCamera, TheFieldFitsEveryScreenShapeAndTheHudStaysWithIt) {
    struct Case {
        int width;
        int height;
        float size;
    };
    constexpr float kFit = CtrUI::kFitHalfWidth;
    const Case cases[] = {
        // The shape the HUD is laid out for comes first: the others are compared with it.
        {1080, 1920, 6.4f},
        // The table, where it fits.
        {1080, 2340, 7.8f},
        {1080, 2280, 7.6f},
        {1080, 2220, 7.4f},
        {1080, 2160, 7.2f},
        {1536, 2048, 6.4f},
        {444, 960, 7.8f},
        // Exactly on a threshold the table falls to 6.4, too narrow: the camera widens.
        {470, 1000, kFit / 0.47f},
        {480, 1000, kFit / 0.48f},
        {495, 1000, kFit / 0.495f},
        // Taller than the table's first row is meant for.
        {1080, 2640, kFit * 2640.0f / 1080.0f},
        {600, 1800, kFit * 3.0f},
    };
    const char* const hud[] = {"HudCanvas/BtnReturnBall", "HudCanvas/ButtonRocket", "HudCanvas/TopBar/BtnPause",
                               "HudCanvas/TopBar/Score"};
    // Where the HUD sits in the world on the screen it was laid out for.
    std::vector<Vector2> laidOut;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Harness::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        Harness run(options);
        run.LoadScene("3_Play");
        run.Frame();
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);

        // Both side walls with their glowing edges are on screen.
        const float edge = PlayLayout::kFieldHalfWidth + 0.06f;
        EXPECT_GE(camera->WorldToScreenPoint({-edge, 0.0f, 0.0f}).x, 0.0f);
        EXPECT_LE(camera->WorldToScreenPoint({edge, 0.0f, 0.0f}).x, static_cast<float>(c.width));

        std::vector<Vector2> placed;
        for (const char* path : hud) {
            const GameObject* element = run.Find(path);
            ASSERT_NE(element, nullptr) << path;
            const Vector2 screen = run.ScreenPointOf(element);
            EXPECT_GT(screen.x, 0.0f) << path;
            EXPECT_LT(screen.x, static_cast<float>(c.width)) << path;
            EXPECT_GT(screen.y, 0.0f) << path;
            EXPECT_LT(screen.y, static_cast<float>(c.height)) << path;
            placed.push_back(camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f}).xy());
        }
        if (laidOut.empty()) laidOut = placed;
        // A tall screen's spare height above and below the field's frame (world units): the HUD
        // may move out into it, away from the field, and no further.
        const float band = camera->orthographicSize - PlayView::kFrameHalfHeight + 0.02f;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(placed[i].x, laidOut[i].x, 0.02f) << hud[i];
            const float outward = (placed[i].y - laidOut[i].y) * (laidOut[i].y > PlayView::kCameraY ? 1.0f : -1.0f);
            EXPECT_GE(outward, -0.02f) << hud[i];
            EXPECT_LE(outward, band) << hud[i];
        }
    }
}

TEST_F(PlayHud, ReturnBallButtonRecallsOnceAndTheNextVolleyIsWhole) {
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 10;
    Transform* button = Ui()->btnReturnBall->transform();
    EXPECT_FLOAT_EQ(button->localScale().x, 0.0f);

    PlayDriver::Fire(h, 15.0f);
    h.Run(0.12f);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.0f);
    h.ClearSounds();
    ASSERT_TRUE(h.Tap("HudCanvas/BtnReturnBall"));
    const size_t fired = 10 - static_cast<size_t>(launcher->ballCount);
    EXPECT_TRUE(launcher->isReturnBall);
    EXPECT_FLOAT_EQ(button->localScale().x, 0.0f);
    // A second press in the same volley (the all-clear presses it too) does nothing more.
    Ui()->Click_ReturnBall();
    EXPECT_EQ(Count(h, "sound_play_common_sfx_ballcollect"), 1);

    h.Run(0.3f);
    EXPECT_TRUE(launcher->activeBall.empty());
    EXPECT_LT(fired, 10u) << "the recall came after the whole volley had left";
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_EQ(launcher->ballMaxCount, 10);
    EXPECT_EQ(launcher->ballCount, 10);
    EXPECT_EQ(Ui()->textBallCount->text(), "x10");
    EXPECT_EQ(Game()->turnCount, 2);
}

TEST_F(PlayHud, BallCountFollowsTheLauncherButNeverGoesUnderABottomButton) {
    const Camera* camera = Camera::main();
    TextRenderer* label = Ui()->textBallCount;
    Rect buttons[CtrUI::kMaxBottomButtons];
    const int count = Ui()->BottomButtonRects(buttons);
    ASSERT_EQ(count, 2);
    const float cases[] = {0.0f, -3.0f, PlayLayout::ColumnX(1), PlayLayout::ColumnX(5), PlayLayout::ColumnX(6), 3.1f};
    for (const float x : cases) {
        Launcher()->nextPosition.x = x;
        Launcher()->StartCoroutine(Launcher()->ReadyPlayerCo());
        h.Run(0.3f);
        const Vector3 p = label->transform()->position();
        const float half = label->size().x * 0.5f * camera->pixelsPerUnit();
        const float shown = camera->WorldToScreenPoint(p).x;
        const float under = camera->WorldToScreenPoint({x, p.y, 0.0f}).x;
        bool underIsClear = true;
        for (int i = 0; i < count; ++i) {
            const Rect& b = buttons[i];
            EXPECT_TRUE(shown + half <= b.x || shown - half >= b.x + b.width) << "launcher at " << x;
            underIsClear = underIsClear && (under + half < b.x - 40.0f || under - half > b.x + b.width + 40.0f);
        }
        if (underIsClear) {
            EXPECT_NEAR(p.x, x, 1e-4f) << "the count stays under a launcher clear of the buttons";
        }
    }
}

TEST_F(PlayHud, ScoreLabelCountsUpOverHalfASecond) {
    struct Case {
        int score;
        int added;
    };
    for (const Case c : {Case{1000, 750}, Case{1750, 0}}) {
        SCOPED_TRACE(c.added);
        Manager()->score = c.score;
        Ui()->textScore->text = Utility::ChangeThousandsSeparator(c.score);
        const float start = static_cast<float>(Time::time());
        Ui()->AddScore(c.added);
        EXPECT_EQ(Manager()->score, c.score + c.added);

        std::vector<int> shown;
        float end = -1.0f;
        for (float t = 0.0f; t < 1.0f && end < 0.0f; t += kStep) {
            h.Frame(kStep);
            shown.push_back(LabelValue(Ui()->textScore->text));
            if (!Ui()->isScoreAnim) end = static_cast<float>(Time::time());
        }
        ASSERT_GT(end, 0.0f);
        EXPECT_NEAR(end - start, 0.5f, 2.0f * kStep);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_GE(shown.front(), c.score);
        EXPECT_EQ(Ui()->textScore->text, Utility::ChangeThousandsSeparator(c.score + c.added));
        if (c.added > 0) {
            // Out-cubic: halfway through time the label is already seven eighths of the way.
            const int half = shown[shown.size() / 2];
            EXPECT_NEAR(half, c.score + c.added * 7 / 8, c.added / 20);
        }
    }
}

TEST_F(PlayHud, BackKeyOpensPauseAndResumesOnAndroidAndTheDesktop) {
    PopupPause* pause = Ui()->_PopupPause;
    ASSERT_NE(pause, nullptr);
    // The harness runs as the desktop: Escape is its back key without being switched on.
    h.PressBack();
    h.Run(0.5f);
    EXPECT_TRUE(pause->isOn) << "one press opens it once, however long the frames run";
    h.PressBack();
    h.Run(0.5f);
    EXPECT_FALSE(pause->isOn);

    for (const auto& [platform, pauses] :
         {std::pair{"Android", true}, std::pair{"Linux", true}, std::pair{"Windows", true}, std::pair{"macOS", true},
          std::pair{"iOS", false}})
        EXPECT_EQ(CtrUI::BackKeyPauses(platform), pauses) << platform;
}

TEST_F(PlayHud, AllClearsInARowGive100Then200Then200) {
    struct Turn {
        int bonus;
        const char* banner;
        const char* skin;
        const char* startSound;  // played when the field empties, before the banner
    };
    const Turn turns[] = {
        {100, "+100", "None", nullptr},
        {200, "+200", "x2", "sound_play_sfx_allclearbonus2"},
        {200, "+200", "x2", "sound_play_sfx_allclearbonus1"},
    };
    ComboEffectText* presenter = Ui()->_ComboEffectText;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.bonus);
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        const int before = Manager()->score;
        const int countBefore = Manager()->countAllClear;
        PlayDriver::Fire(h, 0.0f);
        h.ClearSounds();
        const int breaks = ClearField();
        EXPECT_EQ(presenter->animAllClear->currentSkin(), turn.skin);
        for (const char* start : {"sound_play_sfx_allclearbonus1", "sound_play_sfx_allclearbonus2"})
            EXPECT_EQ(Count(h, start), turn.startSound && std::string(turn.startSound) == start ? 1 : 0) << start;
        // Nothing is left to hit, so the flying ball is pulled home at once.
        EXPECT_TRUE(Launcher()->isReturnBall);
        h.Frame();
        EXPECT_EQ(Count(h, "sound_play_sfx_lucky"), 1);
        EXPECT_EQ(presenter->textAllClear->text, turn.banner);
        EXPECT_EQ(Manager()->countAllClear, countBefore + 1);

        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        EXPECT_EQ(Manager()->score - before, breaks + turn.bonus);
    }
    // A turn without an all clear ends the run.
    PlayDriver::Fire(h, 0.0f);
    Launcher()->isReturnBall = true;
    Launcher()->ReturnBall();
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_FALSE(Game()->isAllClear);
    EXPECT_EQ(presenter->allClearCount, 0);
}

// The volley that breaks its tenth block and empties the field earns both bonuses in its own
// turn; the all-clear banner and sound follow the lucky banner, with the all clear's own picture.
TEST_F(PlayHud, LuckyAndAllClearInOneVolleyBothCountForThatTurn) {
    for (int advance = 0; advance < 7 && PlayDriver::OnField<Block>().size() < 10; ++advance) {
        CtrBlock::instance()->NextTurn(0.2f);
        h.Run(0.5f);
    }
    ASSERT_GE(PlayDriver::OnField<Block>().size(), 10u);
    ASSERT_TRUE(PlayDriver::AimOpen());
    ComboEffectText* presenter = Ui()->_ComboEffectText;
    const int before = Manager()->score;
    const int luckyBefore = Manager()->countLuckyBonus;
    PlayDriver::Fire(h, 0.0f);
    h.ClearSounds();
    const int breaks = ClearField();
    EXPECT_EQ(Manager()->countLuckyBonus, luckyBefore + 1);
    EXPECT_EQ(presenter->animAllClear->currentSkin(), "None");

    // The banner waits while the lucky presentation runs; the turn ends meanwhile.
    float luckyEnd = -1.0f, allClearShown = -1.0f;
    for (float t = 0.0f; t < 3.0f && allClearShown < 0.0f; t += kStep) {
        h.Frame(kStep);
        if (luckyEnd < 0.0f && !presenter->isLucky) luckyEnd = static_cast<float>(Time::time());
        if (Count(h, "sound_play_sfx_lucky") > 0) allClearShown = static_cast<float>(Time::time());
    }
    ASSERT_GT(luckyEnd, 0.0f);
    ASSERT_GT(allClearShown, 0.0f);
    EXPECT_GE(allClearShown, luckyEnd);
    EXPECT_TRUE(PlayDriver::AimOpen()) << "the next turn opened before the banner";
    EXPECT_EQ(presenter->textAllClear->text, "+100");
    EXPECT_EQ(presenter->animAllClear->currentSkin(), "None");
    EXPECT_EQ(Manager()->score - before, breaks + ComboEffectText::kLuckyBonus + ComboEffectText::kAllClearBonus);
    EXPECT_EQ(Game()->turnScore, 0) << "nothing spills into the next turn";
    // The all clear still starts a run: the next one is worth 200.
    EXPECT_TRUE(Game()->isAllClear);
}

}  // namespace
