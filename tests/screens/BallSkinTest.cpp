/*
 * Checks the ball skin shop: the price table, what each row shows, and the three ways a row
 * answers a tap, which are to ask before buying with coins or gems, to play a video, or to choose
 * a skin already owned. The fixture opens the panel on top of the economy fixture, taps rows by
 * skin id and reads their state as a word. Results are then checked in the stored profile, the
 * toasts and the sounds, and for a chosen skin also on the ball that the play scene fires.
 */
#include "screens/PanelBallSkin.h"

#include <gtest/gtest.h>

#include <string>

#include "field/Ball.h"
#include "field/Player.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "profile/GameData.h"
#include "scenes/BallSkinTable.h"
#include "screens/EconomyFixture.h"
#include "screens/PanelBallSkinList.h"

namespace {

class BallSkinTest : public EconomyTest {
protected:
    // The base fixture comes first, as it supplies the harness and the panel used here. Sounds are
    // cleared after the opening, so the counts in the tests hold only what the taps caused.
    void SetUp() override {
        EconomyTest::SetUp();
        OpenSkins();
        h.ClearSounds();
    }
    // The skin id doubles as the position of its row and is not range-checked, so it must lie
    // between 0 and the number of rows less one.
    PanelBallSkinList* Row(int id) const { return skins->panelBallLists[static_cast<size_t>(id)]; }
    // Which of the row's faces shows.
    std::string State(int id) const {
        // The words are joined, not chosen one from another, so a row that shows two faces at once
        // gives "chosenowned" and fails the comparison. Within the cost face, an active first icon
        // means coins and anything else gems.
        const PanelBallSkinList* r = Row(id);
        std::string s;
        if (r->selected->activeSelf()) s += "chosen";
        if (r->select->activeSelf()) s += "owned";
        if (r->objCost->activeSelf()) s += r->costIcon[0]->activeSelf() ? "coin" : "gem";
        if (r->objAds->activeSelf()) s += "video";
        return s;
    }
    // Gives the first skin in table order, or -1 if none has this type. Callers pass the result
    // straight on as an index, so the table must hold at least one skin of the type they ask for.
    int FirstOf(CostType type) const {
        for (const BallSkinData& d : BallSkinTable())
            if (d.costType == type) return d.id;
        return -1;
    }
    void TapRow(int id) { TapObject(Row(id)->gameObject()); }
};

}  // namespace

TEST(BallSkinRules, TableIsTwelveSkinsAtFairPrices) {
    const auto& table = BallSkinTable();
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[0].costType, CostType::Default);
    int videos = 0;
    for (const BallSkinData& d : table) {
        SCOPED_TRACE(d.ballName);
        // An autoplayed game pays 25 to 60 coins: a coin skin is 5 to 40 games' worth.
        if (d.costType == CostType::Coin) {
            // At 40 coins a game, the limits of 200 and 1600 are 5 and 40 games.
            EXPECT_TRUE(d.cost >= 200 && d.cost <= 1600) << d.cost;
        }
        if (d.costType == CostType::Gem) {
            EXPECT_TRUE(d.cost >= 20 && d.cost <= 140) << d.cost;
        }
        videos += d.costType == CostType::Ads ? 1 : 0;
    }
    EXPECT_GT(videos, 0);
    // With 12 skins, 11 is the last valid choice and 12 the first that isn't. A number outside the
    // range falls back to skin 0.
    EXPECT_EQ(PanelBallSkin::ChosenSkin(11, 12), 11);
    for (const int bad : {-1, 12, 1000}) EXPECT_EQ(PanelBallSkin::ChosenSkin(bad, 12), 0) << bad;
}

TEST_F(BallSkinTest, FreshProfileShowsSkinZeroChosenAndTheOthersLocked) {
    ASSERT_EQ(skins->panelBallLists.size(), 12u);
    EXPECT_EQ(State(0), "chosen");
    for (const BallSkinData& d : BallSkinTable()) {
        // Skin 0 costs nothing and is the chosen one on a new profile, so it shows no price.
        if (d.id == 0) continue;
        const std::string expected = d.costType == CostType::Coin  ? "coin"
                                     : d.costType == CostType::Gem ? "gem"
                                                                   : "video";
        EXPECT_EQ(State(d.id), expected) << d.ballName;
        EXPECT_EQ(Row(d.id)->textName->text, d.ballName);
    }
    const int video = FirstOf(CostType::Ads);
    // The counter tells how many videos are left, not how many were watched, so the text starts at
    // 3/3 and the bar is full.
    EXPECT_EQ(Row(video)->textAdsFree->text, "FREE\n<color=#ffffff><size=20>3/3</size></color>");
    EXPECT_FLOAT_EQ(Row(video)->sliderAds->fillAmount, 1.0f);
    EXPECT_EQ(Row(FirstOf(CostType::Coin))->imageBall->sprite->name(),
              "skin_" + Row(FirstOf(CostType::Coin))->ballSkinData.ballName);
}

// For the coin skin at 300, a balance of 299 is refused with a toast before the popup opens, while
// 300 buys it and leaves 0. The gem skin goes through the same steps in the second pass.
TEST_F(BallSkinTest, ExactBalanceBuysAndOneShortRefuses) {
    for (const CostType type : {CostType::Coin, CostType::Gem}) {
        const int id = FirstOf(type);
        const int price = BallSkinTable()[static_cast<size_t>(id)].cost;
        const char* key = type == CostType::Coin ? "Coin" : "Gem";
        SCOPED_TRACE(key);
        h.Prefs().SetInt(key, price - 1);
        h.ClearSounds();
        TapRow(id);
        EXPECT_FALSE(popup->isOpen());
        EXPECT_EQ(Toast(), type == CostType::Coin ? "Not enough coin." : "Not enough gem.");
        EXPECT_EQ(Played("sound_common_sfx_error"), 1);

        h.Prefs().SetInt(key, price);
        TapRow(id);
        ASSERT_TRUE(popup->isOpen());
        EXPECT_EQ(popup->textTitle->text, "Get?");
        // These names and prices are written out, not read from the table, so a change to the
        // first coin or gem skin has to be made here too.
        EXPECT_EQ(PriceLine(), type == CostType::Coin ? "Fire ball, 300" : "Gold ball, 100");
        EXPECT_EQ(PriceIcon(), LoadSprite(type == CostType::Coin ? "coin" : "gem"));
        TapOK();
        EXPECT_EQ(h.Prefs().GetInt(key), 0);
        EXPECT_EQ(GameData::Ball(id), 1);
        EXPECT_EQ(State(id), "owned") << "owned, not chosen";
        EXPECT_EQ(Played("sound_common_sfx_get_skinmp3"), 1);
        h.Run(2.0f);
    }
}

TEST_F(BallSkinTest, CancelLeavesCoinsAndSkinAndALaterOkBuysOnlyItsSkin) {
    const int first = FirstOf(CostType::Coin);
    int second = -1;
    // No break here: the last coin skin other than the first wins.
    for (const BallSkinData& d : BallSkinTable())
        if (d.costType == CostType::Coin && d.id != first) second = d.id;
    // Enough for both skins, so a purchase left over from the cancelled popup would go through and
    // show up in the balance and in the first skin's ownership.
    h.Prefs().SetInt("Coin", 100000);
    TapRow(first);
    TapCancel();
    EXPECT_EQ(Coin(), 100000);
    EXPECT_EQ(GameData::Ball(first), 0);
    TapRow(second);
    TapOK();
    EXPECT_EQ(Coin(), 100000 - BallSkinTable()[static_cast<size_t>(second)].cost);
    EXPECT_EQ(GameData::Ball(first), 0);
    EXPECT_EQ(GameData::Ball(second), 1);
}

TEST_F(BallSkinTest, VideoCounterGoesThreeTwoOneThenOwned) {
    const int id = FirstOf(CostType::Ads);
    const char* steps[] = {"2/3", "1/3"};
    // A skipped video changes nothing.
    h.Ads().SetNextOutcome(1);
    TapRow(id);
    h.Run(0.1f);
    EXPECT_EQ(Row(id)->adsvalue(), 3);
    for (const char* step : steps) {
        h.Ads().SetNextOutcome(2);
        TapRow(id);
        h.Run(0.1f);
        // Searches for the count within the text, because the label wraps it in colour and size
        // tags.
        EXPECT_NE(Row(id)->textAdsFree->text.find(step), std::string::npos) << step;
        EXPECT_EQ(State(id), "video");
    }
    EXPECT_NEAR(Row(id)->sliderAds->fillAmount, 1.0f / 3.0f, 1e-5f);
    h.ClearSounds();
    h.Ads().SetNextOutcome(2);
    // The third finished video takes the counter from 1 to nothing left, which grants the skin. It
    // becomes owned but isn't chosen by itself.
    TapRow(id);
    h.Run(0.1f);
    EXPECT_EQ(GameData::Ball(id), 1);
    EXPECT_EQ(State(id), "owned");
    EXPECT_EQ(Played("sound_common_sfx_get_skinmp3"), 1);
}

TEST_F(BallSkinTest, ChoosingStoresTheSkinKeepsTheMarkOnReopenAndTheLauncherFiresIt) {
    const int id = FirstOf(CostType::Gem);
    GameData::Ball(id, 1);
    // The skin was granted directly in the profile, behind the panel's back, so the rows must be
    // refreshed before a tap can count as choosing instead of buying.
    skins->SetData();
    TapRow(id);
    EXPECT_EQ(GameData::SelectBallNum(), id);
    EXPECT_EQ(State(id), "chosen");
    EXPECT_EQ(State(0), "owned");
    EXPECT_EQ(Played("sound_skin_btn_equip"), 1);
    // The chosen row again: the same choice stored, the sound again, the marks unchanged.
    TapRow(id);
    EXPECT_EQ(Played("sound_skin_btn_equip"), 2);
    EXPECT_EQ(State(id), "chosen");

    skins->Close();
    // Gives the panel time to close, so that opening it again is a real reopening with its own
    // refresh.
    h.Run(0.6f);
    OpenSkins();
    EXPECT_EQ(State(id), "chosen") << "the refresh keeps the chosen mark";
    EXPECT_EQ(State(0), "owned");
    EXPECT_EQ(skins->panelBallLists.size(), 12u) << "one row per skin, not rebuilt";

    h.LoadScene("3_Play");
    h.Run(0.5f);
    Player* player = Player::instance();
    ASSERT_NE(player, nullptr);
    // Follows the choice to its use: the launcher's prototype ball must carry the sprite that the
    // table names for this skin.
    const GameObject* prototype = player->selectBall ? player->selectBall->Prototype() : nullptr;
    ASSERT_NE(prototype, nullptr);
    const Ball* ball = prototype->GetComponent<Ball>();
    ASSERT_TRUE(ball && ball->spriteBall && ball->spriteBall->sprite);
    EXPECT_EQ(ball->spriteBall->sprite->name(), BallSkinTable()[static_cast<size_t>(id)].SpriteName());
}

// The stored 40 is beyond the 12 skins. The panel shows skin 0 in its place and logs the fact, but
// the profile keeps its value, since merely looking at the panel is no choice.
TEST_F(BallSkinTest, StoredChoiceThatIndexesNothingMarksSkinZeroAndIsLeftStored) {
    h.Prefs().SetInt("SelectBallNum", 40);
    // The number was changed under an open panel, so it is closed and reopened to make the rows
    // read it.
    skins->Close();
    h.Run(0.6f);
    OpenSkins();
    EXPECT_EQ(State(0), "chosen");
    EXPECT_EQ(h.Prefs().GetInt("SelectBallNum"), 40) << "not rewritten";
    EXPECT_TRUE(h.Logged("PanelBallSkin: stored SelectBallNum 40 is no skin; showing 0"));
}
