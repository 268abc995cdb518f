/*
 * Checks advertising, game services, reminders, web addresses and the system language through
 * their public calls, mostly with a headless engine on a scratch folder. Requests there are
 * answered from a later frame and not inside the call, so the tests follow one pattern: ask, see
 * that nothing was heard, run a frame, see the answer. Scripts choose failures in advance, and a
 * shutdown followed by a start on the same folder shows what was stored. The windowed tests use
 * real loading times, taps and the back key instead. The two language tests at the end need no
 * engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/services/Ads.h"
#include "platform/services/Catalogue.h"
#include "platform/services/GameServices.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/ExpectedErrors.h"
#include "support/TapAt.h"
#include "support/TestDir.h"

// Identifiers of a made-up app, the way a game hands them to the providers.
namespace TestIds {
inline constexpr std::string_view kAdsGameId = "1000001";
inline constexpr std::string_view kLeaderboardId = "test_best_score";
inline constexpr std::string_view kAchievementAllClear = "test_all_clear";
inline constexpr std::string_view kAchievementTurn100 = "test_turn_100";
// The five addresses serve as accepted rows in the OpenURL test.
inline constexpr std::string_view kStoreUrl = "https://example.com/app/store";
inline constexpr std::string_view kOtherGamesUrl = "https://example.com/app/other-games";
inline constexpr std::string_view kSocialUrl = "https://example.com/app/social";
inline constexpr std::string_view kOtherGameStoreUrl1 = "https://example.com/app/other-games/1/store";
inline constexpr std::string_view kOtherGameStoreUrl2 = "https://example.com/app/other-games/2/store";
}  // namespace TestIds

namespace {

// Writes down every notification it hears, in order.
class RecordingListener : public AdsListener {
public:
    // The placement is copied into a string of the listener's own, as a view need not outlive the
    // call.
    void OnAdsReady(std::string_view placement) override { heard.push_back("ready " + std::string(placement)); }
    void OnAdsDidError(std::string_view) override { heard.push_back("error"); }
    void OnAdsDidStart(std::string_view placement) override { heard.push_back("start " + std::string(placement)); }
    void OnAdsDidFinish(std::string_view placement, AdResult result) override {
        // The result is written as its number, so a failed rewarded video reads "finish
        // rewardedVideo 0". Reordering the values of AdResult would change the texts the tests
        // expect.
        heard.push_back("finish " + std::string(placement) + " " + std::to_string(static_cast<int>(result)));
    }
    std::vector<std::string> heard;
};

class ServicesTest : public ::testing::Test {
protected:
    // Old files of a crashed run are removed before the engine opens the folder. Capture starts
    // last, so what the first start logs is not in it.
    void SetUp() override {
        dir_ = TestDir("salvo_services_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        StartEngine();
        Debug::StartCapture();
    }
    // Shutdown comes first, while the folder still exists. An error in the delete is ignored and
    // does not fail the test.
    void TearDown() override {
        Engine::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Kept apart from SetUp so that a test can call Engine::Shutdown and then this to play the
    // next run on the same folder. Anything still there after that was read from disk.
    void StartEngine() {
        EngineOptions options;
        options.headless = true;
        options.seed = 5;
        options.dataDir = dir_;
        ASSERT_TRUE(Engine::Init(options));
    }
    static void Frame() { Engine::Frame(1.0f / 60.0f); }

    std::filesystem::path dir_;
};

// ---- Advertising ----

class AdsTest : public ServicesTest {
protected:
    // The listener is added before Initialize, and the frame delivers what initialisation
    // announces. Clearing the list afterwards lets each test compare it with its own events alone.
    void SetUp() override {
        ServicesTest::SetUp();
        Ads::AddListener(&listener);
        Ads::Initialize(TestIds::kAdsGameId, true);
        Frame();
        listener.heard.clear();
    }
    // A member and not a local, so it lives until after TearDown has shut the engine down and no
    // call can reach a dead listener.
    RecordingListener listener;
};

TEST_F(AdsTest, OutcomeArrivesOnTheNextFrameNeverInsideShow) {
    for (const AdResult outcome : {AdResult::Failed, AdResult::Skipped, AdResult::Finished}) {
        listener.heard.clear();
        // Asked on each pass: with a headless engine the placement must be ready again as soon as
        // the previous advertisement is over, without a loading time.
        ASSERT_TRUE(Ads::IsReady(Ads::kRewardedPlacement));
        Ads::Script().SetNextOutcome(outcome);
        std::vector<AdResult> results;
        Ads::Show(Ads::kRewardedPlacement, [&](AdResult r) { results.push_back(r); });
        // Until the frame runs not even the start is reported, yet the advertisement already
        // counts as showing and the placement as used.
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(listener.heard.empty());
        EXPECT_TRUE(Ads::isShowing());
        EXPECT_FALSE(Ads::IsReady(Ads::kRewardedPlacement));

        Frame();
        EXPECT_EQ(results, std::vector<AdResult>{outcome});
        const std::string finish = "finish rewardedVideo " + std::to_string(static_cast<int>(outcome));
        // Start and finish arrive in the same frame, in this order.
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"start rewardedVideo", finish}));
        EXPECT_FALSE(Ads::isShowing());
        // One more frame, to catch a callback that is called twice.
        Frame();
        EXPECT_EQ(results.size(), 1u);
    }
    // Failed and skipped advertisements count as shown as well; all three were started.
    EXPECT_EQ(Ads::ShownCount(Ads::kRewardedPlacement), 3);
    EXPECT_EQ(Ads::ShownCount(Ads::kDefaultPlacement), 0);
}

TEST_F(AdsTest, ScriptedOutcomeAppliesOnceThenAdsFinishAgain) {
    // The script covers one advertisement. The second Show has no script and falls back to
    // Finished.
    Ads::Script().SetNextOutcome(AdResult::Skipped);
    std::vector<AdResult> results;
    Ads::Show(Ads::kDefaultPlacement, [&](AdResult r) { results.push_back(r); });
    Frame();
    Ads::Show(Ads::kDefaultPlacement, [&](AdResult r) { results.push_back(r); });
    Frame();
    EXPECT_EQ(results, (std::vector{AdResult::Skipped, AdResult::Finished}));
}

TEST_F(AdsTest, PlacementThatIsNotReadyFailsWithAnErrorOnTheNextFrame) {
    Ads::Script().SetReady(Ads::kRewardedPlacement, false);
    EXPECT_FALSE(Ads::IsReady(Ads::kRewardedPlacement));
    EXPECT_TRUE(Ads::IsReady(Ads::kDefaultPlacement));
    std::vector<AdResult> results;
    Ads::Show(Ads::kRewardedPlacement, [&](AdResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    // A placement that is not ready never gets as far as showing, so the shown count below stays
    // 0. The caller still gets an answer and cannot be left waiting.
    EXPECT_FALSE(Ads::isShowing());
    Frame();
    EXPECT_EQ(results, std::vector{AdResult::Failed});
    // The error is heard before the finish, and no start is reported.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"error", "finish rewardedVideo 0"}));
    EXPECT_EQ(Ads::ShownCount(Ads::kRewardedPlacement), 0);

    // Turning the placement on again is announced like a finished load, with a ready event on the
    // next frame.
    Ads::Script().SetReady(Ads::kRewardedPlacement, true);
    listener.heard.clear();
    Frame();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"ready rewardedVideo"});
    EXPECT_TRUE(Ads::IsReady(Ads::kRewardedPlacement));
}

TEST_F(AdsTest, ShowFromAFinishCallbackWaitsForTheFollowingFrame) {
    std::vector<AdResult> second;
    // The inner Show succeeds only if the first advertisement is over by the time its callback
    // runs. Its answer waits one more frame, so a chain of such callbacks cannot loop inside a
    // single frame.
    Ads::Show(Ads::kDefaultPlacement,
              [&](AdResult) { Ads::Show(Ads::kRewardedPlacement, [&](AdResult r) { second.push_back(r); }); });
    Frame();
    EXPECT_TRUE(second.empty());
    Frame();
    EXPECT_EQ(second, std::vector{AdResult::Finished});
}

TEST_F(AdsTest, RemovedListenerHearsNothing) {
    Ads::RemoveListener(&listener);
    Ads::Show(Ads::kDefaultPlacement);
    Frame();
    EXPECT_TRUE(listener.heard.empty());
}

// Built on the plain fixture because AdsTest would already have initialised the service.
TEST_F(ServicesTest, AdsAreNotReadyBeforeInitialisationAndAnEmptyGameIdIsRefused) {
    // Names the expected error before the call that logs it.
    ExpectLoggedError("Ads: initialisation refused, the game id");
    EXPECT_FALSE(Ads::IsReady(Ads::kDefaultPlacement));
    Ads::Initialize("", true);
    EXPECT_FALSE(Ads::isInitialized());
    EXPECT_FALSE(Ads::IsReady(Ads::kDefaultPlacement));
    // Show still answers without initialisation: it fails on the next frame, as for a placement
    // that is not ready.
    std::vector<AdResult> results;
    Ads::Show(Ads::kDefaultPlacement, [&](AdResult r) { results.push_back(r); });
    Frame();
    EXPECT_EQ(results, std::vector{AdResult::Failed});
}

TEST_F(ServicesTest, EngineRestartForgetsAdsListenersAndScripts) {
    RecordingListener listener;
    Ads::AddListener(&listener);
    Ads::Initialize(TestIds::kAdsGameId, true);
    Ads::Script().SetReady(Ads::kDefaultPlacement, false);
    // The shutdown has to drop both the listener and the script. The listener is a local of this
    // test, so a service that kept it would later call into a dead object.
    Engine::Shutdown();
    StartEngine();
    Ads::Initialize(TestIds::kAdsGameId, true);
    EXPECT_TRUE(Ads::IsReady(Ads::kDefaultPlacement));
    Ads::Show();
    Frame();
    // Had the listener been kept, the new initialisation and the Show would both have left entries
    // here.
    EXPECT_TRUE(listener.heard.empty());
}

// ---- Game services ----

TEST_F(ServicesTest, SignInNeedsActivationAndAnswersOnTheNextFrame) {
    std::vector<bool> answers;
    // Without Activate the request is still answered, with false, and also through a frame.
    GameServices::Authenticate([&](bool ok) { answers.push_back(ok); });
    Frame();
    EXPECT_EQ(answers, std::vector{false});
    EXPECT_FALSE(GameServices::IsAuthenticated());

    GameServices::Activate();
    GameServices::Authenticate([&](bool ok) { answers.push_back(ok); });
    // The list still holds the one answer from before; the new one is due in the next frame.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(GameServices::IsAuthenticated());
    Frame();
    EXPECT_EQ(answers, (std::vector{false, true}));
    EXPECT_TRUE(GameServices::IsAuthenticated());
}

TEST_F(ServicesTest, ScriptedSignInFailures) {
    GameServices::Activate();
    // FailNext spoils a single call: the first request fails and the second succeeds.
    // SetSignInResult below sets the result of sign-in itself.
    GameServices::Script().FailNext(GameServiceCall::Authenticate);
    std::vector<bool> answers;
    auto ask = [&] { GameServices::Authenticate([&](bool ok) { answers.push_back(ok); }); };
    ask();
    Frame();
    ask();
    Frame();
    GameServices::Script().SetSignInResult(false);
    // The second request had signed the player in. Signing out first makes the third a real
    // attempt, so the final state comes from its failure.
    GameServices::SignOut();
    ask();
    Frame();
    EXPECT_EQ(answers, (std::vector{false, true, false}));
    EXPECT_FALSE(GameServices::IsAuthenticated());
}

// Starts each test with the player signed in, since scores and progress are refused otherwise.
// After a restart within a test the sign-in is gone and has to be repeated before reporting.
class SignedInTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        GameServices::Activate();
        // An empty callback is allowed; the result is read from IsAuthenticated instead.
        GameServices::Authenticate({});
        Frame();
        ASSERT_TRUE(GameServices::IsAuthenticated());
    }
    // The profile folder is the engine's data folder.
    std::filesystem::path StoreFile() const { return dir_ / "gameservices.json"; }
};

TEST_F(SignedInTest, LeaderboardKeepsTheBestScoreAcrossRuns) {
    std::vector<bool> answers;
    // All three reports are made before one frame. The 80 is accepted and answered with true
    // although it does not beat the 120.
    for (long score : {50L, 120L, 80L})
        GameServices::ReportScore(score, TestIds::kLeaderboardId, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, (std::vector{true, true, true}));
    EXPECT_EQ(GameServices::BestScore(TestIds::kLeaderboardId), 120);
    // A board nobody has reported to reads as 0, the same as a real score of 0.
    EXPECT_EQ(GameServices::BestScore("another_board"), 0);
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));
    EXPECT_EQ(PlayerPrefs::Path().parent_path(), dir_);

    Engine::Shutdown();
    StartEngine();
    // Stored scores can be read without signing in; the sign-in itself is not carried over.
    EXPECT_EQ(GameServices::BestScore(TestIds::kLeaderboardId), 120);
    EXPECT_FALSE(GameServices::IsAuthenticated());
}

TEST_F(SignedInTest, ReportsThatFailOrAreRefusedKeepNothing) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::string_view board;
        bool ok;
    };
    // The order matters: nothing signs the player in again, so the signed-out case must come last
    // or it would refuse the others for the wrong reason.
    const Case cases[] = {
        {"scripted failure", [] { GameServices::Script().FailNext(GameServiceCall::ReportScore); },
         TestIds::kLeaderboardId, false},
        {"empty id", [] {}, "", false},
        {"signed out", [] { GameServices::SignOut(); }, TestIds::kLeaderboardId, false},
    };
    for (const Case& c : cases) {
        c.setup();
        std::vector<bool> answers;
        GameServices::ReportScore(999, c.board, [&](bool ok) { answers.push_back(ok); });
        Frame();
        EXPECT_EQ(answers, std::vector{c.ok}) << c.what;
        EXPECT_EQ(GameServices::BestScore(c.board), 0) << c.what;
    }
    // Refused reports are recorded too, marked as not successful.
    ASSERT_EQ(GameServices::Submissions().size(), 3u);
    for (const GameServiceSubmission& s : GameServices::Submissions()) EXPECT_FALSE(s.success);
}

TEST_F(SignedInTest, AchievementProgressIsClampedAndOnlyRises) {
    // 20 after 40 leaves 40, and 250 is cut to 100. All three reports still count as submissions,
    // including the one that changed nothing.
    GameServices::ReportProgress(TestIds::kAchievementAllClear, 40.0);
    GameServices::ReportProgress(TestIds::kAchievementAllClear, 20.0);
    GameServices::ReportProgress(TestIds::kAchievementTurn100, 250.0);
    Frame();
    EXPECT_DOUBLE_EQ(GameServices::Progress(TestIds::kAchievementAllClear), 40.0);
    EXPECT_DOUBLE_EQ(GameServices::Progress(TestIds::kAchievementTurn100), 100.0);
    EXPECT_EQ(GameServices::Submissions().size(), 3u);
}

TEST_F(SignedInTest, UnreadableStoreIsSetAsideAndTheServiceStartsEmpty) {
    GameServices::ReportScore(77, TestIds::kLeaderboardId);
    Frame();
    // The engine is stopped before the file is spoiled, so that it cannot write its own state over
    // the text.
    Engine::Shutdown();
    { std::ofstream(StoreFile(), std::ios::trunc) << "{ not json"; }
    StartEngine();
    // Starting a capture drops the lines collected so far. The warning checked below must
    // therefore come from the BestScore query, which is when the store is read, and not from the
    // engine's start.
    Debug::StartCapture();
    EXPECT_EQ(GameServices::BestScore(TestIds::kLeaderboardId), 0);
    EXPECT_TRUE(std::filesystem::exists(StoreFile().string() + ".bad"));
    EXPECT_FALSE(Debug::CapturedLines().empty());

    // The new run is not signed in, so the score is refused without these steps. The 5 then shows
    // that the service can be used again after the spoiled file was put aside.
    GameServices::Activate();
    GameServices::Authenticate({});
    Frame();
    GameServices::ReportScore(5, TestIds::kLeaderboardId);
    Frame();
    EXPECT_EQ(GameServices::BestScore(TestIds::kLeaderboardId), 5);
}

// Each entry of the store is checked on its own: a bad one is skipped with a warning naming it,
// the rest are kept, and the file as found stays in a copy for a look later.
TEST_F(SignedInTest, BadStoreEntriesAreSkippedOneByOneAndTheRestKept) {
    // Covers both ends of a 64-bit score and the first value past the top. A skipped entry has a
    // kept value of 0 because that is what BestScore gives for an unknown board.
    const struct {
        const char* id;
        const char* json;
        const char* shown;  // the leaderboard row; null: skipped
        long kept;
    } scores[] = {
        {"small", "120", "120", 120},
        {"lowest", "-9223372036854775808", "-9,223,372,036,854,775,808", std::numeric_limits<long>::min()},
        {"highest", "9223372036854775807", "9,223,372,036,854,775,807", std::numeric_limits<long>::max()},
        {"negative", "-5", "-5", -5},
        {"unsigned_max", "18446744073709551615", nullptr, 0},
        {"just_past_highest", "9223372036854775808", nullptr, 0},
        {"text", "\"12\"", nullptr, 0},
        {"fraction", "12.5", nullptr, 0},
        {"null", "null", nullptr, 0},
        {"flag", "true", nullptr, 0},
        {"object", "{\"score\": 5}", nullptr, 0},
    };
    // Values from 0 to 100 are kept. The flag is needed because a stored 0 and a skipped entry
    // both read as 0 percent, but the stored one still has a row.
    const struct {
        const char* id;
        const char* json;
        bool kept;
        double percent;
    } progress[] = {
        {"half", "50.5", true, 50.5},   {"whole", "100", true, 100.0}, {"none", "0", true, 0.0},
        {"text", "\"50\"", false, 0.0}, {"below", "-1", false, 0.0},   {"above", "100.5", false, 0.0},
        {"list", "[100]", false, 0.0},  {"flag", "false", false, 0.0},
    };
    std::string text = "{\"leaderboards\": {";
    // The array name is the address of its first element, so the comparison is true for the first
    // entry only, which gets no comma in front. The text begins with small and 120, then a comma
    // and lowest.
    for (const auto& e : scores) text += std::string(&e == scores ? "" : ", ") + "\"" + e.id + "\": " + e.json;
    text += "}, \"achievements\": {";
    for (const auto& e : progress) text += std::string(&e == progress ? "" : ", ") + "\"" + e.id + "\": " + e.json;
    text += "}}";

    Engine::Shutdown();
    { std::ofstream(StoreFile(), std::ios::trunc) << text; }
    StartEngine();
    Debug::StartCapture();
    std::vector<std::string> rows;
    // Each row is joined as name, space, value, for example "small 120", so one search checks both
    // parts. This query is also the first use of the store, which produces the warnings.
    for (const GameServiceRow& row : GameServices::LeaderboardRows()) rows.push_back(row.name + " " + row.value);
    // The id is searched with its quotes so that it cannot match part of another word. The warning
    // is not tied to a table: an id used in both, such as text or flag, must be bad in both for
    // the checks to hold.
    const auto warned = [](const std::string& id) {
        const auto& lines = Debug::CapturedLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("skipped") != std::string::npos && line.find("\"" + id + "\"") != std::string::npos;
        });
    };
    for (const auto& e : scores) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(GameServices::BestScore(e.id), e.kept);
        const bool listed =
            std::find(rows.begin(), rows.end(), std::string(e.id) + " " + (e.shown ? e.shown : "")) != rows.end();
        EXPECT_EQ(listed, e.shown != nullptr);
        EXPECT_EQ(warned(e.id), e.shown == nullptr);
    }
    std::vector<std::string> achieved;
    for (const GameServiceRow& row : GameServices::AchievementRows()) achieved.push_back(row.name);
    for (const auto& e : progress) {
        SCOPED_TRACE(e.id);
        EXPECT_DOUBLE_EQ(GameServices::Progress(e.id), e.percent);
        EXPECT_EQ(std::count(achieved.begin(), achieved.end(), e.id), e.kept ? 1 : 0);
        EXPECT_EQ(warned(e.id), !e.kept);
    }
    std::ifstream copy(StoreFile().string() + ".bad");
    // The copy equals the written text in full, bad entries included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), text) << "the file as found is kept aside";

    // The store now holds what was good: the next start reads it without a warning or a copy.
    Engine::Shutdown();
    StartEngine();
    Debug::StartCapture();
    // The query has to come before the check of the log, as the store is not read until it is
    // used. An empty log with no query would prove nothing.
    EXPECT_EQ(GameServices::BestScore("lowest"), std::numeric_limits<long>::min());
    EXPECT_TRUE(Debug::CapturedLines().empty());
    // A second copy would mean that the store still held something it had to skip.
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".bad-2"));

    GameServices::Activate();
    GameServices::Authenticate({});
    Frame();
    // One score below the stored 120 and one for a new board. After the next start small is still
    // 120, fresh is 9, and the entries taken over from the damaged file are still there.
    GameServices::ReportScore(7, "small");
    GameServices::ReportScore(9, "fresh");
    Frame();
    Engine::Shutdown();
    StartEngine();
    EXPECT_EQ(GameServices::BestScore("small"), 120);
    EXPECT_EQ(GameServices::BestScore("highest"), std::numeric_limits<long>::max());
    EXPECT_EQ(GameServices::BestScore("fresh"), 9);
    EXPECT_DOUBLE_EQ(GameServices::Progress("half"), 50.5);
}

// The whole range of a score goes in and comes out as it was, and shows with its sign.
TEST_F(SignedInTest, ExtremeScoresAreKeptAndShownExactly) {
    GameServices::ReportScore(std::numeric_limits<long>::max(), "highest");
    // The first report on a board must be stored even though it is below the 0 that an unknown
    // board reads as. Its size does not fit in a long once the sign is removed, so the text cannot
    // be made by simply negating it.
    GameServices::ReportScore(std::numeric_limits<long>::min(), "lowest");
    Frame();
    EXPECT_EQ(GameServices::BestScore("highest"), std::numeric_limits<long>::max());
    EXPECT_EQ(GameServices::BestScore("lowest"), std::numeric_limits<long>::min());
    std::vector<std::string> rows;
    for (const GameServiceRow& row : GameServices::LeaderboardRows()) rows.push_back(row.name + " " + row.value);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"highest 9,223,372,036,854,775,807", "lowest -9,223,372,036,854,775,808"}));
}

TEST_F(SignedInTest, ScreensAreCountedHeadless) {
    // Without a window a call only raises the counter; no screen opens that would have to be
    // closed.
    GameServices::ShowLeaderboardUI();
    GameServices::ShowLeaderboardUI();
    GameServices::ShowAchievementsUI();
    EXPECT_EQ(GameServices::LeaderboardShownCount(), 2);
    EXPECT_EQ(GameServices::AchievementsShownCount(), 1);
    EXPECT_FALSE(GameServices::isShowingUI());
}

TEST_F(SignedInTest, AchievementsScreenListsTheWholeCatalogueWithLockedOnesGreyed) {
    Catalogue::Set({{},
                    {},
                    {{"test_first", "First steps"},
                     {std::string(TestIds::kAchievementAllClear), "All clear"},
                     {std::string(TestIds::kAchievementTurn100), "Turn 100"}}});
    // Reported in another order than the catalogue's, with one id the catalogue does not have. The
    // rows follow the catalogue, and the unlisted one comes last under its bare id.
    GameServices::ReportProgress(TestIds::kAchievementTurn100, 100.0);
    GameServices::ReportProgress(TestIds::kAchievementAllClear, 40.0);
    GameServices::ReportProgress("test_unlisted", 100.0);
    Frame();
    struct Row {
        std::string name, value;
        bool locked;
        // Lets EXPECT_EQ compare whole vectors of rows.
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const GameServiceRow& r : GameServices::AchievementRows()) rows.push_back({r.name, r.value, r.locked});
    // Progress short of 100 shows as a percentage and stays locked; an achievement without any
    // progress shows "Locked".
    const std::vector<Row> expected = {{"First steps", "Locked", true},
                                       {"All clear", "40%", true},
                                       {"Turn 100", "Unlocked", false},
                                       {"test_unlisted", "Unlocked", false}};
    EXPECT_EQ(rows, expected);

    // Nothing reached yet: the catalogue still shows in full, every line locked.
    Engine::Shutdown();
    // Removed while the engine is down, so the next start finds no progress. The catalogue is then
    // set anew for this run.
    std::filesystem::remove(StoreFile());
    StartEngine();
    Catalogue::Set({{}, {}, {{"test_first", "First steps"}, {"test_second", "Second"}}});
    const std::vector<GameServiceRow> fresh = GameServices::AchievementRows();
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(fresh[0].locked && fresh[1].locked);
    EXPECT_EQ(fresh[1].name, "Second");
}

// ---- With a window (the dummy video driver) ----

class WindowedServicesTest : public ServicesTest {
protected:
    // Repeats the folder steps instead of calling the base version, which would start a headless
    // engine. TearDown is inherited. The driver must be chosen before Init brings up SDL video.
    void SetUp() override {
        dir_ = TestDir("salvo_windowed_");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window, but never one on the desktop
        EngineOptions options;
        options.headless = false;
        options.dataDir = dir_;
        ASSERT_TRUE(Engine::Init(options));
        ASSERT_NE(Graphics::window(), nullptr);
    }
    // Coarse frames: every windowed frame is drawn in software.
    static void Run(float seconds) {
        // Rounds up to whole frames: 0.12 seconds takes three steps, at 0, 0.05 and 0.10.
        for (float t = 0.0f; t < seconds; t += 0.05f) Engine::Frame(0.05f);
    }
    static Vector2 CloseButtonCentre() {
        // Top-right corner, in screen points (origin bottom-left).
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        // Repeats the layout of the close button and must change with it. The margin is 4 percent
        // of the width on both sides. In a window of 1000 by 2000 the side is 110 and the centre
        // 905, 1905; below a width of about 436 the side stays at 48.
        const float side = std::max(48.0f, w * 0.11f);
        return {w - w * 0.04f - side * 0.5f, h - w * 0.04f - side * 0.5f};
    }
};

TEST_F(WindowedServicesTest, TestAdvertisementIsSkippedOrFinishedByItsCloseButton) {
    Ads::Initialize(TestIds::kAdsGameId, true);
    // Half the loading time is too short; the further 0.6 brings the total to 1.1 times, past the
    // end.
    Run(Ads::kLoadSeconds * 0.5f);
    EXPECT_FALSE(Ads::IsReady(Ads::kRewardedPlacement));
    Run(Ads::kLoadSeconds * 0.6f);
    ASSERT_TRUE(Ads::IsReady(Ads::kRewardedPlacement));

    struct Case {
        float watchSeconds;
        AdResult expected;
    };
    // The same button gives two results depending on how long the advertisement has run: closed
    // after one second it is skipped, after its full length it is finished.
    for (const Case c : {Case{1.0f, AdResult::Skipped}, Case{Ads::kAdSeconds + 0.2f, AdResult::Finished}}) {
        // A shown placement has to load again, so the second round needs this wait before it is
        // ready.
        Run(Ads::kLoadSeconds + 0.1f);
        ASSERT_TRUE(Ads::IsReady(Ads::kRewardedPlacement));
        std::vector<AdResult> results;
        Ads::Show(Ads::kRewardedPlacement, [&](AdResult r) { results.push_back(r); });
        Run(c.watchSeconds);
        EXPECT_TRUE(Services::ScreenOpen());
        // A press away from the close button does nothing.
        TapAt({10.0f, 10.0f});
        EXPECT_TRUE(results.empty());
        TapAt(CloseButtonCentre());
        Frame();
        EXPECT_EQ(results, std::vector{c.expected}) << c.watchSeconds;
        EXPECT_FALSE(Services::ScreenOpen());
    }
}

TEST_F(WindowedServicesTest, LeaderboardScreenClosesOnATapButNotOnTheOneThatOpenedIt) {
    GameServices::Activate();
    GameServices::Authenticate({});
    // In a window signing in takes a while instead of one frame.
    Run(0.6f);
    ASSERT_TRUE(GameServices::IsAuthenticated());
    Input::InjectPointerDown({100.0f, 100.0f});
    Frame();
    // The release and the opening of the screen fall into the same frame. The screen must not take
    // the end of a press that began before it was there as a tap of its own.
    Input::InjectPointerUp({100.0f, 100.0f});
    GameServices::ShowLeaderboardUI();
    Frame();
    EXPECT_TRUE(GameServices::isShowingUI());
    Frame();
    EXPECT_TRUE(GameServices::isShowingUI());
    TapAt({100.0f, 100.0f});
    EXPECT_FALSE(GameServices::isShowingUI());
}

TEST_F(WindowedServicesTest, AQuickClickThatOpensTheLeaderboardDoesNotAlsoCloseIt) {
    GameServices::Activate();
    GameServices::Authenticate({});
    Run(0.6f);
    GameObject* canvas = CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* open = CreateObject("Open", canvas->transform());
    auto* rect = open->AddComponent<RectTransform>();
    rect->sizeDelta = {400.0f, 400.0f};
    auto* button = open->AddComponent<Button>();
    // The button's graphic is the image on the same object, which fills the 400 by 400 rectangle.
    button->targetGraphic = open->AddComponent<Image>();
    button->onClick.AddListener([] { GameServices::ShowLeaderboardUI(); });
    // The frame lets the canvas place the button before its rectangle on the screen is read.
    Frame();
    const Vector2 centre = rect->ScreenRect().center();
    // Press and release inside one frame, as a quick mouse click or a touchpad tap does.
    Input::InjectPointerDown(centre);
    Input::InjectPointerUp(centre);
    Frame();
    // Shows that the click really reached the button; otherwise the checks below would say nothing
    // about closing.
    ASSERT_EQ(GameServices::LeaderboardShownCount(), 1);
    EXPECT_TRUE(GameServices::isShowingUI());
    Frame();
    EXPECT_TRUE(GameServices::isShowingUI());
    TapAt(centre);
    EXPECT_FALSE(GameServices::isShowingUI()) << "the next tap closes it";
}

TEST_F(WindowedServicesTest, BackKeyClosesTheTopServiceScreenAndIsTakenThere) {
    Ads::Initialize(TestIds::kAdsGameId, true);
    Run(Ads::kLoadSeconds + 0.1f);
    ASSERT_TRUE(Ads::IsReady(Ads::kRewardedPlacement));
    std::vector<AdResult> results;
    Ads::Show(Ads::kRewardedPlacement, [&](AdResult r) { results.push_back(r); });
    Run(0.5f);
    ASSERT_TRUE(Services::ScreenOpen());
    Input::InjectBackKey();
    // The first frame takes the key away from the game, the second delivers the result. After half
    // a second the back key counts as a skip, like the close button.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "nothing under the advertisement sees the press";
    Frame();
    EXPECT_EQ(results, std::vector{AdResult::Skipped});
    EXPECT_FALSE(Services::ScreenOpen());

    GameServices::Activate();
    GameServices::Authenticate({});
    Run(0.6f);
    GameServices::ShowLeaderboardUI();
    Frame();
    ASSERT_TRUE(GameServices::isShowingUI());
    Input::InjectBackKey();
    // The leaderboard is gone within the frame that takes the key; no result has to be delivered.
    Frame();
    EXPECT_FALSE(GameServices::isShowingUI());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    // With no service screen up the press reaches the game.
    Input::InjectBackKey();
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// ---- Reminders (purchases: PurchaseTest.cpp) ----

TEST_F(ServicesTest, RemindersAreListedUntilCancelled) {
    // Starts from an empty list, so that the count below covers just the reminders made here.
    Notifications::CancelAll();
    const int first = Notifications::Schedule("Title", "Body", 1000);
    const int second = Notifications::Schedule("Again", "Later", 2000);
    // A reminder without title and body is refused with 0 and not stored: of the two real ones,
    // one is left after the cancel.
    EXPECT_EQ(Notifications::Schedule("", "", 3000), 0);
    EXPECT_NE(first, second);
    Notifications::Cancel(first);
    ASSERT_EQ(Notifications::Scheduled().size(), 1u);
    EXPECT_EQ(Notifications::Scheduled()[0].title, "Again");
    EXPECT_EQ(Notifications::Scheduled()[0].fireAtUtc, 2000);
    Notifications::CancelAll();
    EXPECT_TRUE(Notifications::Scheduled().empty());
}

// ---- System ----

TEST_F(ServicesTest, OpenURLAcceptsOnlyWebAddresses) {
    ExpectLoggedError("OpenURL refused, not an http or https address");
    struct Case {
        std::string_view url;
        bool accepted;
    };
    // The scheme must be http or https in any case of letters and a host must follow it. Spaces
    // and line breaks are refused even in an address that is otherwise good.
    const Case cases[] = {
        {TestIds::kStoreUrl, true},
        {TestIds::kOtherGamesUrl, true},
        {TestIds::kSocialUrl, true},
        {TestIds::kOtherGameStoreUrl1, true},
        {TestIds::kOtherGameStoreUrl2, true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path?q=1", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both records are emptied for each case, so the count is 1 or 0 and the logged refusal
        // belongs to this address.
        Application::ClearOpenedURLs();
        Debug::StartCapture();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(Application::OpenedURLs().size(), c.accepted ? 1u : 0u) << c.url;
        if (!c.accepted) {
            EXPECT_TRUE(Debug::WasLogged("OpenURL refused, not an http or https address: " + std::string(c.url)));
        }
    }
}

TEST(ApplicationTest, LanguageCodesFromLocaleNames) {
    struct Case {
        std::string_view locale;
        std::string_view code;
    };
    // The region and encoding are dropped, except for Chinese, where they choose the script: TW
    // and HK give zh-Hant, CN or no region gives zh-Hans. A script named outright wins over the
    // region, as in zh-Hans-TW. The old codes iw and in become he and id, nb becomes no, and names
    // that hold no language give an empty code.
    const Case cases[] = {
        {"en_US.UTF-8", "en"},
        {"ko_KR.UTF-8", "ko"},
        {"ja_JP", "ja"},
        {"de", "de"},
        {"fr-CA", "fr"},
        {"pt_BR.utf8@x", "pt"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_TW", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh-Hant-CN", "zh-Hant"},
        {"zh-Hans-TW", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"iw_IL", "he"},
        {"in_ID", "id"},
        {"nb_NO", "no"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"e", ""},
        {"12_34", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.code) << c.locale;
}

TEST(ApplicationTest, SystemLanguageComesFromTheEnvironmentUnlessOverridden) {
    const char* names[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    // The values are copied because the pointer from getenv may become invalid once the
    // environment changes. All four variables are cleared so that LANG alone decides below.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Application::systemLanguage(), "ko");
    Application::OverrideSystemLanguage("zh-Hant");
    EXPECT_EQ(Application::systemLanguage(), "zh-Hant");
    // An empty override is no language but the end of the override, so the environment counts
    // again.
    Application::OverrideSystemLanguage("");
    EXPECT_EQ(Application::systemLanguage(), "ko");

    // LANG is cleared first and set again only if it was there before. The checks above are EXPECT
    // and not ASSERT, so a failure does not return before the environment is restored.
    unsetenv("LANG");
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
