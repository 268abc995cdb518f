/*
 * Checks how the app manager moves the game from scene to scene: which one follows, after how
 * long, and what a load resets or keeps. Some tests start at the splash or title and let the
 * scenes run on by themselves; others go to home first and request loads of two plain scenes
 * registered here. The flag isLoadScene rises with a request and falls when the load is over,
 * which can be later than the new scene becoming active, so tests wait for whichever their checks
 * need. The rest covers work tied to scenes: system settings, camera sounds, the opening fade and
 * the pools.
 */
#include "shell/PlayManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/GameServices.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "services/Localpush.h"
#include "shell/CommonUI.h"
#include "shell/GameManager.h"
#include "shell/Pool.h"
#include "shell/PoolManager.h"
#include "support/ExpectedErrors.h"

namespace {

// Measured times are allowed 2 or 3 frames of slack (about 0.033 or 0.05 s), because a change is
// only noticed between frames.
constexpr float kFrame = 1.0f / 60.0f;

// Plain scenes to load through the app manager.
void RegisterTestScenes() {
    // Each scene gets a camera tagged as the main one, because a later test compares the overlay's
    // camera with Camera::main() after a load.
    for (const char* name : {"FlowTestA", "FlowTestB"})
        SceneManager::Register(name, [](Scene& scene) {
            GameObject* cameraObject = scene.CreateObject("Main Camera");
            cameraObject->tag = "MainCamera";
            cameraObject->AddComponent<Camera>();
        });
}

bool Active(const char* name) { return SceneManager::ActiveSceneName() == name; }

// Matches by the start of the clip name, so variants with different endings count alike. The bound
// is exclusive, and its default of -1 lies before any sound of the run.
int CameraFlashes(const Harness& h, double after = -1.0) {
    int count = 0;
    for (const SoundPlayed& s : h.SoundsPlayed())
        if (s.clip.rfind("sound_gameover_sfx_cameraflash", 0) == 0 && s.time > after) ++count;
    return count;
}

// A home scene with the app manager up, the way the title leaves it.
PlayManager* StartAtHome(Harness& h) {
    RegisterTestScenes();
    h.LoadScene("2_Home");
    h.Frame();
    return PlayManager::Instance();
}

}  // namespace

TEST(SceneFlowTest, SplashLeadsToTitleAt3_2sAndTitleToHomeOnceSignedIn) {
    Harness h;
    // The sign-in answers 0.5 s after it is asked, as the local provider does with a window.
    GameServices::Script().SetAuthenticateDelay(0.5f);
    h.LoadScene("0_Splash");
    const double start = h.elapsed();

    // Existing() only looks the manager up. Instance() would create it on the first call and spoil
    // the measured time.
    ASSERT_TRUE(h.RunUntil([] { return PlayManager::Existing() != nullptr; }, 3.0f));
    EXPECT_NEAR(h.elapsed() - start, 2.2, 2 * kFrame) << "app manager appears with the logo gone";
    ASSERT_NE(PlayManager::Existing()->commonUI, nullptr);

    ASSERT_TRUE(h.RunUntil([] { return PlayManager::Existing()->isLoadScene; }, 2.0f));
    EXPECT_NEAR(h.elapsed() - start, 3.2, 2 * kFrame);
    EXPECT_TRUE(Active("0_Splash")) << "the splash stays up while the title loads";

    ASSERT_TRUE(h.RunUntil([] { return Active("1_Title"); }, 1.0f));
    const double titleShown = h.elapsed();
    EXPECT_LT(titleShown - start, 3.4);
    // The title's own load request comes only after the splash's load has finished.
    ASSERT_TRUE(h.RunUntil([] { return !PlayManager::Existing()->isLoadScene; }, 0.5f));

    // Without the wait just before, this would succeed at once on the splash's own request and the
    // title's time would be measured as nearly 0.
    ASSERT_TRUE(h.RunUntil([] { return PlayManager::Existing()->isLoadScene; }, 3.0f));
    EXPECT_NEAR(h.elapsed() - titleShown, 0.5, 3 * kFrame) << "the title leaves with the sign-in's answer";
    EXPECT_TRUE(GameServices::IsAuthenticated());
    ASSERT_TRUE(h.RunUntil([] { return Active("2_Home"); }, 1.0f));
    h.Frame();

    PlayManager* manager = PlayManager::Existing();
    EXPECT_FALSE(manager->isLoadScene);
    EXPECT_EQ(manager->sceneType, SceneType::Home);
    EXPECT_NE(manager->currentBase(), nullptr);
    // One app manager and one game manager for the whole run, kept across the loads.
    EXPECT_EQ(manager->gameObject()->scene(), PersistentScene());
    EXPECT_NE(h.Find("(Singleton) PlayManager"), nullptr);
    EXPECT_NE(h.Find("(Singleton) GameManager"), nullptr);
}

// The title waits for the sign-in's answer, 2 s at most: a late one is not waited for, and a
// failed one (which the provider gives at once) ends the wait as a success does.
TEST(SceneFlowTest, TitleWaitsForTheSignInTwoSecondsAtMost) {
    struct Case {
        float answerAfter;
        bool success;
        double titleSeconds;
    };
    // The 5 s answer is cut off at the 2 s limit, and the 0.8 s one ends the wait when it arrives.
    // The failed sign-in is expected at 0 despite its 0.8 s delay, as a failure is given at once.
    for (const Case c : {Case{5.0f, true, 2.0}, Case{0.8f, true, 0.8}, Case{0.8f, false, 0.0}}) {
        SCOPED_TRACE(testing::Message() << "answer after " << c.answerAfter << " s, success " << c.success);
        Harness h;
        GameServices::Script().SetAuthenticateDelay(c.answerAfter);
        GameServices::Script().SetSignInResult(c.success);
        h.LoadScene("1_Title");
        const double shown = h.elapsed();
        // The run starts at the title, so no manager may exist yet; the null check has to come
        // before the flag is read.
        ASSERT_TRUE(h.RunUntil([] { return PlayManager::Existing() && PlayManager::Existing()->isLoadScene; }, 3.0f));
        EXPECT_NEAR(h.elapsed() - shown, c.titleSeconds, 3 * kFrame);
        ASSERT_TRUE(h.RunUntil([] { return Active("2_Home"); }, 1.0f));
    }
}

// The system settings are applied, and a reminder added, on the first frame of the splash, the
// title and the play scene only.
TEST(SceneFlowTest, SystemSettingsAreAppliedOnTheSplashTitleAndPlayScenes) {
    struct Case {
        const char* scene;
        bool applies;
    };
    const Case cases[] = {
        {"0_Splash", true}, {"1_Title", true}, {"2_Home", false}, {"3_Play", true}, {"4_Result", false},
    };
    Harness h;
    // The title stays up (it leaves when the sign-in answers).
    GameServices::Script().SetAuthenticateDelay(5.0f);
    // Created before the first load, because the reminders are counted beneath its object from the
    // start.
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    // Every time the settings are applied, one more Localpush is left under the game manager. They
    // pile up over the scenes, so the loop compares growth, not totals.
    const auto reminders = [game] {
        std::vector<Localpush*> found;
        game->gameObject()->GetComponentsInChildren<Localpush>(found, true);
        return found.size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Reset before each load: the 60 set by the splash or title would otherwise carry over and
        // make home look as if it had applied the settings.
        Application::targetFrameRate(30);
        const size_t before = reminders();
        h.LoadScene(c.scene);
        ASSERT_TRUE(h.RunUntil([&c] { return Active(c.scene); }, 1.0f));
        h.Frame();
        h.Frame();
        EXPECT_EQ(reminders(), before + (c.applies ? 1u : 0u));
        EXPECT_EQ(Application::targetFrameRate(), c.applies ? 60 : 30);
    }
}

TEST(SceneFlowTest, SetSystemAppliesTheSettingsAndAddsAReminderEachTime) {
    Harness h;
    // Starts from values opposite to the ones expected below, so a default cannot make a check
    // pass.
    Application::targetFrameRate(30);
    Application::SetSleepTimeout(SleepTimeout::SystemSetting);
    Input::multiTouchEnabled = true;
    h.LoadScene("0_Splash");
    h.Frame();
    GameManager* game = GameManager::Existing();
    ASSERT_NE(game, nullptr) << "the splash's first frame creates the game manager";
    game->SetSystem();
    game->Initialized();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(Input::multiTouchEnabled);
    std::vector<Localpush*> reminders;
    game->gameObject()->GetComponentsInChildren<Localpush>(reminders, true);
    EXPECT_EQ(reminders.size(), 3u) << "the splash's own call and the two above";
}

TEST(SceneFlowTest, TwoLoadsInOneFrameLoadOnlyTheFirst) {
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_NE(manager, nullptr);
    manager->LoadScene("FlowTestA");
    // Made while the first request is still pending, so it is dropped, not queued.
    manager->LoadScene("FlowTestB");
    ASSERT_TRUE(h.RunUntil([&] { return !manager->isLoadScene; }, 2.0f));
    EXPECT_TRUE(Active("FlowTestA"));
    // A queued second load would show up within this extra second.
    h.Run(1.0f);
    EXPECT_TRUE(Active("FlowTestA"));
    // After the load ends a new request is taken again.
    manager->LoadScene("FlowTestB");
    ASSERT_TRUE(h.RunUntil([] { return Active("FlowTestB"); }, 2.0f));
}

TEST(SceneFlowTest, AnUnknownSceneIsRefusedAndLoadingStaysPossible) {
    // Announces the error this test provokes on purpose.
    ExpectLoggedError("Scene not found");
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_NE(manager, nullptr);
    manager->LoadScene("9_Missing");
    // The flag must fall after a refusal too. If it stayed up, the next request would be dropped
    // like the second one in the test above.
    ASSERT_TRUE(h.RunUntil([&] { return !manager->isLoadScene; }, 1.0f)) << "a refused load must not block the next";
    EXPECT_TRUE(Active("2_Home"));
    EXPECT_TRUE(h.Logged("Scene not found: 9_Missing"));
    manager->LoadScene("FlowTestA");
    ASSERT_TRUE(h.RunUntil([] { return Active("FlowTestA"); }, 2.0f));
}

TEST(SceneFlowTest, AfterEveryLoadTimeRunsAndInputIsOn) {
    // Each row disturbs one thing a load has to put right, the pause being tried both before the
    // request and during the load; the last row combines them all.
    const struct {
        const char* what;
        bool pauseBefore;
        bool pauseDuring;
        bool lockInput;
    } cases[] = {
        {"paused game", true, false, false},
        {"pause during the load", false, true, false},
        {"result locked input", false, false, true},
        {"all of it", true, true, true},
    };
    for (const auto& c : cases) {
        Harness h;
        PlayManager* manager = StartAtHome(h);
        ASSERT_NE(manager, nullptr);
        if (c.pauseBefore) Time::timeScale(0.0f);
        if (c.lockInput) manager->IsTouch(false);
        EXPECT_EQ(EventSystem::inputEnabled(), !c.lockInput) << c.what;
        manager->LoadScene("FlowTestA");
        // One frame puts the load under way, so the pause below really falls in the middle of it.
        // The load must then finish with time standing still, so it cannot wait on scaled time.
        h.Frame();
        if (c.pauseDuring) Time::timeScale(0.0f);
        ASSERT_TRUE(h.RunUntil([&] { return !manager->isLoadScene; }, 2.0f)) << c.what;
        EXPECT_TRUE(Active("FlowTestA")) << c.what;
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.what;
        EXPECT_TRUE(EventSystem::inputEnabled()) << c.what;
        // The overlay outlives the scene whose camera it used, so each load has to point its
        // canvas at the new scene's camera.
        EXPECT_EQ(manager->commonUI->canvas->worldCamera, Camera::main()) << c.what;
    }
}

TEST(SceneFlowTest, SceneTypeFollowsTheKnownScenesOnly) {
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->sceneType, SceneType::Home);
    manager->LoadScene("1_Title");
    ASSERT_TRUE(h.RunUntil([&] { return !manager->isLoadScene; }, 2.0f));
    EXPECT_TRUE(Active("1_Title"));
    EXPECT_EQ(manager->sceneType, SceneType::Home) << "the title leaves the previous kind in place";
    // The scene's name does follow the load, so code that must recognise the title cannot go by
    // sceneType.
    EXPECT_EQ(manager->GetSceneName(), "1_Title");
}

TEST(SceneFlowTest, CameraFlashLoopStopsWhenTheNextSceneIsUp) {
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_NE(manager, nullptr);
    manager->CameraSoundLoop();
    h.Run(1.0f);
    // With gaps of at most 0.3 s, flashes come by 0.3, 0.6 and 0.9 s at the latest, which makes
    // three the lowest count in one second.
    EXPECT_GE(CameraFlashes(h), 3) << "one flash every 0.1 to 0.3 s";

    manager->LoadScene("FlowTestA");
    ASSERT_TRUE(h.RunUntil([] { return Active("FlowTestA"); }, 2.0f));
    const double shown = h.elapsed();
    // A loop still running would flash at least six times in these 2 s.
    h.Run(2.0f);
    // The small margin leaves out a flash played at the very moment the new scene was first seen.
    EXPECT_EQ(CameraFlashes(h, shown + 1e-6), 0);
    EXPECT_FALSE(manager->isCameraSound);
    EXPECT_FALSE(manager->cameraCoroutine.valid());
}

TEST(SceneFlowTest, CameraFlashBurstIsFiveShots) {
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_NE(manager, nullptr);
    h.ClearSounds();
    manager->CameraSound();
    h.Run(3.0f);
    // An exact count, not a minimum: unlike the loop, the burst has to end by itself without a
    // scene change.
    EXPECT_EQ(CameraFlashes(h), 5);
}

TEST(SceneFlowTest, OpeningFadeRunsOncePerRun) {
    Harness h;
    h.LoadScene("0_Splash");
    ASSERT_TRUE(h.RunUntil([] { return PlayManager::Existing() != nullptr; }, 3.0f));
    CommonUI* ui = PlayManager::Existing()->commonUI;
    ASSERT_TRUE(ui && ui->fade);
    h.Frame();
    EXPECT_TRUE(ui->fade->gameObject()->activeSelf()) << "the fade covers the screen as the overlay appears";
    h.Run(0.3f);
    EXPECT_FALSE(ui->fade->gameObject()->activeSelf()) << "faded away after 0.25 s";

    // Through the title to home and two more loads: the fade never shows again.
    RegisterTestScenes();
    bool shownAgain = false;
    // Looks at the fade on every poll and remembers a sighting, so a fade lasting only a few
    // frames between scenes is not missed. The ui pointer stays valid throughout, as the overlay
    // is kept across loads.
    auto watch = [&](const std::function<bool()>& until) {
        return h.RunUntil(
            [&] {
                shownAgain = shownAgain || ui->fade->gameObject()->activeSelf();
                return until();
            },
            6.0f);
    };
    // Waits for the load to end as well, because a request made while it is still running would be
    // dropped.
    ASSERT_TRUE(watch([] { return Active("2_Home") && !PlayManager::Existing()->isLoadScene; }));
    PlayManager::Existing()->LoadScene("FlowTestA");
    ASSERT_TRUE(watch([] { return Active("FlowTestA") && !PlayManager::Existing()->isLoadScene; }));
    EXPECT_FALSE(shownAgain);
}

TEST(SceneFlowTest, StartingPastTheSplashShowsNoFade) {
    Harness h;
    PlayManager* manager = StartAtHome(h);
    ASSERT_TRUE(manager && manager->commonUI);
    h.Frame();
    // Home was loaded directly here, so the fade belongs to a start through the splash, not to the
    // overlay's first appearance in general.
    EXPECT_FALSE(manager->commonUI->fade->gameObject()->activeSelf());
}

namespace {

// Sums the idle copies over the shared pool list, skipping entries without a pool. Copies in use
// are not counted.
int InactivePooledCopies() {
    int count = 0;
    for (const PoolManager::Entry& entry : PoolManager::Pools)
        if (entry.pool) count += static_cast<int>(entry.pool->inactive.size());
    return count;
}

}  // namespace

TEST(SceneFlowTest, ALoadEmptiesThePoolsOfTheirInactiveCopiesFirst) {
    Harness h;
    h.LoadScene("3_Play");
    h.Run(0.5f);
    // Without idle copies to begin with, the zero below would prove nothing.
    ASSERT_GT(InactivePooledCopies(), 0) << "the play scene preloads its pools";
    PlayManager::Instance()->LoadScene("2_Home");
    // No frame runs in between, so the pools must be emptied inside the LoadScene call itself,
    // while the play scene is still up.
    EXPECT_EQ(InactivePooledCopies(), 0);
}
