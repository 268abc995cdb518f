/*
 * Checks how coin and gem grants behave on screen: the balance is stored at once, icons fly to the
 * counter, and the counter's label catches up afterwards. The fixture stores fixed balances, loads
 * the home scene and takes the pickup object and the counter from the common UI; its tests grant
 * an amount and step the harness through flight and count-up. The waits within a test add up, so
 * changing one shifts the later checks. The burst sizes need no scene, and the landing test builds
 * its own harness for each window shape.
 */
#include "shell/GetItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/GameData.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/GetItemObject.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

class PickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The totals expected below build on these balances: 1200 + 19 = 1219, 1200 + 150 = 1350
        // and 40 + 30 + 2000 = 2070.
        h.Prefs().SetInt("Coin", 1200);
        h.Prefs().SetInt("Gem", 40);
        h.LoadScene("2_Home");
        h.Frame();
        PlayManager* manager = PlayManager::Existing();
        ASSERT_TRUE(manager && manager->commonUI);
        item = manager->commonUI->_GetItem;
        display = manager->commonUI->_CoinGem;
        ASSERT_TRUE(item && display && item->_itemCoin && item->_itemGem);
        // Refreshing the counter here gives the tests a known label, "1,200", to tell an old total
        // from a new one.
        display->Show();
        display->SetCoin();
        display->SetGem();
    }

    std::string CoinLabel() const { return display->textCoin->text; }
    std::string GemLabel() const { return display->textGem->text; }
    // Pickup icons shown under the pickup object.
    int IconsShown() const {
        // Looks at direct children only. An icon resting inactive in the pool is not counted, and
        // an inactive parent brings the count to zero.
        int shown = 0;
        const Transform* t = item->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->activeInHierarchy()) ++shown;
        return shown;
    }
    int Played(std::string_view clip) const { return h.PlayCount(clip); }

    Harness h;
    // Neither pointer owns its object. Both are fetched once in SetUp and still used after other
    // scenes load, so the tests rely on the common UI outliving a scene change.
    GetItem* item = nullptr;
    CoinGem* display = nullptr;
};

}  // namespace

TEST(PickupRules, BurstSizeByAmount) {
    // The pairs sit on both sides of each step, because a step's upper bound still gets the
    // smaller burst: 10 gives 3 and 11 gives 5, 1000 gives 13 and 1001 gives 20.
    const std::pair<int, int> cases[] = {{1, 3},     {10, 3},    {11, 5},    {50, 5},      {51, 7},   {100, 7},
                                         {101, 9},   {150, 9},   {300, 9},   {301, 11},    {500, 11}, {501, 13},
                                         {1000, 13}, {1001, 20}, {2000, 20}, {1000000, 20}};
    for (const auto& [value, icons] : cases) EXPECT_EQ(GetItemObject::BurstSize(value), icons) << value;
}

TEST_F(PickupTest, FreeCoinRewardStoresAtOnceFliesFiveIconsAndCountsUpAfterTheFlight) {
    h.ClearSounds();
    item->GetCoin(19, {0.0f, -300.0f});
    EXPECT_EQ(GameData::Coin(), 1219) << "stored at once";
    EXPECT_EQ(CoinLabel(), "1,200") << "the label waits for the count-up";
    EXPECT_EQ(Played("sound_common_sfx_coin"), 1);
    h.Run(0.2f);
    // 19 lies in the step from 11 to 50, hence five icons.
    EXPECT_EQ(item->_itemCoin->flying(), 5);
    EXPECT_EQ(IconsShown(), 5);
    h.Run(0.3f);
    EXPECT_EQ(CoinLabel(), "1,200") << "still the old total 0.5 s after the grant";
    // 0.2 + 0.3 + 0.35 puts this at 0.85 s, just after the count starts, so the shown value must
    // still be below 1219.
    h.Run(0.35f);
    EXPECT_TRUE(display->countingCoin()) << "counting from 0.8 s";
    EXPECT_LT(display->shownCoin(), 1219);
    EXPECT_GE(display->shownCoin(), 1200);
    h.Run(0.55f);
    EXPECT_EQ(CoinLabel(), "1,219");
    EXPECT_FALSE(display->countingCoin());
    h.Run(0.3f);
    EXPECT_EQ(IconsShown(), 0) << "every icon went back to the pool";
    EXPECT_EQ(item->_itemCoin->flying(), 0);
}

TEST_F(PickupTest, LabelNeverRunsBackwardsWhenGrantsOverlap) {
    // A second grant during the first count-up retargets it: one writer, monotone label.
    item->GetGem(30, {0.0f, 0.0f});
    // 0.9 s is past the 0.8 s start of the count, so the second grant arrives while the label is
    // moving.
    h.Run(0.9f);
    ASSERT_TRUE(display->countingGem());
    item->GetGem(2000, {0.0f, 0.0f});
    EXPECT_EQ(GameData::Gem(), 2070);
    long long last = display->shownGem();
    for (int i = 0; i < 120; ++i) {
        h.Frame();
        // An equal value is allowed, since the label may stand still between frames; only a drop
        // fails.
        EXPECT_GE(display->shownGem(), last) << "frame " << i;
        last = display->shownGem();
    }
    EXPECT_EQ(GemLabel(), "2,070");
    h.Run(0.3f);
    EXPECT_EQ(IconsShown(), 0);
}

TEST_F(PickupTest, OutsideHomeAGrantUpdatesTheCounterWithoutFlights) {
    h.LoadScene("4_Result");
    h.Frame();
    item->GetCoin(150, {0.0f, 0.0f});
    EXPECT_EQ(GameData::Coin(), 1350);
    // No frame runs between the grant and this check, so the label has to change within the call
    // itself.
    EXPECT_EQ(CoinLabel(), "1,350");
    h.Run(0.5f);
    EXPECT_EQ(IconsShown(), 0);
    EXPECT_FALSE(item->busy());
}

TEST_F(PickupTest, LeavingHomeMidFlightEndsTheFlightsAndLeavesNoIcon) {
    for (const bool throughTheAppManager : {true, false}) {
        SCOPED_TRACE(throughTheAppManager ? "app manager load" : "direct load");
        h.LoadScene("2_Home");
        h.Frame();
        // Each round adds 400 to the same balance, 1600 and then 2000, which is why the label is
        // later compared with the stored total and not with fixed text.
        item->GetCoin(400, {0.0f, 0.0f});
        h.Run(0.25f);
        // Without an icon in the air the checks after the scene change would prove nothing.
        ASSERT_GT(item->flying(), 0);
        if (throughTheAppManager) {
            PlayManager::Existing()->LoadScene("3_Play");
            ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "3_Play"; }, 5.0f));
        } else {
            h.LoadScene("3_Play");
        }
        EXPECT_EQ(IconsShown(), 0) << "nothing left over the next screen";
        h.Run(1.5f);
        EXPECT_EQ(IconsShown(), 0);
        EXPECT_FALSE(item->busy());
        EXPECT_EQ(CoinLabel(), Utility::ChangeThousandsSeparator(GameData::Coin()));
    }
    for (const std::string& line : h.LogLines())
        EXPECT_EQ(line.find("despawn"), std::string::npos) << "no pool warning: " << line;
    // The next home visit makes a fresh pool and flies again.
    h.LoadScene("2_Home");
    h.Frame();
    item->GetGem(5, {0.0f, 0.0f});
    h.Run(0.25f);
    EXPECT_EQ(item->_itemGem->flying(), 3);
}

TEST_F(PickupTest, SmallAndLargeSizes) {
    display->SetSmallSize();
    h.Run(0.3f);
    EXPECT_NEAR(display->canvasGroup->alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(display->transform()->localScale().x, 0.9f, 1e-3f);
    display->SetLargeSize();
    // Starts from the small state, so it also shows that the large size undoes both the fade and
    // the scale.
    h.Run(0.3f);
    EXPECT_NEAR(display->canvasGroup->alpha, 1.0f, 1e-3f);
    EXPECT_NEAR(display->transform()->localScale().x, 1.0f, 1e-3f);
}

TEST(PickupLanding, IconsLandOnTheCounterAtEveryWindowShape) {
    const std::pair<int, int> shapes[] = {{540, 960}, {768, 1024}, {390, 844}};
    for (const auto& [width, height] : shapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The window size is fixed when the harness is built, so each shape needs its own harness
        // and the fixture cannot be used.
        Harness h(Harness::Options{.seed = 1, .dataDir = {}, .screenWidth = width, .screenHeight = height});
        h.LoadScene("2_Home");
        h.Frame();
        CommonUI* ui = PlayManager::Existing()->commonUI;
        ui->_CoinGem->Show();
        h.Frame();
        for (const bool coin : {true, false}) {
            coin ? ui->_GetItem->GetCoin(10, {}) : ui->_GetItem->GetGem(10, {});
            const GetItemObject* item = coin ? ui->_GetItem->_itemCoin : ui->_GetItem->_itemGem;
            const Text* label = coin ? ui->_CoinGem->textCoin : ui->_CoinGem->textGem;
            const Vector2 icon =
                label->transform()->parent()->Find("Icon")->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
            // No frame runs after the grant, so the landing point is already set by then. It is in
            // canvas units and has to be converted before it can be compared with the icon's
            // screen position.
            const Vector2 landing = ui->canvas->CanvasToScreen().Apply(item->last);
            EXPECT_NEAR(landing.x, icon.x, 2.0f) << (coin ? "coin" : "gem");
            EXPECT_NEAR(landing.y, icon.y, 2.0f) << (coin ? "coin" : "gem");
        }
    }
}
