/*
 * Checks how rewarded videos and interstitials report back through ADManager, using scripted ad
 * readiness and outcomes. A rewarded request hands over one callback, and the outcome reaches it
 * in a later frame, so the tests run frames between asking and checking. Each callback made by
 * Recorder stores its result and logs a tag, which shows who answered, how often and in what order
 * relative to the manager's own log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Ads.h"
#include "services/ADManager.h"

namespace {

constexpr std::string_view kRewarded = "rewardedVideo";

class ADManagerTest : public ::testing::Test {
protected:
    Harness h;
    std::vector<AdResult> heard;

    // The manager is fetched after the scene has loaded, and a frame runs before initialization is
    // asserted, because requests made earlier could be refused for the wrong reason.
    void SetUp() override {
        h.LoadScene("4_Result");
        ads = ADManager::Instance();
        h.Frame();
        ASSERT_TRUE(Ads::isInitialized());
    }
    std::function<void(AdResult)> Recorder(std::string tag) {
        return [this, tag](AdResult result) {
            heard.push_back(result);
            Debug::Log("heard " + tag);
        };
    }
    // Gives the index of the first match, or the number of lines if there is none. A missing line
    // therefore sorts after all real ones.
    size_t LineIndex(std::string_view line) const {
        const auto& lines = h.LogLines();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    ADManager* ads = nullptr;
};

// A refused request is not queued: making the video ready afterwards and running a second shows
// nothing and calls nobody.
TEST_F(ADManagerTest, RequestWithNoVideoReadyLogsAndNeverAnswers) {
    h.Ads().SetReady(kRewarded, false);
    EXPECT_FALSE(ads->ShowRewardedVideo(Recorder("a")));
    EXPECT_TRUE(h.Logged("Rewarded video is not ready at the moment! Please try again later!"));
    h.Ads().SetReady(kRewarded, true);
    h.Run(1.0f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 0);
}

TEST_F(ADManagerTest, SecondRequestReplacesTheFirstAndHearsTheOutcomeOnce) {
    EXPECT_TRUE(ads->ShowRewardedVideo(Recorder("first")));
    // The first video is still on screen: this request waits for its outcome.
    EXPECT_TRUE(ads->ShowRewardedVideo(Recorder("second")));
    h.Run(0.5f);
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 1);
    EXPECT_EQ(heard, std::vector<AdResult>{AdResult::Finished});
    EXPECT_TRUE(h.Logged("heard second"));
    EXPECT_FALSE(h.Logged("heard first"));
}

TEST_F(ADManagerTest, UnfinishedVideoAnswersFirstThenWarns) {
    struct Case {
        int outcome;
        AdResult result;
        const char* warning;
    };
    for (const Case& c : {Case{1, AdResult::Skipped, "The ad skipped."},
                          Case{0, AdResult::Failed, "The ad did not finish due to an error."}}) {
        SCOPED_TRACE(c.warning);
        heard.clear();
        h.Ads().SetNextOutcome(c.outcome);
        // The tag differs per case, so LineIndex finds this pass's line and not the earlier one.
        const std::string tag = std::to_string(c.outcome);
        ASSERT_TRUE(ads->ShowRewardedVideo(Recorder(tag)));
        h.Frame();
        EXPECT_EQ(heard, std::vector<AdResult>{c.result});
        // Asserted before the order check, since a missing warning would get the highest index and
        // let that check pass.
        ASSERT_TRUE(h.Logged(c.warning));
        EXPECT_LT(LineIndex("heard " + tag), LineIndex(c.warning));
        h.Run(0.2f);
    }
}

TEST_F(ADManagerTest, InterstitialOutcomeIsNobodysReward) {
    h.Ads().SetReady(kRewarded, false);
    ads->ShowRewardedVideo(Recorder("waiting"));
    ads->ShowInterstitialAd();
    h.Run(0.5f);
    EXPECT_EQ(h.Ads().ShownCount("video"), 1);
    EXPECT_TRUE(heard.empty());

    h.Ads().SetReady("video", false);
    // Both placements are unready by now, the rewarded one since the start of the test.
    EXPECT_FALSE(ads->IsReady());
    ads->ShowInterstitialAd();
    EXPECT_TRUE(h.Logged("Interstitial ad not ready at the moment! Please try again later!"));
    EXPECT_EQ(h.Ads().ShownCount("video"), 1);
}

TEST_F(ADManagerTest, CallbackOfALeftSceneNeverRuns) {
    ASSERT_TRUE(ads->ShowRewardedVideo(Recorder("result screen")));
    // The scene is replaced at the end of this frame, before the outcome is delivered.
    SceneManager::LoadScene("2_Home");
    h.Run(0.5f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "2_Home");
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 1);
    EXPECT_TRUE(heard.empty());
    // The stored callback must be dropped with its scene, because it may refer to objects that
    // went away with it.
    EXPECT_TRUE(ads->action == nullptr);
}

}  // namespace
