#pragma once
// The shop panel of the home screen: two free rewards paid by rewarded videos, three coin
// packs bought with gems (through the purchase popup) and six gem packs bought with real
// money through the store. Gems of a pack are granted only once the store reports the
// purchase, in one profile transaction that also records the purchase's token, so a purchase
// is granted exactly once even when the game dies between the store's answer and the grant
// (the store offers the unfinished purchase again at the next start).

#include <array>
#include <string_view>

#include "profile/Products.h"

#include "screens/PanelBase.h"

class CanvasGroup;
class GameObject;
class PopupBuy;
class RectTransform;
class Text;
struct PurchaseAnswer;

class PanelShop : public PanelBase {
public:
    // The refusal while the store's purchase records cannot be read.
    static constexpr std::string_view kRecordsUnreadable = "Purchases are off: the purchase records cannot be read.";

    // The video offers for free gems and free coins.
    GameObject* Popuprewardvideo = nullptr;
    GameObject* Popuprewardvideocoin = nullptr;
    int freeGemValue = 3;
    int freeCoinValue = 19;
    std::array<int, 6> buyGemValue = GemValues();
    std::array<int, 3> buyCoinValue = {150, 400, 1200};
    std::array<int, 3> buyCoinCost = {20, 50, 140};
    // [0] free gems, [1] free coins.
    std::array<CanvasGroup*, 2> freeList{};
    std::array<Text*, 6> textGemValue{};
    std::array<Text*, 6> textGemCost{};
    std::array<Text*, 3> textCoinValue{};
    std::array<Text*, 3> textCoinCost{};
    // Where each pack's pickup starts.
    std::array<RectTransform*, 6> listTransformGem{};
    std::array<RectTransform*, 3> listTransformCoin{};
    bool isClick = false;
    // The home screen's confirmation popup.
    PopupBuy* popupBuy = nullptr;

    // The shop answers store purchases while it exists.
    void Awake() override;
    void OnDestroy() override;
    // Refreshes the free buttons and the pack labels, then opens.
    void Open() override;
    // A rewarded video for free gems (type 0) or free coins (any other type).
    void Click_Free(int type);
    // Coin pack 0..2 for gems, after the confirmation.
    void Click_BuyCoin(int id);
    // Gem pack 0..5 through the store; granted when the store reports success.
    void Click_BuyGem(int id);
    // Completes coin pack id after OK: gems taken and coins added together.
    void BuySuccess(int id);

    // Gems of each gem pack, as the store's table lists them.
    static constexpr std::array<int, 6> GemValues() {
        std::array<int, 6> gems{};
        for (size_t i = 0; i < gems.size(); ++i) gems[i] = Products::kGemPacks[i].gems;
        return gems;
    }
    // The gem pack of a store product, or -1.
    static int GemPackOf(std::string_view productId);
    // Grants a store answer: gems and the token's record in one transaction, then finishes it.
    static void GrantPurchase(const PurchaseAnswer& answer);

private:
    // Free buttons at full alpha when a video is ready, half when not.
    void RefreshFree();
    // The pickup of a granted gem pack, from its button.
    void ShowGemPickup(int pack, int gems);
    // The home screen's shop, or null.
    static PanelShop* Current() { return current_; }
    static inline PanelShop* current_ = nullptr;
};
