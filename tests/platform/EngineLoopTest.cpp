#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CoreFixture.h"
#include "platform/core/Tween.h"
#include "platform/data/Resources.h"
#include "support/EnvOverride.h"
#include "support/ExpectedErrors.h"

namespace {

class StepCounter : public Component {
public:
    int fixed = 0;
    int updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

// Writes down a value at every fixed step.
class StepSampler : public Component {
public:
    const float* value = nullptr;
    std::vector<float> seen;
    void FixedUpdate() override { seen.push_back(*value); }
};

}  // namespace

using EngineLoop = EngineTest;

TEST_F(EngineLoop, FixedStepsFollowGameTimeWithACap) {
    struct Case {
        const char* what;
        float timeScale;
        float frameSeconds;
        int expectedSteps;
    };
    // 1/120 s steps: 0.054 s is 6.48 steps; a 1 s stall is clamped to 0.1 s, then capped at 8.
    const Case cases[] = {
        {"normal frame", 1.0f, 0.054f, 6},
        {"long stall", 1.0f, 1.0f, 8},
        {"paused", 0.0f, 0.054f, 0},
        {"double speed", 2.0f, 0.02f, 4},
        // A faster game runs more steps of the same length; its cap grows with it.
        {"x4, a 60 Hz frame", 4.0f, 1.0f / 60.0f, 8},
        {"x4, a long frame", 4.0f, 0.06f, 28},
        {"x4, a stall", 4.0f, 1.0f, 32},
    };
    for (const Case& c : cases) {
        // A restart keeps leftover time and counts of one case out of the next; otherwise the 0.48
        // step left by the first case could shift later results.
        TearDown();
        SetUp();
        auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
        Time::timeScale(c.timeScale);
        Engine::Frame(c.frameSeconds);
        // At double speed 0.02 s becomes 0.04 s of game time, which is 4.8 steps, so 4 run. The x4
        // stall is cut to 0.1 s, becomes 0.4 s or 48 steps, and stops at 4 * 8 = 32.
        EXPECT_EQ(counter->fixed, c.expectedSteps) << c.what;
        EXPECT_EQ(counter->updates, 1) << c.what;
    }
}

// A tween on the physics clock moves in whole steps: what the physics world meets at each step
// does not depend on how the frames fall.
TEST_F(EngineLoop, ATweenOnThePhysicsClockHasTheSameValueAtEveryStepWhateverTheFrames) {
    std::vector<std::vector<float>> runs;
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.037f}) {
        TearDown();
        SetUp();
        float value = 0.0f;
        int completions = 0;
        auto* sampler = CreateObject("Sampler")->AddComponent<StepSampler>();
        sampler->value = &value;
        Tween::Float([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.2f)
            .SetPhysics()
            .SetEase(Ease::InOutSine)
            .OnComplete([&completions] { ++completions; });
        while (sampler->seen.size() < 30) Engine::Frame(frame);
        sampler->seen.resize(30);
        runs.push_back(sampler->seen);
        EXPECT_EQ(completions, 1) << frame;
    }
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i], runs[0]) << "run " << i;
    // Each step samples what the step before left: 24 steps of 1/120 s, the first one included, make 0.2 s.
    EXPECT_GT(runs[0][1], 0.0f);
    EXPECT_LT(runs[0][23], 1.0f);
    EXPECT_EQ(runs[0][24], 1.0f);
}

// Only reacts to the frame's start; the engine's own phases stay empty.
class Quiet : public Component {};

TEST_F(EngineLoop, AnObjectWithNothingToDoInAPhaseWakesWhenAComponentJoinsIt) {
    GameObject* object = CreateObject("Quiet");
    object->AddComponent<Quiet>();
    Frames(3, 1.0f / 60.0f);
    // Skipped for a few frames, it still runs a component added (or enabled) later.
    auto* counter = object->AddComponent<StepCounter>();
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(counter->updates, 1);
    // 1/60 s holds two steps of 1/120 s. The late component gets both in its first frame, but the
    // three frames before it joined are not made up.
    EXPECT_EQ(counter->fixed, 2);
    counter->enabled(false);
    Engine::Frame(1.0f / 60.0f);
    counter->enabled(true);
    Engine::Frame(1.0f / 60.0f);
    // One update before, none while disabled, one after: the disabled frame is not made up either.
    EXPECT_EQ(counter->updates, 2);
    object->SetActive(false);
    Engine::Frame(1.0f / 60.0f);
    object->SetActive(true);
    Engine::Frame(1.0f / 60.0f);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(EngineLoop, LeftoverGameTimeCarriesIntoTheNextFrame) {
    auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
    // 1/90 s is about 1.33 steps, so dropping the rest after each frame would give 120 steps
    // instead of 160.
    for (int i = 0; i < 120; ++i) Engine::Frame(1.0f / 90.0f);
    // 120 frames of 1/90 s are 4/3 s: 160 steps of 1/120 s, give or take the last one.
    EXPECT_NEAR(counter->fixed, 160, 1);
}

TEST_F(EngineLoop, ClocksAdvanceWithTheTimeScale) {
    Time::timeScale(0.5f);
    Frames(10, 0.05f);
    EXPECT_NEAR(Time::time(), 0.25, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
    EXPECT_EQ(Time::frameCount(), 10);
    Engine::Frame(5.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f) << "one frame never counts more than 0.1 s";
}

TEST_F(EngineLoop, QuitIsAskedAndClearedByARestart) {
    EXPECT_FALSE(Engine::quitRequested());
    Engine::Quit();
    EXPECT_TRUE(Engine::quitRequested());
    EXPECT_TRUE(Engine::headless());
    TearDown();
    SetUp();
    EXPECT_FALSE(Engine::quitRequested());
}

using ResourcesTest = EngineTest;

TEST_F(ResourcesTest, TemplatesLoadByPathAndMissingOnesAreLogged) {
    ExpectLoggedError("Resource not found");
    Resources::RegisterTemplate("Popup/Test_Popup",
                                Template("Test_Popup", [](GameObject& root) { root.tag = std::string("A"); }));
    const Template* loaded = Resources::LoadTemplate("Popup/Test_Popup");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Test_Popup");
    EXPECT_EQ(Instantiate(*loaded)->tag, "A");

    // Replacing keeps earlier pointers valid and makes them build the new recipe.
    Resources::RegisterTemplate("Popup/Test_Popup",
                                Template("Test_Popup", [](GameObject& root) { root.tag = std::string("B"); }));
    // The pointer was taken before the second registration, so getting the same one back means the
    // entry was replaced in place.
    EXPECT_EQ(Resources::LoadTemplate("Popup/Test_Popup"), loaded);
    EXPECT_EQ(Instantiate(*loaded)->tag, "B");

    Debug::StartCapture();
    EXPECT_EQ(Resources::LoadTemplate("Popup/Missing"), nullptr);
    EXPECT_TRUE(Debug::WasLogged("Resource not found: Popup/Missing"));
    EXPECT_FALSE(Resources::HasTemplate("Popup/Missing"));
}

TEST_F(ResourcesTest, AssetFoldersFollowOptionsThenEnvironmentThenBuild) {
    {
        // With no variable set, the folder fixed at build time is the answer.
        EnvOverride env("APP_ASSET_DIR", nullptr);
        EXPECT_EQ(Resources::AssetDir(), std::filesystem::path(PLATFORM_BUILD_ASSET_DIR));
    }
    {
        EnvOverride env("APP_ASSET_DIR", "/tmp/from_env");
        EXPECT_EQ(Resources::AssetPath("Sprites/ball.png"), std::filesystem::path("/tmp/from_env/Sprites/ball.png"));
        TearDown();
        // SetUp() is not used here because the options need an asset folder of their own. The
        // variable is still set when Init runs, which shows that the option wins over it.
        EngineOptions options;
        options.headless = true;
        options.assetDir = "/tmp/from_options";
        options.dataDir = dataDir_;
        ASSERT_TRUE(Engine::Init(options));
        EXPECT_EQ(Resources::AssetDir(), std::filesystem::path("/tmp/from_options"));
    }
    {
        EnvOverride env("APP_STREAMING_DIR", nullptr);
        EXPECT_EQ(Resources::DataFilePath("SampleRankingData.json"),
                  std::filesystem::path(PLATFORM_SOURCE_DATA_DIR) / "SampleRankingData.json");
    }
    {
        EnvOverride env("APP_STREAMING_DIR", "/tmp/stream");
        EXPECT_EQ(Resources::DataFilePath("a.json"), std::filesystem::path("/tmp/stream/a.json"));
    }
}
