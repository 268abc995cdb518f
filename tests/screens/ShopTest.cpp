/*
 * Drives the coin and gem shop through simulated taps and frames, then reads back stored balances,
 * labels, toasts and sounds. A coin pack goes from the tap to a confirmation popup, and its OK
 * trades gems for coins; a gem pack goes to the store, whose answer arrives on a later frame and
 * grants the gems. Free rewards hang on the outcome of a video. Balances are often written
 * straight into the prefs between steps, to show that a check is made again at the moment of
 * payment or grant.
 */
#include "screens/PanelShop.h"
#include "shell/Refusal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/services/Purchase.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/GameData.h"
#include "profile/Products.h"
#include "profile/Settings.h"
#include "profile/Wallet.h"
#include "screens/EconomyFixture.h"
#include "services/ADManager.h"
#include "shell/GetItem.h"
#include "shell/GetItemObject.h"

namespace {

using Outcome = Harness::PurchasesControl::Outcome;

// Starts each test with the shop already open.
class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        OpenShop();
        // Setting up and opening the shop may play sounds; clearing them lets a test count just
        // its own.
        h.ClearSounds();
    }
    // Keeps the products the store has answered for, in order, and drops the outcomes. A failed or
    // cancelled purchase is therefore in the list too.
    std::vector<std::string> Answered() const {
        std::vector<std::string> out;
        for (const auto& [product, outcome] : h.Purchases().Answered()) out.push_back(product);
        return out;
    }
};

}  // namespace

TEST_F(ShopTest, FreeCoinRewardFliesFromTheFreeButtonAndCountsUpLater) {
    // 1200 plus the reward of 19 makes the 1219 awaited below. The prefs are written behind the
    // screen's back, so the label is refreshed by hand.
    h.Prefs().SetInt("Coin", 1200);
    ui->_CoinGem->SetCoin();
    Tap("Canvas/PanelShop/FreeCoin");
    ASSERT_TRUE(shop->Popuprewardvideocoin->activeSelf()) << "the video offer opens";
    // Video outcomes are numbers here: 2 is a finished video, 1 a skipped one and 0 a failed one.
    h.Ads().SetNextOutcome(2);
    Tap("Canvas/PanelShop/PopupRewardvideoCoin/Card/Watch");
    ASSERT_TRUE(h.RunUntil([&] { return Coin() == 1219; }, 1.0f));
    EXPECT_FALSE(shop->Popuprewardvideocoin->activeSelf());
    GetItem* item = ui->_GetItem;
    // The button's position is converted into the item's own space, because the two sit under
    // different parents and their raw coordinates cannot be compared.
    const Vector2 button = item->LocalPointOf(shop->freeList[1]->GetComponent<RectTransform>());
    EXPECT_NEAR(item->_itemCoin->first.x, button.x, 0.5f);
    EXPECT_NEAR(item->_itemCoin->first.y, button.y, 0.5f);
    h.Run(0.2f);
    EXPECT_EQ(item->_itemCoin->flying(), 5);
    // The stored balance is already 1219 while the label still shows the old amount: the reward is
    // saved first and the coins in flight are only its picture. The label catches up within the
    // next 1.3 seconds.
    EXPECT_EQ(CoinLabel(), "1,200");
    h.Run(1.3f);
    EXPECT_EQ(CoinLabel(), "1,219");

    // A skipped video grants nothing.
    h.Ads().SetNextOutcome(1);
    Tap("Canvas/PanelShop/FreeGem");
    Tap("Canvas/PanelShop/PopupRewardvideo/Card/Watch");
    h.Run(0.5f);
    EXPECT_EQ(Gem(), 0);
    EXPECT_TRUE(shop->Popuprewardvideo->activeSelf()) << "the offer stays up";
}

// A video that grants nothing says so: skipped, failed, or none to show.
TEST_F(ShopTest, AFreeRewardVideoThatGrantsNothingSaysSoWithAToast) {
    struct Case {
        int outcome;  // -1: no video ready
        std::string_view toast;
    };
    for (const Case c : {Case{1, ADManager::kSkippedNotice}, Case{0, ADManager::kFailedNotice},
                         Case{-1, ADManager::kNotReadyNotice}}) {
        SCOPED_TRACE(c.outcome);
        // Emptied for every case, so that a toast left by the case before cannot pass for this
        // one's.
        ui->textToast->text.clear();
        // For -1 the placement is marked not ready and no outcome is queued, since no video will
        // run to use it up.
        h.Ads().SetReady(Settings::kRewardedPlacement, c.outcome >= 0);
        if (c.outcome >= 0) h.Ads().SetNextOutcome(c.outcome);
        Tap("Canvas/PanelShop/FreeGem");
        Tap("Canvas/PanelShop/PopupRewardvideo/Card/Watch");
        h.Run(0.5f);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(Gem(), 0);
        h.Run(2.0f);
    }
    // A finished one grants, and tells no such thing.
    ui->textToast->text.clear();
    h.Ads().SetReady(Settings::kRewardedPlacement, true);
    h.Ads().SetNextOutcome(2);
    Tap("Canvas/PanelShop/FreeGem");
    Tap("Canvas/PanelShop/PopupRewardvideo/Card/Watch");
    h.Run(0.5f);
    // The three cases above granted nothing, so the 3 gems come from this one video.
    EXPECT_EQ(Gem(), 3);
    EXPECT_EQ(Toast(), "");
}

// Pack 0 costs 20 gems and gives 150 coins. With 19 gems the popup stays shut; with exactly 20 it
// opens and the purchase leaves 0, so the price may use up the whole balance.
TEST_F(ShopTest, CoinPackNeedsItsPriceInGems) {
    struct Case {
        int gems;
        bool buys;
    };
    for (const Case c : {Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.gems);
        h.Prefs().SetInt("Gem", c.gems);
        h.Prefs().SetInt("Coin", 0);
        h.ClearSounds();
        Tap("Canvas/PanelShop/CoinPack0");
        EXPECT_EQ(popup->isOpen(), c.buys);
        if (c.buys) {
            EXPECT_EQ(popup->textTitle->text, "Get Coins?");
            EXPECT_EQ(popup->textValue->text, "150");
            // Under the title: what is bought and its price, the gem after it, centred together.
            EXPECT_EQ(PriceLine(), "150 coins, 20");
            EXPECT_EQ(PriceIcon(), LoadSprite("gem"));
            const RectTransform* words = popup->textPrice->rectTransform();
            const RectTransform* gem = popup->imagePrice->rectTransform();
            // Positions are taken as centres. Words centred at -20 and 100 wide span -70 to 30; a
            // gem centred at 55 and 30 wide spans 40 to 70. The gem starts right of the words, and
            // the outer edges -70 and 70 mirror each other, so the pair is centred on 0.
            const float right = words->anchoredPosition.x + popup->textPrice->preferredWidth() * 0.5f;
            EXPECT_GT(gem->anchoredPosition.x - gem->sizeDelta.x * 0.5f, right);
            EXPECT_NEAR(words->anchoredPosition.x - popup->textPrice->preferredWidth() * 0.5f,
                        -(gem->anchoredPosition.x + gem->sizeDelta.x * 0.5f), 1.0f);
            TapOK();
            EXPECT_EQ(PriceLine(), "") << "closing empties the line";
            EXPECT_EQ(Gem(), 0);
            EXPECT_EQ(Coin(), 150);
            EXPECT_FALSE(popup->isOpen());
        } else {
            EXPECT_EQ(Toast(), "Not enough gem.");
            // The sounds are cleared at the top of each case, so 1 means a single error sound for
            // this tap.
            EXPECT_EQ(Played("sound_common_sfx_error"), 1);
            EXPECT_EQ(Gem(), 19);
            EXPECT_EQ(Coin(), 0);
        }
        h.Run(2.0f);
    }
}

TEST_F(ShopTest, PopupHoldsOnePurchaseIsModalAndCancelsByButtonOrBackKey) {
    h.Prefs().SetInt("Gem", 500);
    // Two requests before OK: the second replaces the first, one OK buys one pack.
    shop->Click_BuyCoin(0);
    // Called directly, since a tap could not reach the second pack behind the open popup.
    shop->Click_BuyCoin(1);
    TapOK();
    // Pack 1 costs 50 gems and gives 400 coins: 500 - 50 = 450. Had both packs been bought, the
    // totals would be 430 and 550.
    EXPECT_EQ(Gem(), 450);
    EXPECT_EQ(Coin(), 400);

    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "cancel button");
        Tap("Canvas/PanelShop/CoinPack2");
        ASSERT_TRUE(popup->isOpen());
        // A tap on a pack behind the popup reaches nothing.
        Tap("Canvas/PanelShop/GemPack0");
        // Neither an answered purchase nor one under way: the tap did not start anything that
        // could finish later.
        EXPECT_TRUE(h.Purchases().Answered().empty());
        EXPECT_FALSE(Purchase::isBusy());
        if (byBackKey) {
            h.PressBack();
            h.Frame();
        } else {
            TapCancel();
        }
        EXPECT_FALSE(popup->isOpen());
        // The stored action has to go with the popup, or a later OK could still buy the cancelled
        // pack.
        EXPECT_FALSE(popup->hasAction());
        EXPECT_TRUE(shop->isOpen) << "the back key closed the popup, not the panel under it";
        EXPECT_EQ(Gem(), 450);
        EXPECT_EQ(Coin(), 400);
    }
    // The next confirmation buys only what it was opened for.
    Tap("Canvas/PanelShop/CoinPack0");
    TapOK();
    // One pack 0 on top of the earlier totals: 450 - 20 = 430 gems and 400 + 150 = 550 coins.
    // Anything left over from the two cancelled popups would show here.
    EXPECT_EQ(Gem(), 430);
    EXPECT_EQ(Coin(), 550);
}

TEST_F(ShopTest, OkChecksTheBalanceAgain) {
    // Exactly the price, so the first check passes and the popup opens. The drop to 5 can then be
    // caught only by a second check on OK, which must leave both balances untouched.
    h.Prefs().SetInt("Gem", 20);
    Tap("Canvas/PanelShop/CoinPack0");
    ASSERT_TRUE(popup->isOpen());
    h.Prefs().SetInt("Gem", 5);  // spent elsewhere meanwhile
    TapOK();
    EXPECT_EQ(Gem(), 5);
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(Toast(), "Not enough gem.");
}

TEST_F(ShopTest, GemPackIsGrantedOnlyAfterTheStoreReportsSuccess) {
    struct Case {
        Outcome outcome;
        int gems;
        const char* toast;
    };
    // Success has to come last: each round expects 0 gems before the store answers, and the 80
    // granted by a success would stay for the rounds after it.
    const Case cases[] = {{Outcome::Failure, 0, "Purchase failed."},
                          {Outcome::Cancel, 0, "Purchase cancelled."},
                          {Outcome::Success, 80, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        ui->textToast->text.clear();
        h.Purchases().SetNextOutcome(c.outcome);
        shop->Click_BuyGem(1);
        EXPECT_EQ(Gem(), 0) << "nothing before the store answers";
        // The store's answer is delivered during this frame.
        h.Frame();
        EXPECT_EQ(Gem(), c.gems);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_TRUE(h.Purchases().PendingTokens().empty()) << "granted and finished, or never issued";
        h.Run(2.0f);
    }
    EXPECT_EQ(GemLabel(), "80");
    // Three rounds, three answers for the same product: the failure and the cancellation count as
    // answers as well.
    EXPECT_EQ(Answered(), (std::vector<std::string>(3, std::string(Products::kGemPacks[1].product))));
}

TEST_F(ShopTest, SecondTapOnAGemPackDuringAPurchaseDoesNothing) {
    shop->Click_BuyGem(0);
    // A different pack is refused like the same one: the block covers any purchase under way, not
    // just a repeat. Only the 30 gems of pack 0 arrive.
    shop->Click_BuyGem(5);
    shop->Click_BuyGem(0);
    h.Run(0.2f);
    EXPECT_EQ(Gem(), 30);
    EXPECT_EQ(Answered(), std::vector<std::string>{std::string(Products::kGemPacks[0].product)});
}

TEST_F(ShopTest, AGrantedTokenIsNeverGrantedAgain) {
    shop->Click_BuyGem(2);
    h.Run(0.2f);
    ASSERT_EQ(Gem(), 170);
    ASSERT_EQ(h.Purchases().Answered().size(), 1u);
    // The purchase is still listed after its grant, so its token can be read here and handed in
    // again below.
    const std::string token = Purchase::Purchases()[0].token;
    EXPECT_TRUE(Wallet::PurchaseGranted(token));
    // The store hands the same answer in again (say, a repeat delivery): nothing is added.
    PanelShop::GrantPurchase(Purchase::Purchases()[0]);
    EXPECT_EQ(Gem(), 170);
    // The wallet itself refuses the token, so the guard holds for callers that do not go through
    // the panel.
    EXPECT_EQ(Wallet::GrantPurchase(token, 170), Wallet::Grant::AlreadyGranted);
    EXPECT_EQ(Gem(), 170);
}

TEST_F(ShopTest, APaidPackTheBalanceCannotHoldWholeIsRefusedBeforePayment) {
    // The largest int. A gem balance of kTop - 70 has room for 70 and the pack brings 80, which is
    // 10 too many; coins at kTop - 140 have room for 140 and the pack brings 150.
    constexpr int kTop = 2147483647;
    // Gem pack 1 (80 gems) on a balance 10 short of the top; coin pack 0 (150 coins) likewise.
    h.Prefs().SetInt("Gem", kTop - 70);
    shop->Click_BuyGem(1);
    h.Run(0.2f);
    EXPECT_TRUE(h.Purchases().Answered().empty()) << "the store is never asked";
    EXPECT_EQ(Gem(), kTop - 70);
    EXPECT_EQ(Toast(), Refusal::kNoRoomForGems);

    h.Run(2.0f);
    // Exactly the price of coin pack 0, so the refusal can come only from the lack of room for the
    // coins.
    h.Prefs().SetInt("Gem", 20);
    h.Prefs().SetInt("Coin", kTop - 140);
    Tap("Canvas/PanelShop/CoinPack0");
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(Toast(), Refusal::kNoRoomForCoins);
    EXPECT_EQ(Gem(), 20);

    // The balance grew while the popup was open: OK checks again and takes nothing.
    h.Run(2.0f);
    h.Prefs().SetInt("Coin", 0);
    Tap("Canvas/PanelShop/CoinPack0");
    ASSERT_TRUE(popup->isOpen());
    h.Prefs().SetInt("Coin", kTop - 1);
    TapOK();
    EXPECT_EQ(Gem(), 20);
    EXPECT_EQ(Coin(), kTop - 1);
    EXPECT_EQ(Toast(), Refusal::kNoRoomForCoins);

    // A paid grant that no longer fits waits, unfinished, instead of being cut.
    h.Prefs().SetInt("Gem", 0);
    shop->Click_BuyGem(0);
    h.Prefs().SetInt("Gem", kTop - 5);  // a free reward landed meanwhile
    h.Frame();
    EXPECT_EQ(Gem(), kTop - 5);
    // The token stays pending, which keeps the paid purchase on record while it is not granted.
    EXPECT_EQ(h.Purchases().PendingTokens().size(), 1u);

    // Free grants still saturate.
    ui->_GetItem->GetCoin(19, {});
    // The coins stand at kTop - 1 from the step above, so 19 more would overflow; the sum stops at
    // kTop.
    EXPECT_EQ(Coin(), kTop);
}

namespace {

// A profile folder that cannot be made: the store runs from memory.
Harness::Options Unsaveable() {
    // Made once and shared by later calls. The path is an ordinary file, so no folder can be
    // created below it and making the profile folder fails.
    static const std::filesystem::path blocker = [] {
        const auto file = std::filesystem::temp_directory_path() / "salvo-economy-not-a-folder";
        std::ofstream(file) << "x";
        return file;
    }();
    Harness::Options options;
    options.dataDir = blocker / "profile";
    return options;
}

class UnsaveableShopTest : public EconomyTest {
protected:
    UnsaveableShopTest() : EconomyTest(Unsaveable()) {}
};

}  // namespace

TEST_F(UnsaveableShopTest, GemPacksRefuseWhileTheProfileRunsFromMemory) {
    // The rest means nothing if the profile could be saved after all, so the test stops here in
    // that case.
    ASSERT_TRUE(PlayerPrefs::RunningFromMemory());
    // This fixture does not open the shop in its set-up, unlike ShopTest.
    OpenShop();
    h.ClearSounds();
    Tap("Canvas/PanelShop/GemPack0");
    h.Run(0.2f);
    EXPECT_TRUE(h.Purchases().Answered().empty()) << "the store is never asked";
    EXPECT_EQ(Gem(), 0);
    EXPECT_EQ(Toast(), "Purchases are off: progress cannot be saved right now.");
    EXPECT_EQ(Played("sound_common_sfx_error"), 1);
}

TEST_F(ShopTest, PopupVariantsShowTheirPictureAndTitle) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* title;
        const GameObject* shown;
        const Sprite* picture;
        const Image* image;
    };
    Sprite* ball = LoadSprite("skin_Star");
    // Coin and gem packs share one group and one image, so the title and the sprite tell them
    // apart. The icon and the ball each have an object of their own.
    const Case cases[] = {
        {"coin pack", [&] { popup->SetCoin(2, 1200); }, "Get Coins?", popup->coinGroup, popup->spriteCoin[2],
         popup->imageCoin},
        {"gem pack", [&] { popup->SetGem(5, 2000); }, "Get Gems?", popup->coinGroup, popup->spriteGem[5],
         popup->imageCoin},
        {"icon", [&] { popup->SetIcon(3); }, "Get?", popup->imageIcon->gameObject(), popup->spriteIcon[3],
         popup->imageIcon},
        {"ball", [&] { popup->SetBallIcon(ball); }, "Get?", popup->ballSkinGroup, ball, popup->imageBall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_TRUE(popup->isOpen());
        EXPECT_EQ(popup->textTitle->text, c.title);
        EXPECT_TRUE(c.shown->activeSelf());
        EXPECT_EQ(c.image->sprite, c.picture);
        popup->Click_Cancel();
        EXPECT_FALSE(c.shown->activeSelf()) << "every group hidden again on close";
        // The shared flag must drop with the popup, or the game would go on believing that one is
        // open.
        EXPECT_FALSE(PlayManager::Existing()->isPopupOn);
    }
    popup->SetGem(5, 2000);
    EXPECT_EQ(popup->textValue->text, "2,000");
}
