/*
 * Drives the continue offer that follows a first game over: its entrance, the outcomes of its
 * rewarded video, and the way on to the result scene. Tests start with aiming open, lose a real
 * game through PlayFlow, and then use the popup's buttons while the harness plays the ad service.
 * A finished video removes rows and reopens the turn, an unfinished one leaves only the way out,
 * and a second loss skips the offer. An outcome or readiness has to be set before the tap that
 * asks for the video.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field/CtrBlock.h"
#include "harness/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PlayFlow.h"
#include "services/SoundManager.h"
#include "shell/PlayManager.h"

namespace {

constexpr std::string_view kRewarded = "rewardedVideo";

class ContinuePopup : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        h.LoadScene("3_Play");
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on
        // aiming being open.
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
    }
    // Plays until the first game over has opened the offer.
    void LoseFirst() {
        ASSERT_TRUE(PlayFlow::LoseGame(h));
        ASSERT_TRUE(PlayFlow::ContinueOffered());
    }
    // Loses and waits for the popup's card to finish popping in (0.2 s).
    void LoseFirstAndWait() {
        LoseFirst();
        h.Run(0.25f);
    }
    int Count(std::string_view clip) const { return h.PlayCount(clip); }
    // The PlayFlow qualifier is needed: inside this class the plain name means the fixture itself,
    // not the function.
    static PopupContinue* Popup() { return PlayFlow::ContinuePopup(); }
    static float Scale(const GameObject* object) { return object->transform()->localScale().x; }
    static bool MusicPlaying() {
        const SoundManager* sound = SoundManager::Existing();
        return sound && sound->activeBGM && sound->activeBGM->isPlaying();
    }
};

TEST_F(ContinuePopup, FirstGameOverOffersTheContinueWithTheTurnAndCountsTheScoreUp) {
    ASSERT_TRUE(MusicPlaying());
    // Set before the loss, because the count towards it begins as soon as the offer opens.
    PlayManager::Instance()->score = 12345;  // a score worth counting
    LoseFirst();
    PopupContinue* popup = Popup();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(Count("sound_continue_sfx_default"), 1);
    EXPECT_EQ(popup->textTurn->text, "Turn " + std::to_string(CtrGame::instance()->turnCount));
    EXPECT_TRUE(CtrGame::instance()->IsLock());
    EXPECT_FALSE(popup->iconAds->activeSelf());
    EXPECT_TRUE(popup->buttonContinue->activeSelf());

    // Half-way through the count the label shows part of the score, then all of it.
    h.Run(0.25f);
    // The exact midway value depends on the easing, so the test only asks that it is neither the
    // start nor the end.
    const std::string midway = popup->textScore->text;
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, "12,345");
    EXPECT_EQ(Scale(popup->btnNoThanks), 0.0f);
    h.Run(0.3f);
    EXPECT_EQ(popup->textScore->text, "12,345");
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(Scale(popup->popupBg), 1.0f);

    // The way out appears a second after the count (out-cubic over 0.25 s).
    h.Run(0.9f);
    // At 1.45 s the button is still hidden, and at 1.85 s it is full size. That brackets a count
    // of about 0.5 s, the one second wait and the 0.25 s pop, which ends near 1.75 s.
    EXPECT_EQ(Scale(popup->btnNoThanks), 0.0f);
    h.Run(0.4f);
    EXPECT_FLOAT_EQ(Scale(popup->btnNoThanks), 1.0f);
}

TEST_F(ContinuePopup, FinishedVideoClearsFourRowsResumesTheMusicAndReopensTheSameTurn) {
    LoseFirstAndWait();
    CtrGame* game = CtrGame::instance();
    const int turn = game->turnCount;
    const size_t rows = CtrBlock::instance()->blockGroups.size();
    // Also keeps rows - 4 below from wrapping around, since the count is unsigned.
    ASSERT_GE(rows, 4u);

    // 2 stands for a finished video; the tests below use 1 for skipped and 0 for failed.
    h.Ads().SetNextOutcome(2);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    h.Frame();
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 1);
    EXPECT_TRUE(game->isContinue);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(CtrBlock::instance()->blockGroups.size(), rows - 4);
    EXPECT_FALSE(Popup()->buttonContinue->activeSelf());

    ASSERT_TRUE(PlayDriver::WaitForAim(h, 2.0f));
    EXPECT_FALSE(PlayFlow::ContinueOffered());
    EXPECT_FALSE(game->isGameOver);
    // The continue reopens the turn that was lost, so the number must not move on.
    EXPECT_EQ(game->turnCount, turn);
}

TEST_F(ContinuePopup, VideoThatDoesNotFinishLeavesOnlyTheNoThanksButton) {
    for (const int outcome : {1, 0}) {
        SCOPED_TRACE(outcome == 1 ? "skipped" : "failed");
        // A fresh scene makes the loss a first one again. A second loss in the same game would go
        // straight to the result without an offer.
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        LoseFirstAndWait();
        h.Ads().SetNextOutcome(outcome);
        ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
        h.Frame();
        EXPECT_FALSE(Popup()->buttonContinue->activeSelf());
        EXPECT_FALSE(Popup()->isClick);
        EXPECT_FALSE(CtrGame::instance()->isContinue);
        EXPECT_TRUE(PlayFlow::ContinueOffered());

        // Together with the 0.25 s already waited this reaches about 1.85 s, when the button has
        // finished popping in and can be tapped.
        h.Run(1.6f);
        ASSERT_FLOAT_EQ(Scale(Popup()->btnNoThanks), 1.0f);
        ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
        EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 3.0f));
    }
}

// Screen rectangles of the visible texts and buttons drawn on the card.
std::vector<Rect> ContentOn(const GameObject* card) {
    std::vector<Rect> out;
    std::vector<RectTransform*> rects;
    card->GetComponentsInChildren<RectTransform>(rects, false);
    // The card's own rectangle is left out, since it would put the lowest edge at the card's
    // bottom and let the margin check pass at any height.
    for (const RectTransform* r : rects)
        if (r->gameObject() != card && (r->GetComponent<Text>() || r->GetComponent<Button>()))
            out.push_back(r->ScreenRect());
    return out;
}

TEST_F(ContinuePopup, CardClosesUpAroundWhatIsLeftAndSaysTheVideoDidNotFinish) {
    for (const int outcome : {1, 0}) {
        SCOPED_TRACE(outcome == 1 ? "skipped" : "failed");
        h.LoadScene("3_Play");
        ASSERT_TRUE(PlayDriver::WaitForAim(h));
        LoseFirstAndWait();
        PopupContinue* popup = Popup();
        EXPECT_FALSE(popup->textVideoMissed->gameObject()->activeInHierarchy());
        h.Ads().SetNextOutcome(outcome);
        ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
        h.Run(2.0f);

        ASSERT_TRUE(popup->textVideoMissed->gameObject()->activeInHierarchy());
        EXPECT_EQ(popup->textVideoMissed->text, "The video did not finish.");
        const Rect card = popup->popupBg->GetComponent<RectTransform>()->ScreenRect();
        // Screen y grows upwards, so card.y is the bottom edge. Starting from the top edge means
        // that a card with no content at all fails the margin check instead of passing it.
        float lowest = card.y + card.height;
        for (const Rect& r : ContentOn(popup->popupBg)) {
            EXPECT_GE(r.y, card.y);
            EXPECT_LE(r.y + r.height, card.y + card.height);
            lowest = std::min(lowest, r.y);
        }
        // No empty band: the card ends a short margin below its lowest line.
        EXPECT_LT(lowest - card.y, card.height * 0.15f);

        // No thanks stays, just under the card, and still leads to the result.
        ASSERT_FLOAT_EQ(Scale(popup->btnNoThanks), 1.0f);
        const Rect way = popup->btnNoThanks->GetComponent<RectTransform>()->ScreenRect();
        // The button's top edge must lie below the card's bottom edge, with a gap under 15% of the
        // card's height: for a card 400 pixels high, less than 60.
        EXPECT_LT(way.y + way.height, card.y);
        EXPECT_LT(card.y - (way.y + way.height), card.height * 0.15f);
        ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/BtnNoThanks"));
        EXPECT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 3.0f));
    }
}

TEST_F(ContinuePopup, TappingContinueTwiceAsksForOneVideo) {
    LoseFirstAndWait();
    // Two direct calls with no frame between them, then a real tap: three requests in all, of
    // which one may reach the ad service. No outcome is set, so the harness's default applies, and
    // it counts as finished.
    Popup()->Click_Continue();
    Popup()->Click_Continue();
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    h.Run(0.5f);
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 1);
    EXPECT_TRUE(CtrGame::instance()->isContinue);
}

TEST_F(ContinuePopup, NoVideoReadyKeepsTheButtonForALaterTry) {
    LoseFirstAndWait();
    h.Ads().SetReady(kRewarded, false);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    h.Run(0.2f);
    EXPECT_TRUE(h.Logged("Rewarded video is not ready at the moment! Please try again later!"));
    EXPECT_EQ(h.Ads().ShownCount(kRewarded), 0);
    // A refused request must not use up the offer, so the button stays and the same tap works once
    // a video is ready.
    EXPECT_TRUE(Popup()->buttonContinue->activeSelf());
    EXPECT_FALSE(CtrGame::instance()->isContinue);

    h.Ads().SetReady(kRewarded, true);
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    h.Frame();
    EXPECT_TRUE(CtrGame::instance()->isContinue);
}

TEST_F(ContinuePopup, SecondGameOverGoesStraightToTheResultWithTheTurnReached) {
    LoseFirstAndWait();
    ASSERT_TRUE(h.Tap("PopupCanvas/PopupContinue/PopupBg/ButtonContinue"));
    ASSERT_TRUE(PlayDriver::WaitForAim(h, 2.0f));
    // Drops the sound of the first offer, so the zero count at the end speaks for the second loss
    // alone.
    h.ClearSounds();

    ASSERT_TRUE(PlayFlow::LoseGame(h));
    // Read while the play scene is still up; the result scene gets the number through PlayManager.
    const int reached = CtrGame::instance()->turnCount;
    EXPECT_FALSE(PlayFlow::ContinueOffered());
    ASSERT_TRUE(h.RunUntil([] { return PlayFlow::InScene("4_Result"); }, 3.0f));
    EXPECT_EQ(PlayManager::Instance()->turn, reached);
    EXPECT_EQ(Count("sound_continue_sfx_default"), 0);
}

}  // namespace
