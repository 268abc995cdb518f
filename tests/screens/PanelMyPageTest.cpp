/*
 * Drives the profile page and its icon carousel with taps, drags and back keys, then compares what
 * is shown with what is stored. The fixture lets Prepare write the profile first, starts home, and
 * keeps the pointers to home, page and carousel that its helpers share. From home a test opens the
 * page in info mode, and the Change button leads on to icon mode, where a swipe centres a
 * neighbouring icon and the button shown depends on whether that icon is chosen, owned or locked.
 * The tests after the fixture build a Harness of their own, since they need several start states
 * or real games.
 */
#include "screens/PanelMyPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/services/GameServices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/CtrHome.h"
#include "screens/HomeFlow.h"
#include "screens/MyInfo.h"
#include "screens/PanelMyPageScroll.h"
#include "screens/PanelMyPageScrollContent.h"
#include "screens/PopupBuy.h"
#include "services/ADManager.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

constexpr const char* kPage = "Canvas/PanelMyPage";
constexpr const char* kButtons = "Canvas/PanelMyPage/IconButtons";

// The home screen of a player with a nickname, menu shown; the profile page one tap away.
class MyPageTest : public ::testing::Test {
protected:
    // Profile values a test wants before home starts.
    virtual void Prepare() {}

    // Prepare has to run before home starts, so that the card and the page are built from the
    // values it stored. A fatal failure here makes GoogleTest skip the test body, so the tests use
    // home, page and scroll without checking them for null.
    void SetUp() override {
        Prepare();
        home = EnterHomeNamed(h, 0.6f);
        ASSERT_NE(home, nullptr);
        page = dynamic_cast<PanelMyPage*>(home->panelMyPage);
        ASSERT_NE(page, nullptr);
        scroll = page->panelMyPageScroll;
        ASSERT_NE(scroll, nullptr);
    }

    // Starts from the home menu, so the page must be closed when this is called. A failed ASSERT
    // returns from this helper only; the calling test goes on.
    void OpenPage() {
        ASSERT_TRUE(h.Tap("Canvas/Home/MyPage"));
        h.Run(0.6f);
        ASSERT_TRUE(page->isOpen);
    }

    // Includes OpenPage, so a test calls this from the home menu and not with the page already
    // open.
    void OpenIconMode() {
        OpenPage();
        ASSERT_TRUE(h.Tap(std::string(kPage) + "/Change"));
        h.Run(0.3f);
        ASSERT_TRUE(scroll->isOn);
    }

    Vector2 CarouselPoint() const { return h.ScreenPointOf(scroll->gameObject()); }

    // A press that moves dx screen pixels along x in one drag event, then lifts after the step.
    void Swipe(float dx) {
        // The start point is read once and used for all three pointer calls, so the distance moved
        // is exactly dx, which the 50 and 51 pixel cases depend on.
        const Vector2 from = CarouselPoint();
        h.PointerDown(from);
        h.Frame();
        h.PointerDrag(from + Vector2{dx, 0.0f});
        h.Frame();
        h.PointerUp(from + Vector2{dx, 0.0f});
        h.Frame();
        // Lets the step animation end. A running step blocks the next one, so without this wait a
        // second Swipe in a row could be lost.
        h.Run(0.3f);
    }

    int SwipeSounds() const { return h.PlayCount("sound_common_sfx_swipe"); }

    // Looks at the button's own active flag, not at its parents or its scale. A button that does
    // not exist counts as not shown.
    bool Shown(const std::string& name) const {
        const GameObject* object = h.Find(std::string(kButtons) + "/" + name);
        return object && object->activeSelf();
    }

    // Names of the choose / chosen / buy buttons that show now.
    std::vector<std::string> ShownButtons() const {
        // The result follows the order of this list, and tests compare the whole vector, so a
        // button left on by mistake fails them as surely as a missing one.
        std::vector<std::string> out;
        for (const char* name : {"Select", "Selected", "BuyCoin", "BuyGem", "BuyAds"})
            if (Shown(name)) out.push_back(name);
        return out;
    }

    std::string CardIcon() const {
        const Sprite* sprite = home->_MyInfo->imageIcon->sprite;
        return sprite ? sprite->name() : "";
    }

    // Moves left as the selection rises: with icon 2 centred it is minus two content widths.
    float StripX() const { return scroll->contentTransform->anchoredPosition.x; }

    Harness h;
    // Filled in by SetUp and not owned here; they point into the home screen that h is running.
    CtrHome* home = nullptr;
    PanelMyPage* page = nullptr;
    PanelMyPageScroll* scroll = nullptr;
};

TEST_F(MyPageTest, AFreshProfileOwnsAndShowsIconZeroOnTheCardAndThePage) {
    // The default of -1 tells a missing key from a stored 0, which is itself a valid icon.
    EXPECT_EQ(h.Prefs().GetInt("Select_Icon", -1), -1) << "nothing is stored before the page is built";
    ASSERT_NE(home->_MyInfo, nullptr);
    EXPECT_TRUE(home->_MyInfo->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(home->_MyInfo->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(CardIcon(), "profile_00");
    EXPECT_EQ(home->_MyInfo->textName->text, "Tester");

    OpenPage();
    // The first icon counts as owned through the same kind of key that a purchase writes, so its
    // unlock must be stored without anything being bought.
    EXPECT_EQ(h.Prefs().GetInt("Icon_Unlock0"), 1);
    EXPECT_EQ(scroll->selectNum, 0);
    EXPECT_EQ(scroll->selectIcon, scroll->contents[0]);
    EXPECT_FALSE(scroll->isOn) << "the page opens in info mode";
    EXPECT_TRUE(h.Find(std::string(kPage) + "/Change")->activeSelf());
    // Info mode: only the chosen icon, in the smaller frame.
    for (size_t i = 0; i < scroll->contents.size(); ++i)
        EXPECT_EQ(scroll->contents[i]->gameObject()->activeSelf(), i == 0) << "icon " << i;
    // The frame's scale tells the two modes apart: 0.85 in info mode here, and 1 after Change is
    // tapped below.
    EXPECT_FLOAT_EQ(scroll->centerTransform->localScale().x, 0.85f);

    ASSERT_TRUE(h.Tap(std::string(kPage) + "/Change"));
    h.Run(0.3f);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Selected"});
    EXPECT_TRUE(scroll->contents[0]->selectFrame->activeSelf());
    EXPECT_FLOAT_EQ(page->myInfoGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(scroll->centerTransform->localScale().x, 1.0f);
}

class MyPageCardTest : public MyPageTest {
    void Prepare() override {
        h.Prefs().SetInt("PlayerLevel", 2);
        h.Prefs().SetFloat("PlayerExp", 2501.0f);  // half of level 2's 5,002
    }
};

TEST_F(MyPageCardTest, TheCardFadesInWithLevelAndTheExpBarGrownToTheStoredExp) {
    const MyInfo* card = home->_MyInfo;
    EXPECT_EQ(card->textLv->text, "Lv. 2");
    // 2501 of 5002 is 0.5. The small tolerance leaves room for float rounding.
    EXPECT_NEAR(card->slider->value(), 0.5f, 1e-4f);
    OpenPage();
    EXPECT_EQ(page->textLevel->text, "2");
    EXPECT_NEAR(page->sliderExpBar->value(), 0.5f, 1e-4f);
}

TEST_F(MyPageTest, ASwipeStepsOnlyBeyondFiftyPixelsAndNeverPastEitherEnd) {
    OpenIconMode();
    struct Case {
        float dx;
        int expected;
        const char* what;
    };
    // The cases run on one carousel and each starts where the one before it ended: the selection
    // goes 0, 0, 1, 2, 1, 1. Reordering or removing a row changes what the later rows must expect.
    const Case cases[] = {
        {-50.0f, 0, "exactly 50 px left does not step"},
        {50.0f, 0, "right on the first icon does nothing"},
        {-51.0f, 1, "51 px left steps to the next icon"},
        {-300.0f, 2, "one step per press however far it goes"},
        {51.0f, 1, "51 px right steps back"},
        {50.0f, 1, "exactly 50 px right does not step"},
    };
    int sounds = SwipeSounds();
    int selectNum = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Swipe(c.dx);
        EXPECT_EQ(scroll->selectNum, c.expected);
        // Exactly one sound for a step and none for a refused swipe. The step is worked out from
        // the previous expected selection, so -300 px, going from 1 to 2, must add one sound, and
        // the last 50 px, staying at 1, none.
        EXPECT_EQ(SwipeSounds() - sounds, c.expected != selectNum ? 1 : 0);
        sounds = SwipeSounds();
        selectNum = c.expected;
        EXPECT_FLOAT_EQ(StripX(), -scroll->contentSizeWidth * static_cast<float>(c.expected));
    }
    // The centred icon is drawn on top at full size; its neighbours are smaller.
    const PanelMyPageScrollContent* centred = scroll->contents[1];
    EXPECT_FLOAT_EQ(centred->transform()->localScale().x, 1.0f);
    // Later siblings are drawn over earlier ones, so being the last child puts the centred icon on
    // top.
    EXPECT_EQ(centred->transform()->GetSiblingIndex(), centred->transform()->parent()->childCount() - 1);
    EXPECT_FLOAT_EQ(scroll->contents[2]->transform()->localScale().x, 0.8f);

    // The last icon: a swipe on toward the end does nothing, and makes no sound.
    while (scroll->selectNum < static_cast<int>(scroll->contents.size()) - 1) Swipe(-120.0f);
    // The swipes of the loop above made sounds of their own, so the count is taken afresh before
    // the swipe that must stay silent.
    sounds = SwipeSounds();
    Swipe(-200.0f);
    EXPECT_EQ(scroll->selectNum, 11);
    EXPECT_EQ(SwipeSounds(), sounds);
}

TEST_F(MyPageTest, AHeldPressStepsOncePerStepAnimation) {
    OpenIconMode();
    const Vector2 from = CarouselPoint();
    h.PointerDown(from);
    h.Frame();
    // Drag events every frame for 0.2 s beyond the threshold: the running step blocks the next.
    for (int i = 1; i <= 12; ++i) {
        // The offsets run from -61 to -72, all beyond the 50 pixel threshold, so each of these
        // events would ask for a step if none were running.
        h.PointerDrag(from + Vector2{-60.0f - static_cast<float>(i), 0.0f});
        h.Frame();
    }
    EXPECT_EQ(scroll->selectNum, 1);
    // Still held after the step ended: the press steps again.
    for (int i = 0; i < 12; ++i) {
        // Offsets -81 to -92. From the first drag event at -61 to the last one here the pointer
        // moves only 31 pixels, so the second step comes from the distance to the press point and
        // not from another 50 pixels of travel.
        h.PointerDrag(from + Vector2{-80.0f - static_cast<float>(i), 0.0f});
        h.Frame();
    }
    EXPECT_EQ(scroll->selectNum, 2);
    h.PointerUp(from + Vector2{-100.0f, 0.0f});
    h.Run(0.3f);
    EXPECT_FALSE(scroll->isAnim);
    EXPECT_FALSE(scroll->isDragging);
}

// Icon 2 is owned but not chosen, with the locked icon 1 between it and icon 0, so one carousel
// holds chosen, owned and locked icons.
class MyPageOwnedTest : public MyPageTest {
    void Prepare() override { h.Prefs().SetInt("Icon_Unlock2", 1); }
};

TEST_F(MyPageOwnedTest, ChoosingAnIconThenCloseLeavesIconModeFirstAndTheCardShowsIt) {
    OpenIconMode();
    Swipe(-100.0f);
    Swipe(-100.0f);
    ASSERT_EQ(scroll->selectNum, 2);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Select"});
    ASSERT_TRUE(h.Tap(std::string(kButtons) + "/Select"));
    EXPECT_EQ(h.Prefs().GetInt("Select_Icon"), 2);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Selected"});
    EXPECT_TRUE(scroll->contents[2]->selectFrame->activeSelf());
    EXPECT_FALSE(scroll->contents[0]->selectFrame->activeSelf());

    // Close is tapped twice in this test. The first tap must bring back info mode with only the
    // newly chosen icon active, and the second closes the page.
    ASSERT_TRUE(h.Tap(std::string(kPage) + "/Close"));
    h.Run(0.4f);
    EXPECT_TRUE(page->isOpen) << "the first close only leaves icon mode";
    EXPECT_FALSE(scroll->isOn);
    EXPECT_FLOAT_EQ(page->myInfoGroup->alpha, 1.0f);
    // Leaving icon mode hides the button group by scaling it to zero, so the active flags of the
    // buttons in it do not tell that it is hidden.
    EXPECT_FLOAT_EQ(page->iconButtons->localScale().x, 0.0f);
    EXPECT_TRUE(scroll->contents[2]->gameObject()->activeSelf());
    EXPECT_FALSE(scroll->contents[0]->gameObject()->activeSelf());

    ASSERT_TRUE(h.Tap(std::string(kPage) + "/Close"));
    h.Run(0.8f);
    EXPECT_FALSE(page->isOpen);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_EQ(CardIcon(), "profile_02");
}

TEST_F(MyPageOwnedTest, EachCentredIconShowsExactlyOneButtonAndOwnedIconsNoPrice) {
    OpenIconMode();
    const int count = static_cast<int>(scroll->contents.size());
    ASSERT_EQ(count, 12);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        // Each turn relies on the swipe at the end of the one before having moved exactly one
        // icon; stopping here keeps a lost swipe from giving misleading failures for the icons
        // after it.
        ASSERT_EQ(scroll->selectNum, i);
        const PanelMyPageScrollContent* icon = scroll->contents[static_cast<size_t>(i)];
        // Icon 0 is owned from the start and icon 2 through Prepare; the other ten carry the lock
        // mark.
        EXPECT_EQ(icon->lockMark->activeSelf(), i != 0 && i != 2);
        const std::vector<std::string> shown = ShownButtons();
        // Fatal, because the branches below read shown[0], which must not happen on an empty
        // vector.
        ASSERT_EQ(shown.size(), 1u);
        if (i == 0) {
            EXPECT_EQ(shown[0], "Selected");
        } else if (i == 2) {
            EXPECT_EQ(shown[0], "Select") << "owned after a priced icon was centred: no buy button";
        } else {
            // Every locked icon can be bought with coins or gems.
            ASSERT_TRUE(icon->costType == CostType::Coin || icon->costType == CostType::Gem);
            EXPECT_GT(icon->cost, 0);
            const bool coin = icon->costType == CostType::Coin;
            EXPECT_EQ(shown[0], coin ? "BuyCoin" : "BuyGem");
            const Text* price = coin ? scroll->textCostCoin : scroll->textCostGem;
            EXPECT_EQ(price->text, std::to_string(icon->cost));
        }
        // No swipe after the last icon, where there is nothing further to step to.
        if (i + 1 < count) Swipe(-100.0f);
    }
    // And back over the owned one from the locked side.
    Swipe(100.0f);
    while (scroll->selectNum > 2) Swipe(100.0f);
    // Coming back, icon 3 was centred just before icon 2, so a buy button left over from a locked
    // icon would show up here as well.
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Select"});
}

TEST_F(MyPageTest, BuyingNeedsTheFullPriceAndTheExactBalanceBuys) {
    struct Case {
        const char* key;
        int steps;  // swipes from icon 0 to the icon
        const char* button;
    };
    const Case cases[] = {{"Coin", 1, "BuyCoin"}, {"Gem", 8, "BuyGem"}};
    OpenIconMode();
    // The position carries over between the cases: one swipe reaches icon 1, then seven more reach
    // icon 8. The cases must therefore stay in rising order of steps.
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        while (at < c.steps) {
            Swipe(-100.0f);
            ++at;
        }
        const PanelMyPageScrollContent* icon = scroll->contents[static_cast<size_t>(c.steps)];
        const std::string unlockKey = "Icon_Unlock" + std::to_string(c.steps);

        // One short: refused with a toast and the error sound, nothing opens or changes.
        h.Prefs().SetInt(c.key, icon->cost - 1);
        // Clears the sounds of the swipes, so that the last sound played can only come from the
        // refused tap.
        h.ClearSounds();
        ASSERT_TRUE(h.Tap(std::string(kButtons) + "/" + c.button));
        const PopupBuy* popup = dynamic_cast<PopupBuy*>(home->_PopupBuy);
        EXPECT_FALSE(popup->isOpen());
        EXPECT_EQ(PlayManager::Existing()->commonUI->textToast->text,
                  std::string(c.key) == "Coin" ? "Not enough coin." : "Not enough gem.");
        ASSERT_FALSE(h.SoundsPlayed().empty());
        EXPECT_EQ(h.SoundsPlayed().back().clip, "sound_common_sfx_error");
        EXPECT_EQ(h.Prefs().GetInt(unlockKey), 0);

        // The exact price: the popup shows the icon, OK takes the price and unlocks it.
        h.Prefs().SetInt(c.key, icon->cost);
        ASSERT_TRUE(h.Tap(std::string(kButtons) + "/" + c.button));
        h.Run(0.3f);
        ASSERT_TRUE(popup->isOpen());
        EXPECT_EQ(popup->textTitle->text, "Get?");
        // The sprite number is padded to two digits: icon 8 is profile_08, while its unlock key is
        // Icon_Unlock8 without padding.
        EXPECT_EQ(popup->imageIcon->sprite->name(),
                  "profile_" + std::string(c.steps < 10 ? "0" : "") + std::to_string(c.steps));
        EXPECT_EQ(popup->textPrice->text, "Profile icon, " + Utility::ChangeThousandsSeparator(icon->cost));
        EXPECT_EQ(popup->imagePrice->sprite, LoadSprite(std::string(c.key) == "Coin" ? "coin" : "gem"));
        EXPECT_TRUE(popup->imagePrice->gameObject()->activeInHierarchy());
        ASSERT_TRUE(h.Tap("PopupBuy/Root/Popup/OK"));
        h.Run(0.2f);
        // The balance was set to exactly the price, so taking the full price once leaves 0.
        EXPECT_EQ(h.Prefs().GetInt(c.key), 0);
        EXPECT_EQ(h.Prefs().GetInt(unlockKey), 1);
        EXPECT_EQ(h.Prefs().GetInt("Select_Icon"), 0) << "bought, not chosen";
        EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Select"});
        EXPECT_FALSE(icon->lockMark->activeSelf()) << "an icon bought loses its lock mark";
    }
}

TEST_F(MyPageTest, ABackKeyInMidSwipeNeverLeavesTheCarouselDead) {
    OpenIconMode();
    const Vector2 from = CarouselPoint();
    h.PointerDown(from);
    h.Frame();
    h.PointerDrag(from + Vector2{-120.0f, 0.0f});
    h.Frame();
    // One frame after the drag the step is still running and the press is still down. Without
    // both, the back key below would not meet the state this test is about.
    ASSERT_TRUE(scroll->isAnim);
    ASSERT_TRUE(scroll->isDragging);
    // The back key while the press is down and the step runs: back to info mode.
    h.PressBack();
    h.Frame();
    EXPECT_TRUE(page->isOpen);
    EXPECT_FALSE(scroll->isOn);
    EXPECT_FALSE(scroll->isAnim);
    EXPECT_FALSE(scroll->isDragging);
    h.Run(0.4f);
    // Icon 0 is still the chosen one, so the strip must rest at 0 even though the cut step was on
    // its way to icon 1.
    EXPECT_FLOAT_EQ(StripX(), 0.0f) << "the cut step does not drift the strip off the chosen icon";
    // A second back key closes the page with the finger still down; it lifts elsewhere.
    h.PressBack();
    h.Run(0.6f);
    EXPECT_FALSE(page->isOpen);
    // The lift arrives when the page is already closed, so the carousel cannot count on it to end
    // the drag.
    h.PointerUp(from + Vector2{-120.0f, 0.0f});
    h.Run(0.6f);

    // Open again: the carousel swipes.
    OpenIconMode();
    Swipe(-100.0f);
    EXPECT_EQ(scroll->selectNum, 1);
}

}  // namespace

// A stored Select_Icon that indexes no icon shows icon 0 and is left as it is.
TEST(MyPageBadIconTest, ABadSelectIconShowsIconZeroAndKeepsTheKey) {
    // Valid indexes are 0 to 11: 12 is the first one past the end, 99 lies far beyond it and -1
    // just below the start.
    for (const int stored : {12, 99, -1}) {
        SCOPED_TRACE("Select_Icon " + std::to_string(stored));
        Harness h;
        h.Prefs().SetInt("Select_Icon", stored);
        CtrHome* home = EnterHomeNamed(h, 0.6f);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->_MyInfo->imageIcon->sprite->name(), "profile_00");
        ASSERT_TRUE(h.Tap("Canvas/Home/MyPage"));
        h.Run(0.6f);
        auto* page = dynamic_cast<PanelMyPage*>(home->panelMyPage);
        EXPECT_EQ(page->panelMyPageScroll->selectNum, 0);
        EXPECT_EQ(page->panelMyPageScroll->selectIcon, page->panelMyPageScroll->contents[0]);
        EXPECT_EQ(h.Prefs().GetInt("Select_Icon"), stored);
        // The log has to name the bad value, so the fallback to icon 0 does not pass silently.
        EXPECT_GT(h.LoggedCount("Select_Icon " + std::to_string(stored)), 0);
    }
}

// Two real games, then the page: the lifetime counters add up, the highest combo is the best one.
TEST(MyPagePlayedTest, ThePageShowsTheLifetimeCountersOfPlayedGames) {
    Harness::Options options;
    // The same fixed seed goes to the harness and to the player, so that the games can be
    // repeated.
    options.seed = 11;
    Harness h(options);
    // This test loads the play scene directly and skips EnterHomeNamed, so it stores the name
    // itself; without one, home would later put up the name popup in place of its menu.
    h.Prefs().SetString("NickName", "Tester");
    AutoPlayOptions play;
    play.games = 2;
    play.seed = 11;
    play.maxTurns = 12;
    AutoPlayer player(play);
    ADManager::Instance();
    h.LoadScene("3_Play");
    std::vector<int> combos;
    bool inResult = false;
    const bool done = h.RunUntil(
        [&] {
            player.Step();
            const bool result = SceneManager::ActiveSceneName() == "4_Result";
            // Takes the combo only on the first frame of the result scene. The scene stays up for
            // many frames: seen as no, yes, yes, no, yes, it gives two entries, one per game.
            if (result && !inResult) combos.push_back(PlayManager::Existing()->countHighestCombo);
            inResult = result;
            return player.done();
        },
        1200.0f);
    ASSERT_TRUE(done);
    ASSERT_FALSE(player.failed()) << player.failure();
    ASSERT_EQ(combos.size(), 2u);
    int blocks = 0;
    // The player's own records give the block total, a count to hold against the stored lifetime
    // counter.
    for (const GameRecord& game : player.games()) blocks += game.blocks;

    h.LoadScene("2_Home");
    h.Run(0.6f);
    ASSERT_TRUE(h.Tap("Canvas/Home/MyPage"));
    h.Run(0.6f);
    // Fetched only after the scene is loaded and has run, since the current screen before that was
    // not home.
    auto* home = dynamic_cast<CtrHome*>(PlayManager::Existing()->currentBase());
    auto* page = dynamic_cast<PanelMyPage*>(home->panelMyPage);
    ASSERT_TRUE(page->isOpen);
    // The highest combo is a maximum and not a sum: games with 5 and 3 must give 5, where the
    // block counter adds up.
    const int highest = std::max(combos[0], combos[1]);
    EXPECT_GT(highest, 0) << "real games break blocks in combos";
    EXPECT_EQ(h.Prefs().GetInt("CountHighestCombo"), highest);
    EXPECT_EQ(page->textCountHighestCombo->text, std::to_string(highest));
    EXPECT_EQ(page->textCountPlay->text, "2");
    EXPECT_EQ(h.Prefs().GetInt("CountBreakBricks"), blocks);
    EXPECT_EQ(page->textCountBreakBricks->text, std::to_string(blocks)) << "fewer than 1,000 in two short games";
    EXPECT_EQ(page->textCountAllClear->text, std::to_string(h.Prefs().GetInt("CountAllClear")));
    EXPECT_EQ(page->textCountLuckyBonus->text, std::to_string(h.Prefs().GetInt("CountLuckyBonus")));
    EXPECT_EQ(page->textBestScore->text, Utility::ChangeThousandsSeparator(h.Prefs().GetInt("BestScore")));
    EXPECT_EQ(page->textTurn->text, "TURN " + std::to_string(h.Prefs().GetInt("BestTurn")));
}

// The achievements screen from the profile page: signed in it opens, signed out the button
// shows nothing.
TEST(MyPageAchievementsTest, ThePageOpensTheAchievementsScreenWhenSignedIn) {
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        Harness h;
        // Set before home is entered, so that sign-in already has this result when the page opens;
        // the assertion below confirms it.
        h.GameServices().SetSignInResult(signedIn);
        EnterHomeNamed(h, 0.6f);
        ASSERT_EQ(GameServices::IsAuthenticated(), signedIn);
        ASSERT_TRUE(h.Tap("Canvas/Home/MyPage"));
        h.Run(0.6f);
        ASSERT_TRUE(h.Tap(std::string(kPage) + "/MyInfoGroup/Achievements"));
        h.Run(0.2f);
        // The signed-out pass expects 0 although the signed-in pass before it showed the screen
        // once, so the count has to start over with each new Harness.
        EXPECT_EQ(GameServices::AchievementsShownCount(), signedIn ? 1 : 0);
    }
}
