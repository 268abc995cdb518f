#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "field/Ball.h"
#include "field/Block.h"
#include "field/BlockBall.h"
#include "field/BlockGroup.h"
#include "field/CtrBlock.h"
#include "field/CtrGame.h"
#include "field/CtrUI.h"
#include "field/GuideLine.h"
#include "field/PlayDriver.h"
#include "field/PlayLayout.h"
#include "field/Player.h"
#include "field/TiltCamera.h"
#include "harness/Harness.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"

namespace {

constexpr float kStep = 0.004f;  // short frames make every wait measurable to a few milliseconds

float Now() { return static_cast<float>(Time::time()); }

// Runs short frames until the predicate holds; returns the game time of that frame (or -1).
float TimeWhen(Harness& h, const std::function<bool()>& predicate, float maxSeconds = 10.0f) {
    for (float t = 0.0f; t < maxSeconds; t += kStep) {
        h.Frame(kStep);
        if (predicate()) return Now();
    }
    return -1.0f;
}

float AngleBetween(Vector2 a, Vector2 b) {
    return std::acos(Mathf::Clamp(Vector2::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

class PlayScene : public ::testing::Test {
protected:
    Harness h;

    void Load() { h.LoadScene("3_Play"); }
    void LoadAndWait() {
        Load();
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
    static CtrGame* Game() { return CtrGame::instance(); }
    static Player* Launcher() { return Player::instance(); }
    static Vector2 AimDirection() { return PlayDriver::Pivot()->up(); }

    // Numbered blocks still standing, oldest row first.
    static std::vector<Block*> Blocks() { return PlayDriver::OnField<Block>(); }
    static std::vector<BlockBall*> Pickups() { return PlayDriver::OnField<BlockBall>(); }
    // Fires a volley and recalls it at once, so nothing the balls touch changes the turn.
    void FireAndRecall() {
        PlayDriver::Fire(h, 0.0f);
        Launcher()->isReturnBall = true;
        Launcher()->ReturnBall();
    }
};

TEST_F(PlayScene, StartPlacesTheFirstRowThenOpensAiming) {
    Load();
    const float first = TimeWhen(h, [] { return Player::instance()->selectBall != nullptr; });
    ASSERT_GE(first, 0.0f);
    EXPECT_TRUE(Game()->IsLock());
    EXPECT_TRUE(CtrBlock::instance()->blockGroups.empty());

    const float row = TimeWhen(h, [] { return !CtrBlock::instance()->blockGroups.empty(); });
    EXPECT_GE(row - first, 0.01f - 1e-4f);
    EXPECT_LT(row - first, 0.01f + kStep + 1e-4f);
    EXPECT_TRUE(Game()->IsLock());

    const float open = TimeWhen(h, PlayDriver::AimOpen);
    EXPECT_GE(open - row, 0.5f - 1e-4f);
    EXPECT_LT(open - row, 0.5f + kStep + 1e-4f);

    EXPECT_EQ(Game()->turnCount, 1);
    EXPECT_EQ(Launcher()->ballMaxCount, 1);
    EXPECT_EQ(PlayManager::Instance()->score, 0);
    for (const Block* block : Blocks()) EXPECT_EQ(block->blockHealth, 1);
}

TEST_F(PlayScene, VolleyLeavesOneBallEvery35MillisecondsAlongOneLine) {
    LoadAndWait();
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 6;
    const float angle = 25.0f;
    PlayDriver::Aim(h, angle);
    const Vector3 launch = PlayDriver::Pivot()->position();
    // The release is handled before the next frame's clock moves on, so the game sees it at this
    // frame's time; ball k leaves in the first fixed step at which 0.035 k s of physics time have
    // passed since then, so it shows on a frame up to two steps (and one frame) later.
    const float release = Now();
    h.PointerUp(PlayDriver::ScreenPointAt(angle));

    std::vector<float> leaves;
    std::vector<int> countsShown;
    std::vector<Ball*> seen;
    for (float t = 0.0f; t < 0.5f && seen.size() < 6; t += kStep) {
        h.Frame(kStep);
        for (Ball* ball : launcher->activeBall) {
            if (std::find(seen.begin(), seen.end(), ball) != seen.end()) continue;
            seen.push_back(ball);
            leaves.push_back(Now());
            countsShown.push_back(launcher->ballCount);
            // Each ball leaves from the launch point with the aim's direction and the launch speed.
            const Vector2 velocity = ball->rb->velocity();
            EXPECT_NEAR(velocity.magnitude(), PlayLayout::kBallSpeed, 0.05f);
            EXPECT_LT(AngleBetween(velocity, Mathf::UpRotated(angle)), 0.2f);
            const Vector2 offset = ball->transform()->position().xy() - launch.xy();
            if (offset.magnitude() > 1e-3f) {
                EXPECT_LT(AngleBetween(offset, Mathf::UpRotated(angle)), 0.5f);
            }
        }
    }
    ASSERT_EQ(seen.size(), 6u);
    leaves.front() = release;
    for (size_t i = 1; i < leaves.size(); ++i) {
        const float due = 0.035f * static_cast<float>(i);
        EXPECT_GE(leaves[i] - release, due - 1e-4f) << "ball " << i;
        EXPECT_LT(leaves[i] - release, due + 2.0f * Time::fixedDeltaTime() + kStep + 1e-4f) << "ball " << i;
    }
    EXPECT_EQ(countsShown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(seen.front()->isFirst || seen.front()->isReset);
    EXPECT_TRUE(Game()->IsLock());
}

TEST_F(PlayScene, VolleyKeepsItsPaceAtSixtyFramesASecond) {
    LoadAndWait();
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 10;
    PlayDriver::Aim(h, 10.0f);
    const float release = Now();
    h.PointerUp(PlayDriver::ScreenPointAt(10.0f));
    constexpr float kFrame = 1.0f / 60.0f;
    float lastLeft = -1.0f;
    for (int frame = 0; frame < 60 && lastLeft < 0.0f; ++frame) {
        h.Frame(kFrame);
        if (launcher->activeBall.size() == 10u) lastLeft = Now();
    }
    // Waits that each restarted on a frame would stretch the stream to 0.05 s a ball.
    ASSERT_GE(lastLeft, 0.0f);
    EXPECT_GE(lastLeft - release, 9 * 0.035f - 1e-4f);
    EXPECT_LT(lastLeft - release, 9 * 0.035f + Time::fixedDeltaTime() + kFrame + 1e-4f);
}

// The balls leave on the physics clock, so the stream is evenly spaced along the line at any
// frame rate, also at 10 frames a second where the per-frame step cap slows the game down.
TEST_F(PlayScene, VolleyIsEvenlySpacedAlongTheLineAtAnyFrameRate) {
    for (const float fps : {10.0f, 20.0f, 60.0f, 250.0f}) {
        SCOPED_TRACE(fps);
        LoadAndWait();
        Player* launcher = Launcher();
        launcher->ballMaxCount = launcher->ballCount = 8;
        const float angle = 20.0f;
        PlayDriver::Aim(h, angle);
        const Vector2 launch = PlayDriver::Pivot()->position().xy();
        const Vector2 along = Mathf::UpRotated(angle);
        h.PointerUp(PlayDriver::ScreenPointAt(angle));
        for (int frame = 0; frame < 200 && launcher->activeBall.size() < 8u; ++frame) h.Frame(1.0f / fps);
        ASSERT_EQ(launcher->activeBall.size(), 8u);
        std::vector<float> reach;
        for (const Ball* ball : launcher->activeBall) {
            const Vector2 offset = ball->transform()->position().xy() - launch;
            EXPECT_LT(std::abs(offset.x * along.y - offset.y * along.x), 1e-3f) << "off the line";
            reach.push_back(Vector2::Dot(offset, along));
        }
        for (size_t i = 1; i < reach.size(); ++i)
            EXPECT_NEAR(reach[i - 1] - reach[i], 0.035f * PlayLayout::kBallSpeed, 0.01f)
                << "balls " << i - 1 << ", " << i;
    }
}

// The ball count starts to fade on the first frame at which 0.07 s of physics time (the release
// gap and another 0.035 s) have passed since the last ball's release time on that same clock,
// whatever the frame rate and the volley speed.
TEST(PlayBallCount, FadesSeventyMillisecondsAfterTheLastBallLeaves) {
    struct Case {
        float fps;
        int speed;
        int balls;
    };
    const Case cases[] = {{60.0f, 1, 1}, {60.0f, 1, 10}, {60.0f, 2, 12}, {60.0f, 4, 41}, {90.0f, 2, 12}, {45.0f, 4, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balls) + " balls at x" + std::to_string(c.speed) + ", " +
                     std::to_string(static_cast<int>(c.fps)) + " fps");
        Harness h;
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        Player* launcher = Player::instance();
        launcher->ballMaxCount = launcher->ballCount = c.balls;
        const TextRenderer* label = CtrUI::instance()->textBallCount;
        ASSERT_FLOAT_EQ(label->color.a, 1.0f);
        PlayDriver::Fire(h, 20.0f);
        // What the speed button does, right after the release.
        launcher->SetVolleySpeed(c.speed);
        const double fadeAt = 0.035 * static_cast<double>(c.balls - 1) + 0.07;
        double shownUntil = launcher->VolleySeconds();
        double fadedAt = -1.0;
        for (int frame = 0; frame < 400 && fadedAt < 0.0; ++frame) {
            h.Frame(1.0f / c.fps);
            if (IsTweening(label))
                fadedAt = launcher->VolleySeconds();
            else
                shownUntil = launcher->VolleySeconds();
        }
        ASSERT_GE(fadedAt, 0.0) << "the count never faded";
        EXPECT_EQ(launcher->ballCount, 0);
        EXPECT_GE(fadedAt, fadeAt - 1e-6) << "faded early";
        EXPECT_LT(shownUntil, fadeAt) << "still shown on a frame past the wait";
        h.Frame(1.0f / c.fps);
        EXPECT_LT(label->color.a, 1.0f);
    }
}

TEST_F(PlayScene, FiftyBallVolleyFliesOnThePreparedBalls) {
    LoadAndWait();
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 50;
    const Pool* pool = PoolManager::FindPool(launcher->selectBall);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->totalCount(), 50);
    const float release = Now();
    PlayDriver::Fire(h, 30.0f);
    const float last = TimeWhen(
        h, [] { return Player::instance()->ballCount == 0; }, 5.0f);
    ASSERT_GE(last, 0.0f);
    EXPECT_GE(last - release, 49 * 0.035f - 1e-4f);
    EXPECT_EQ(pool->totalCount(), 50) << "a volley of 50 made new balls";
}

TEST_F(PlayScene, FirstLandingMovesTheLauncherAndTheOnlyBallVanishesThere) {
    LoadAndWait();
    Player* launcher = Launcher();
    PlayDriver::Fire(h, -35.0f);
    ASSERT_EQ(launcher->activeBall.size(), 1u);
    Ball* ball = launcher->activeBall.front();
    EXPECT_FALSE(launcher->center->activeSelf());

    float landedX = 0.0f;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (!ball->isReset) landedX = ball->transform()->position().x;
            return launcher->isFirst;
        },
        10.0f));
    EXPECT_TRUE(ball->isReset);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_TRUE(launcher->activeBall.empty());
    EXPECT_NEAR(launcher->nextPosition.x, landedX, 0.3f);
    EXPECT_GT(std::abs(launcher->nextPosition.x), 0.1f);
    EXPECT_FLOAT_EQ(PlayDriver::Pivot()->position().x, launcher->nextPosition.x);
    EXPECT_FLOAT_EQ(PlayDriver::Pivot()->position().y, PlayLayout::kLauncherY);
    EXPECT_NEAR(AimDirection().y, 1.0f, 1e-5f);
    EXPECT_TRUE(launcher->center->activeSelf());

    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_EQ(Game()->turnCount, 2);
    EXPECT_FLOAT_EQ(CtrUI::instance()->textBallCount->transform()->position().x, launcher->nextPosition.x);
}

TEST_F(PlayScene, StraightUpBallComesBackDownItsOwnLine) {
    LoadAndWait();
    // Clear the column above the launcher so the ball meets only the top wall.
    for (Block* block : Blocks()) block->gameObject()->SetActive(false);
    PlayDriver::Fire(h, 0.0f);
    ASSERT_TRUE(h.RunUntil([] { return Player::instance()->isFirst; }, 5.0f));
    EXPECT_NEAR(Launcher()->nextPosition.x, 0.0f, 1e-3f);
}

TEST_F(PlayScene, BallGrazingTheFloorIsNotCaughtBeforeItTouchesSomething) {
    LoadAndWait();
    PlayDriver::Fire(h, -83.0f);
    ASSERT_EQ(Launcher()->activeBall.size(), 1u);
    Ball* ball = Launcher()->activeBall.front();
    EXPECT_FALSE(ball->_isDestoryOn);
    ASSERT_TRUE(h.RunUntil([&] { return ball->_isDestoryOn || ball->isReset; }, 3.0f));
    EXPECT_TRUE(ball->_isDestoryOn) << "the ball landed before its first contact";
}

TEST_F(PlayScene, InputReopens550MillisecondsAfterTheLastBallIsBack) {
    LoadAndWait();
    PlayDriver::Fire(h, 20.0f);
    const float back = TimeWhen(h, [] { return Player::instance()->activeBall.empty(); });
    ASSERT_GE(back, 0.0f);
    EXPECT_TRUE(Game()->IsLock());

    // A press and release during the turn change fires nothing, even when the lift comes after it.
    h.PointerDown(PlayDriver::ScreenPointAt(0.0f));
    h.Frame(kStep);
    h.PointerUp(PlayDriver::ScreenPointAt(0.0f));
    h.Frame(kStep);
    EXPECT_TRUE(Launcher()->activeBall.empty());
    h.PointerDown(PlayDriver::ScreenPointAt(0.0f));

    const float open = TimeWhen(h, PlayDriver::AimOpen);
    // One frame to notice, then three waits that each end on the first frame past their time.
    EXPECT_GE(open - back, 0.55f - 1e-4f);
    EXPECT_LE(open - back, 0.55f + 4.0f * kStep + 1e-4f);
    EXPECT_EQ(Game()->turnCount, 2);
    EXPECT_EQ(CtrBlock::instance()->blockGroups.size(), 2u);

    h.PointerUp(PlayDriver::ScreenPointAt(0.0f));
    h.Frame(kStep);
    EXPECT_TRUE(Launcher()->activeBall.empty()) << "a press begun while locked must not fire";
}

TEST_F(PlayScene, AimFollowsTheFingerWithinEightyThreeDegrees) {
    LoadAndWait();
    const Vector2 pivot = PlayDriver::Pivot()->position().xy();
    const Camera* camera = Camera::main();
    struct Case {
        const char* what;
        Vector2 offset;  // finger, world units from the pivot
        float angle;     // expected aim
    };
    // A press below the launcher is no aim: the one before it (level on the left) holds.
    const Case cases[] = {
        {"straight up", {0.0f, 4.0f}, 0.0f},
        {"up and left", {-3.0f, 3.0f}, 45.0f},
        {"up and right", {2.0f, 2.0f * std::sqrt(3.0f)}, -30.0f},
        {"far right, level", {3.0f, 0.0f}, -83.0f},
        {"level on the left", {-3.0f, 0.0f}, 83.0f},
        {"below on the left", {-2.0f, -1.0f}, 83.0f},
        {"below on the right", {2.0f, -1.0f}, 83.0f},
        {"just under the left clamp", {-3.0f, 0.5f}, 80.5377f},
    };
    for (const Case& c : cases) {
        const Vector2 world = pivot + c.offset;
        const Vector2 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
        h.PointerDown(screen);
        h.Frame();
        EXPECT_LT(AngleBetween(AimDirection(), Mathf::UpRotated(c.angle)), 0.05f) << c.what;
        // Lifting elsewhere keeps the last aim, so park the finger back on the same point.
        Game()->isLock = true;
        h.PointerUp(screen);
        h.Frame();
        Game()->isLock = false;
    }
    EXPECT_TRUE(Launcher()->activeBall.empty());
}

// A play scene in a 540 x 960 window, where the launcher stands 138 pixels above the bottom edge
// and the bottom buttons (return-ball, speed, rocket) sit under it.
struct SmallWindowPlay {
    Harness h{Harness::Options{1, {}, 540, 960}};

    SmallWindowPlay() {
        h.LoadScene("3_Play");
        opened = PlayDriver::WaitForAim(h);
    }
    bool opened = false;

    static Player* Launcher() { return Player::instance(); }
    static bool LineShown() { return Launcher()->guideLine->transform()->GetChild(0)->gameObject()->activeSelf(); }
    // Screen point of a world offset from the pivot.
    static Vector2 FromPivot(Vector2 offset) {
        const Vector2 world = PlayDriver::Pivot()->position().xy() + offset;
        return Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
    }
    void Tap(Vector2 point) {
        h.PointerDown(point);
        h.Frame();
        h.PointerUp(point);
        h.Frame();
    }
    // Presses on the field straight above the launcher and drags through the points; stays pressed.
    void DragThrough(std::initializer_list<Vector2> points) {
        h.PointerDown(PlayDriver::ScreenPointAt(0.0f));
        h.Frame();
        for (const Vector2 point : points) {
            h.PointerDrag(point);
            h.Frame();
        }
    }
    void Release(Vector2 point) {
        h.PointerUp(point);
        h.Frame();
    }
    // A volley long enough for the speed button to show, sped up with it; returns once the last
    // ball has landed.
    void FlyUntilTheLastBallLands() {
        for (Block* block : PlayDriver::OnField<Block>()) block->SetData(100000);
        Launcher()->ballMaxCount = Launcher()->ballCount = 100;
        PlayDriver::Fire(h, 20.0f);
        ASSERT_TRUE(h.RunUntil([] { return CtrUI::instance()->btnSpeed->transform()->localScale().x > 0.99f; }, 10.0f));
        ASSERT_TRUE(h.Tap("HudCanvas/BtnSpeed"));
        ASSERT_EQ(Launcher()->volleySpeed, 2);
        ASSERT_TRUE(h.RunUntil([] { return Launcher()->activeBall.empty(); }, 60.0f));
    }
};

// Only a press above the launcher aims; a drag that ends below it calls the shot off and leaves
// the guide line hidden until the next aim.
TEST(PlayAimInput, OnlyAPressAboveTheLauncherAimsAndADragEndingBelowItFiresNothing) {
    using Play = SmallWindowPlay;
    struct Case {
        const char* what;
        std::function<void(Play&)> act;
        bool fires;      // a volley leaves
        bool lineShown;  // the guide line afterwards
        float aim;       // the aim afterwards, degrees
    };
    const Case cases[] = {
        {"a tap below the launcher line, at (150, 885) in window pixels",
         [](Play& p) {
             p.Tap({150.0f, 960.0f - 885.0f});
         },
         false, true, 0.0f},
        {"presses on the speed button as the last ball lands, on until after input reopens",
         [](Play& p) {
             p.FlyUntilTheLastBallLands();
             const Vector2 speed = p.h.ScreenPointOf(CtrUI::instance()->btnSpeed);
             for (int i = 0; i < 12; ++i) {
                 p.Tap(speed);
                 p.h.Run(0.1f);
             }
             EXPECT_EQ(CtrGame::instance()->turnCount, 2);
         },
         false, true, 0.0f},
        {"a tap on the charging rocket button", [](Play& p) { ASSERT_TRUE(p.h.Tap("HudCanvas/ButtonRocket")); }, false,
         true, 0.0f},
        {"a drag from the field that ends below the launcher line",
         [](Play& p) {
             p.DragThrough({PlayDriver::ScreenPointAt(30.0f), Play::FromPivot({-1.5f, -0.6f})});
             EXPECT_FALSE(Play::LineShown()) << "the line stays up while the finger is below the launcher";
             p.Release(Play::FromPivot({-1.5f, -0.6f}));
         },
         false, false, 30.0f},
        {"a drag below the launcher line and back into the field, released there",
         [](Play& p) {
             p.DragThrough(
                 {PlayDriver::ScreenPointAt(30.0f), Play::FromPivot({1.0f, -0.5f}), PlayDriver::ScreenPointAt(-40.0f)});
             EXPECT_TRUE(Play::LineShown());
             p.Release(PlayDriver::ScreenPointAt(-40.0f));
         },
         true, false, -40.0f},
        {"a called-off drag, then a press in the field that aims and fires",
         [](Play& p) {
             p.DragThrough({Play::FromPivot({0.5f, -0.5f})});
             p.Release(Play::FromPivot({0.5f, -0.5f}));
             PlayDriver::Aim(p.h, 25.0f);
             EXPECT_TRUE(Play::LineShown()) << "the next aim shows the line again";
             p.Release(PlayDriver::ScreenPointAt(25.0f));
         },
         true, false, 25.0f},
        {"an aim and a release in the field", [](Play& p) { PlayDriver::Fire(p.h, -35.0f); }, true, false, -35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play;
        ASSERT_TRUE(play.opened);
        c.act(play);
        EXPECT_EQ(Play::Launcher()->IsVolleyFlying(), c.fires);
        EXPECT_EQ(CtrGame::instance()->IsLock(), c.fires);
        EXPECT_EQ(Play::LineShown(), c.lineShown);
        // A volley's balls leave along the aim; a refused press leaves the aim as it was.
        const Transform* aimed = c.fires ? Play::Launcher()->shotRot->transform() : PlayDriver::Pivot();
        EXPECT_NEAR(aimed->angle(), c.aim, 0.05f);
    }
}

// On every screen shape each bottom button's place lies under the launcher line, so a press on
// one never aims, whether the button shows or not (return-ball and speed hide between volleys).
TEST(PlayAimBottomButtons, APressOnAnyBottomButtonNeverAimsOnAnyScreenShape) {
    struct Shape {
        int width, height;
    };
    for (const Shape s : {Shape{540, 960}, Shape{1080, 2400}, Shape{1440, 3200}, Shape{1536, 2048}, Shape{470, 1000}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Harness h(Harness::Options{1, {}, s.width, s.height});
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        Rect slots[CtrUI::kMaxBottomButtons];
        const int count = CtrUI::instance()->BottomButtonRects(slots);
        ASSERT_EQ(count, 2);
        for (int i = 0; i < count; ++i) {
            // The return-ball slot's two halves (return-ball, speed) and the rocket button.
            const Rect& r = slots[i];
            const float halves = i == 0 ? 2.0f : 1.0f;
            for (float k = 0.5f; k < halves; k += 1.0f) {
                const Vector2 point{r.x + r.width * k / halves, r.y + r.height * 0.5f};
                h.PointerDown(point);
                h.Frame();
                EXPECT_FLOAT_EQ(PlayDriver::Pivot()->angle(), 0.0f) << "button " << i << " at " << point.x;
                h.PointerUp(point);
                h.Frame();
                EXPECT_FALSE(Player::instance()->IsVolleyFlying()) << "button " << i << " at " << point.x;
            }
        }
    }
}

TEST_F(PlayScene, GuideLinePredictsTwoLegsAgainstTheBoundaryTargets) {
    LoadAndWait();
    GuideLine* guide = Launcher()->guideLine;
    struct Case {
        const char* what;
        float angle;
        int mask;       // expected second-ray mask
        float bounceX;  // expected x of the dot, NAN when not checked
        float bounceY;
    };
    const float inner = PlayLayout::kFieldHalfWidth - PlayLayout::kBallRadius;
    const float top = PlayLayout::kTopY - PlayLayout::kBallRadius;
    const Case cases[] = {
        {"top target: the sides only", 0.0f, guide->_mask3, 0.0f, top},
        {"right side: top and left", -60.0f, guide->_mask1, inner, NAN},
        {"left side: top and right", 60.0f, guide->_mask2, -inner, NAN},
    };
    for (const Case& c : cases) {
        PlayDriver::Aim(h, c.angle);
        h.Frame();
        EXPECT_EQ(guide->_modecount, 1) << c.what;
        EXPECT_EQ(guide->_hit2Mask, c.mask) << c.what;
        ASSERT_TRUE(guide->dots[0]->gameObject()->activeSelf()) << c.what;
        EXPECT_FALSE(guide->dots[1]->gameObject()->activeSelf()) << c.what;
        const Vector3 dot = guide->dots[0]->position();
        EXPECT_NEAR(dot.x, c.bounceX, 1e-3f) << c.what;
        if (!std::isnan(c.bounceY)) {
            EXPECT_NEAR(dot.y, c.bounceY, 1e-3f) << c.what;
        }

        const LineRenderer* path = guide->lr0;
        ASSERT_EQ(path->positionCount(), 3) << c.what;
        EXPECT_LT(Vector3::Distance(path->GetPosition(1), dot), 1e-4f) << c.what;
        const float length = Vector3::Distance(path->GetPosition(0), path->GetPosition(1)) +
                             Vector3::Distance(path->GetPosition(1), path->GetPosition(2));
        EXPECT_LE(length, guide->distance + 1e-3f) << c.what;
        // The second leg is the mirror image of the first about the surface it met.
        const Vector2 in = (path->GetPosition(1) - path->GetPosition(0)).xy();
        const Vector2 out = (path->GetPosition(2) - path->GetPosition(1)).xy();
        const Vector2 normal = c.angle == 0.0f ? Vector2{0.0f, -1.0f} : Vector2{c.angle < 0 ? -1.0f : 1.0f, 0.0f};
        EXPECT_LT(AngleBetween(out, Vector2::Reflect(in, normal)), 0.05f) << c.what;
        Game()->isLock = true;
        h.PointerUp(PlayDriver::ScreenPointAt(c.angle));
        h.Frame();
        Game()->isLock = false;
    }

    // Within a short reach nothing is met: a straight line and no dot.
    guide->distance = 3.0f;
    h.Frame();
    EXPECT_EQ(guide->_modecount, 0);
    EXPECT_EQ(guide->lr0->positionCount(), 4);
    EXPECT_FALSE(guide->dots[0]->gameObject()->activeSelf());
    EXPECT_NEAR(Vector3::Distance(guide->lr0->GetPosition(0), guide->lr0->GetPosition(3)), 3.0f, 1e-3f);
    // Straight: lr1 fades out completely; bounced: to 0.8 and lr2 takes over from 0.8.
    EXPECT_FLOAT_EQ(guide->lr1->colorGradient().alphaKeys()[1].alpha, 0.0f);
}

TEST_F(PlayScene, RealBallBouncesWhereTheGuideDotSits) {
    LoadAndWait();
    for (Block* block : Blocks()) block->gameObject()->SetActive(false);
    for (BlockBall* pickup : Pickups()) pickup->gameObject()->SetActive(false);
    const float angle = -50.0f;
    PlayDriver::Aim(h, angle);
    h.Frame();
    const Vector3 dot = Launcher()->guideLine->dots[0]->position();
    h.PointerUp(PlayDriver::ScreenPointAt(angle));
    h.Frame(kStep);
    ASSERT_EQ(Launcher()->activeBall.size(), 1u);
    Ball* ball = Launcher()->activeBall.front();
    Vector2 before = ball->transform()->position().xy();
    for (float t = 0.0f; t < 2.0f; t += kStep) {
        h.Frame(kStep);
        if (ball->rb->velocity().x < 0.0f) break;  // turned at the right wall
        before = ball->transform()->position().xy();
    }
    // The ball turns within one frame's travel of the predicted bounce.
    EXPECT_NEAR(before.x, dot.x, PlayLayout::kBallSpeed * kStep + 0.01f);
    EXPECT_NEAR(before.y, dot.y, PlayLayout::kBallSpeed * kStep + 0.02f);
    EXPECT_NEAR(ball->rb->velocity().magnitude(), PlayLayout::kBallSpeed, 0.05f);
}

TEST_F(PlayScene, BallsFlyStraightAtASteadyPaceAndPassThroughEachOther) {
    LoadAndWait();
    for (Block* block : Blocks()) block->gameObject()->SetActive(false);
    for (BlockBall* pickup : Pickups()) pickup->gameObject()->SetActive(false);
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 20;
    // Steep enough that the first balls come back down through the ones still climbing.
    PlayDriver::Fire(h, -20.0f);

    // Walls are axis-aligned, so a ball that loses nothing to gravity, drag, friction or a
    // restitution below 1, and never meets another ball, keeps |vx| and |vy| all the way.
    const Vector2 aim = Mathf::UpRotated(-20.0f) * PlayLayout::kBallSpeed;
    const float half = PlayLayout::kFieldHalfWidth;
    int samples = 0;
    for (float t = 0.0f; t < 1.6f; t += kStep) {
        h.Frame(kStep);
        for (const Ball* ball : launcher->activeBall) {
            if (ball->isReset || !ball->circleCollider->enabled()) continue;
            const Vector2 v = ball->rb->velocity();
            const Vector2 p = ball->transform()->position().xy();
            if (v.magnitude() < 1e-3f) continue;  // spawned this frame, impulse not stepped yet
            ++samples;
            ASSERT_NEAR(std::abs(v.x), std::abs(aim.x), 0.02f) << "t " << t;
            ASSERT_NEAR(std::abs(v.y), std::abs(aim.y), 0.02f) << "t " << t;
            ASSERT_LE(std::abs(p.x), half - PlayLayout::kBallRadius + 0.01f) << "t " << t;
            ASSERT_LE(p.y, PlayLayout::kTopY - PlayLayout::kBallRadius + 0.01f) << "t " << t;
        }
    }
    EXPECT_GT(samples, 1000);
}

TEST_F(PlayScene, TwelveBreaksInOneTurnScore950WithOneLuckyBonusAndTheSoundLadder) {
    LoadAndWait();
    // Stack extra rows on the second line until there are more numbered blocks than breaks,
    // so the field never empties and no all-clear bonus joins in.
    CtrBlock* field = CtrBlock::instance();
    while (Blocks().size() < 13) field->SpwanBlock(1, 1);

    FireAndRecall();
    h.ClearSounds();
    std::vector<Block*> blocks = Blocks();
    for (int i = 0; i < 12; ++i) {
        blocks[static_cast<size_t>(i)]->TakeDamage(1);
        const int k = std::min(i + 1, 10);
        EXPECT_FLOAT_EQ(Game()->tiltCamera->shakePower, 0.02f * static_cast<float>(k)) << "break " << i + 1;
        h.Frame(kStep);
    }
    EXPECT_EQ(Game()->comboCount, 10);
    // Tier of each break sound ("sound_play_sfx_block<tier>_destory<variant>"); the top tier
    // plays the fifth tier's clips.
    const std::string prefix = "sound_play_sfx_block";
    std::vector<int> ladder;
    int luckySounds = 0;
    for (const SoundPlayed& s : h.SoundsPlayed()) {
        if (s.clip.rfind(prefix, 0) == 0 && s.clip.find("_destory") != std::string::npos)
            ladder.push_back(s.clip[prefix.size()] - '0');
        luckySounds += s.clip == "sound_play_sfx_allclearbonus0";
    }
    EXPECT_EQ(ladder, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5}));
    EXPECT_EQ(luckySounds, 1);
    EXPECT_EQ(PlayManager::Instance()->countLuckyBonus, 1);
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_EQ(PlayManager::Instance()->score, 950);
    h.Run(0.6f);
    EXPECT_EQ(CtrUI::instance()->textScore->text, "950");
    EXPECT_EQ(Game()->turnScore, 0);
    EXPECT_EQ(Game()->comboCount, 0);
}

TEST_F(PlayScene, CollectedPickupsAddBallsToTheNextVolley) {
    LoadAndWait();
    CtrBlock* field = CtrBlock::instance();
    while (Pickups().size() < 3) field->SpwanBlock(1, 1);
    FireAndRecall();
    std::vector<BlockBall*> pickups = Pickups();
    for (int i = 0; i < 3; ++i) pickups[static_cast<size_t>(i)]->Collect();
    EXPECT_EQ(Launcher()->addBallBlock.size(), 3u);

    ASSERT_TRUE(h.RunUntil([] { return Player::instance()->addBallBlock.empty(); }, 3.0f));
    EXPECT_EQ(Launcher()->textGetBallCount->text(), "+3");
    EXPECT_FLOAT_EQ(Launcher()->textGetBallCount->color.a, 1.0f);
    for (BlockBall* pickup : pickups) EXPECT_FALSE(pickup->gameObject()->activeSelf());
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_EQ(Launcher()->ballMaxCount, 4);
    EXPECT_EQ(Launcher()->ballCount, 4);
    EXPECT_EQ(CtrUI::instance()->textBallCount->text(), "x4");
    h.Run(1.5f);
    EXPECT_FLOAT_EQ(Launcher()->textGetBallCount->color.a, 0.0f);
}

TEST_F(PlayScene, EarlyReturnLeavesUnfiredBallsAndKeepsTheLauncherWhenNoneLanded) {
    LoadAndWait();
    Player* launcher = Launcher();
    launcher->ballMaxCount = launcher->ballCount = 10;
    const float startX = PlayDriver::Pivot()->position().x;
    PlayDriver::Fire(h, 10.0f);
    h.Run(0.05f);
    const size_t flying = launcher->activeBall.size();
    ASSERT_GT(flying, 0u);
    ASSERT_LT(flying, 10u);
    std::vector<Ball*> balls = launcher->activeBall;

    launcher->isReturnBall = true;
    launcher->ReturnBall();
    h.Run(0.27f);
    EXPECT_TRUE(launcher->activeBall.empty());
    for (Ball* ball : balls) EXPECT_TRUE(ball->isReset);
    EXPECT_FLOAT_EQ(PlayDriver::Pivot()->position().x, startX);
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_EQ(launcher->ballMaxCount, 10);
    EXPECT_EQ(launcher->ballCount, 10);
    EXPECT_EQ(Game()->turnCount, 2);
}

TEST_F(PlayScene, BallSoundsOverlapAtMostThree) {
    LoadAndWait();
    h.ClearSounds();
    for (int i = 0; i < 5; ++i) Game()->ShotSound();
    h.Frame();
    auto hits = [&] { return h.PlayCount("ball_hit"); };
    EXPECT_EQ(hits(), 3);
    ASSERT_NE(Game()->clip, nullptr);
    h.Run(Game()->clip->length() + 0.05f);
    Game()->ShotSound();
    h.Frame();
    EXPECT_EQ(hits(), 4);
}

TEST_F(PlayScene, BallSoundFollowsTheEffectVolumeSetDuringPlay) {
    LoadAndWait();
    // What the settings slider does: store the volume, then hand it to the sound manager.
    for (const float volume : {0.25f, 0.0f, 1.0f}) {
        SCOPED_TRACE(volume);
        Data::VolumeEffect(volume);
        SoundManager::Instance()->SetEffectVolume();
        h.ClearSounds();
        Game()->ShotSound();
        h.Frame();
        int hits = 0;
        for (const SoundPlayed& s : h.SoundsPlayed()) {
            if (s.clip != "ball_hit") continue;
            ++hits;
            EXPECT_FLOAT_EQ(s.volume, volume);
        }
        EXPECT_EQ(hits, 1);
        h.Run(Game()->clip->length() + 0.05f);
    }
}

TEST_F(PlayScene, GameOverOffersOneContinueThatReopensTheSameTurn) {
    LoadAndWait();
    CtrGame* game = Game();
    const int turn = game->turnCount;
    Launcher()->ballMaxCount = Launcher()->ballCount = 7;
    Launcher()->SetNextPositionX(1.25f);
    game->GameOver();
    EXPECT_TRUE(h.Logged("GameOver"));
    EXPECT_TRUE(game->IsLock());
    EXPECT_EQ(PlayManager::Instance()->turn, turn);

    game->Continue();
    EXPECT_TRUE(game->isContinue);
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 2.0f));
    EXPECT_FALSE(game->isGameOver);
    EXPECT_EQ(game->turnCount, turn);
    EXPECT_FLOAT_EQ(PlayDriver::Pivot()->position().x, 1.25f);
    EXPECT_EQ(Launcher()->ballMaxCount, 7);
    EXPECT_EQ(Launcher()->ballCount, 7);

    game->Continue();  // a second continue in the same game is ignored
    EXPECT_FALSE(game->IsLock());
}

class PlaySceneProfile : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(PlaySceneProfile, StoredSkinThatIndexesNothingFallsBackToTheFirst) {
    struct Case {
        int stored;
        std::string warning;
    };
    // Past the last skin the launcher refuses it; a negative count is already refused by the store.
    const Case cases[] = {
        {12, "Player: stored ball skin 12 is not a skin; using skin 0"},
        {99, "Player: stored ball skin 99 is not a skin; using skin 0"},
        {-1, "GameData: stored SelectBallNum -1 is out of range; using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Harness run;
        run.Prefs().SetInt("SelectBallNum", c.stored);
        run.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(run));
        const Player* launcher = Player::instance();
        EXPECT_EQ(launcher->selectBall, launcher->balls[0]);
        EXPECT_TRUE(run.Logged(c.warning));
        PlayDriver::Fire(run, 0.0f);
        EXPECT_EQ(Player::instance()->activeBall.size(), 1u);
    }
}

TEST_F(PlaySceneProfile, StoredMusicTrackThatDoesNotExistPlaysTheFirst) {
    h.Prefs().SetInt("BgmCount", 40);
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_TRUE(h.Logged("SoundList: stored music track 40 does not exist; playing track 0"));
    bool playing = false;
    for (const SoundPlayed& s : h.SoundsPlayed()) playing = playing || (s.clip == "sound_play_bgm0" && s.loop);
    EXPECT_TRUE(playing);
}

TEST_F(PlaySceneProfile, ChosenSkinIsFiredAndShownOnTheMarker) {
    h.Prefs().SetInt("SelectBallNum", 4);
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    const Player* launcher = Player::instance();
    EXPECT_EQ(launcher->selectBall, launcher->balls[4]);
    EXPECT_EQ(launcher->center->GetComponent<SpriteRenderer>()->sprite->name(), "skin_Gold");
    PlayDriver::Fire(h, 0.0f);
    ASSERT_EQ(launcher->activeBall.size(), 1u);
    EXPECT_EQ(launcher->activeBall[0]->spriteBall->sprite->name(), "skin_Gold");
}

TEST_F(PlaySceneProfile, ResumedGameRestoresTurnScoreAndBalls) {
    h.Prefs().SetInt("Save_Turn", 60);
    h.Prefs().SetInt("Save_Score", 12345);
    PlayManager::Instance()->isSaveGameStart = true;
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_FALSE(PlayManager::Instance()->isSaveGameStart);
    EXPECT_EQ(CtrGame::instance()->turnCount, 60);
    EXPECT_EQ(PlayManager::Instance()->score, 12345);
    EXPECT_EQ(CtrUI::instance()->textTurn->text, "60");
    EXPECT_EQ(CtrUI::instance()->textScore->text, "12,345");
    EXPECT_EQ(Player::instance()->ballMaxCount, 60);
    ASSERT_EQ(CtrBlock::instance()->blockGroups.size(), 1u);
    for (BlockBase* block : CtrBlock::instance()->blockGroups[0]->blockBases)
        if (!block->isBall) {
            EXPECT_EQ(block->blockHealth, 60);
        }
}

TEST_F(PlaySceneProfile, SavedGameWithoutATurnResumesAtTurnOneWithOneBall) {
    h.Prefs().SetInt("Save_Turn", 0);
    h.Prefs().SetInt("Save_Score", 500);
    PlayManager::Instance()->isSaveGameStart = true;
    h.LoadScene("3_Play");
    ASSERT_TRUE(PlayDriver::WaitForAim(h));
    EXPECT_TRUE(h.Logged("CtrGame: saved turn 0 is not a turn; resuming at turn 1"));
    EXPECT_EQ(CtrGame::instance()->turnCount, 1);
    EXPECT_EQ(Player::instance()->ballMaxCount, 1);
    EXPECT_EQ(PlayManager::Instance()->score, 500);
    PlayDriver::Fire(h, 0.0f);
    EXPECT_EQ(Player::instance()->activeBall.size(), 1u);
}

}  // namespace
