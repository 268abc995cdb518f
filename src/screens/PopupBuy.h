#pragma once
// The home screen's one purchase confirmation: a coin pack, a gem amount, a profile icon or a
// ball skin. It holds ONE pending purchase: a second request while it is open replaces the
// first, so one OK never buys twice. It is modal (its dim takes every touch behind it), the
// back key cancels it before anything under it, and the purchase it runs on OK checks the
// balance again itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/CostType.h"
#include "screens/PopupBase.h"

class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

class PopupBuy : public PopupBase {
public:
    // Pictures by coin pack, gem pack and profile icon.
    std::vector<Sprite*> spriteCoin;
    std::vector<Sprite*> spriteGem;
    std::vector<Sprite*> spriteIcon;
    Image* imageIcon = nullptr;
    Image* imageCoin = nullptr;
    Image* imageBall = nullptr;
    // Pack picture and amount.
    GameObject* coinGroup = nullptr;
    GameObject* ballSkinGroup = nullptr;
    Text* textValue = nullptr;
    Text* textTitle = nullptr;
    Button* buttonOK = nullptr;
    // The line under the title: what is bought and its price, then the currency's icon.
    Text* textPrice = nullptr;
    Image* imagePrice = nullptr;
    Sprite* spriteCoinIcon = nullptr;
    Sprite* spriteGemIcon = nullptr;

    // The back key cancels an open popup.
    void Update() override;

    // Closes at once and drops the pending purchase (also Click_Cancel).
    void UIReset() override;
    void Click_Cancel();
    // The popup stays in the home layout: closing is a cancel, never a destroy.
    void Close() override;
    // Closes, then runs the pending purchase.
    void Click_OK();
    // The purchase OK will run; replaces one set before.
    void SetAction(std::function<void()> action);
    // Fill and open: a coin pack ("Get Coins?"), gems ("Get Gems?"), a profile icon or a ball ("Get?").
    void SetCoin(int num, int value);
    void SetGem(int num, int value);
    void SetIcon(int num);
    void SetBallIcon(Sprite* sprite);
    // What the next open buys and for what: item and price in coins or gems, on the line under
    // the title. Set before the Set* that opens; closing empties it.
    void SetPrice(std::string_view item, CostType currency, int price);
    // The price line's words: "Fire ball, 300".
    static std::string PriceLine(std::string_view item, int price);

    // True from an open until OK or cancel.
    bool isOpen() const { return open_; }
    // True while a purchase waits for OK.
    bool hasAction() const { return static_cast<bool>(action_); }

private:
    void OpenPopup();
    void ShowPicture(Image* image, const std::vector<Sprite*>& sprites, int num);
    std::function<void()> action_;
    bool open_ = false;
};
