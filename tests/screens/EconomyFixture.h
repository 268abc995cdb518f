#pragma once
// The home screen with its economy: the shop, the skin panel and the purchase popup, on a
// profile with a nickname so the menu shows.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness/Harness.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/CtrHome.h"
#include "screens/HomeFlow.h"
#include "screens/PanelBallSkin.h"
#include "screens/PanelShop.h"
#include "screens/PopupBuy.h"
#include "shell/CoinGem.h"
#include "shell/CommonUI.h"
#include "shell/PlayManager.h"

class EconomyTest : public ::testing::Test {
protected:
    explicit EconomyTest(Harness::Options options = {}) : h(std::move(options)) {}

    void SetUp() override { OpenHome(); }

    void OpenHome() {
        EnterHomeNamed(h, 0.5f);
        GameObject* controller = h.Find("CtrHome");
        ASSERT_NE(controller, nullptr);
        home = controller->GetComponent<CtrHome>();
        ASSERT_NE(home, nullptr);
        shop = dynamic_cast<PanelShop*>(home->panelShop);
        skins = dynamic_cast<PanelBallSkin*>(home->panelBallSkin);
        popup = dynamic_cast<PopupBuy*>(home->_PopupBuy);
        ASSERT_TRUE(shop && skins && popup);
        ui = PlayManager::Existing()->commonUI;
    }

    void OpenShop() {
        home->Click_Shop();
        h.Run(0.6f);
        ASSERT_TRUE(shop->isOpen);
    }
    void OpenSkins() {
        home->Click_Ball();
        h.Run(0.6f);
        ASSERT_TRUE(skins->isOpen);
    }
    // Presses and releases over an object found by path, or over a given object.
    void TapObject(const GameObject* object) { ASSERT_TRUE(h.Tap(object)); }
    void Tap(std::string_view path) { TapObject(h.Find(path)); }
    // The popup's buttons, once its 0.2 s entrance has played.
    void TapOK() {
        h.Run(0.3f);
        Tap("PopupBuy/Root/Popup/OK");
    }
    void TapCancel() {
        h.Run(0.3f);
        Tap("PopupBuy/Root/Popup/Cancel");
    }

    // The confirmation's line under its title, and the currency icon shown after it (or null).
    std::string PriceLine() const { return popup->textPrice->text; }
    const Sprite* PriceIcon() const {
        const Image* icon = popup->imagePrice;
        return icon && icon->gameObject()->activeInHierarchy() ? icon->sprite : nullptr;
    }

    int Coin() const { return h.Prefs().GetInt("Coin"); }
    int Gem() const { return h.Prefs().GetInt("Gem"); }
    std::string Toast() const { return ui->textToast->text; }
    int Played(std::string_view clip) const { return h.PlayCount(clip); }
    std::string CoinLabel() const { return ui->_CoinGem->textCoin->text; }
    std::string GemLabel() const { return ui->_CoinGem->textGem->text; }

    Harness h;
    CtrHome* home = nullptr;
    PanelShop* shop = nullptr;
    PanelBallSkin* skins = nullptr;
    PopupBuy* popup = nullptr;
    CommonUI* ui = nullptr;
};
