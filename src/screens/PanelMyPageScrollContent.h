#pragma once
// One profile icon of the icon carousel: its picture, the frame shown around it when it is the
// chosen icon in icon mode, and its price. Its index in the carousel is its icon id.

#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "profile/CostType.h"

class GameObject;
class Image;
class PanelMyPageScroll;
class PopupBuy;

class PanelMyPageScrollContent : public Component {
public:
    // Frame around the chosen icon in icon mode (the icon's first child).
    GameObject* selectFrame = nullptr;
    // The icon's own picture (also shown on the home card when chosen).
    Image* imageIcon = nullptr;
    // Lock mark over the picture while the icon is not owned.
    GameObject* lockMark = nullptr;
    PanelMyPageScroll* panelMyPageScroll = nullptr;
    // Handed by the carousel: the page's confirmation popup, and what runs after a purchase.
    PopupBuy* popupBuy = nullptr;
    std::function<void()> ownedChanged;
    std::function<void(PanelMyPageScrollContent*)> chosen;
    int id = 0;
    CostType costType = CostType::Default;
    // Price in costType's currency.
    int cost = 0;

    // Seconds of the step between the centred and the side look.
    static constexpr float kStepSeconds = 0.25f;
    // How the purchase confirmation names what it sells.
    static constexpr std::string_view kItemName = "Profile icon";

    // Ties the icon to its carousel under an id and shows whether it is owned.
    void InIt(PanelMyPageScroll* owner, int index);
    // Centred look over time seconds: scale 1, drawn above its siblings.
    void Active(float time);
    // Side look over time seconds: scale 0.8, drawn below its siblings.
    void Deactive(float time);
    // Makes this the chosen profile icon and stores it (Select_Icon); the carousel shows it.
    void Select();
    // No longer the chosen icon: frame off.
    void Deselect();
    void OnSelectFrame();
    void OffSelectFrame();
    // Starts buying a locked icon: a refusal when the balance is short, else the confirmation popup.
    void BuyItem();
    // After OK: takes the price and unlocks the icon in one transaction (balance checked again).
    void BuySuccess();

    // True when the icon is owned (icon 0 always is).
    bool IsOwned() const;
    // True when a locked icon has a price that can be paid (coins or gems, more than 0).
    bool IsBuyable() const;
};
