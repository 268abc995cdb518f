/*
 * Runs a purchase confirmation that is reused instead of destroyed. A caller sets the action and
 * the price, then calls one of SetCoin, SetGem, SetIcon or SetBallIcon, which fills the picture
 * and title and ends in OpenPopup. OK, cancel and the back key all go through UIReset, which
 * empties the popup for the next use. open_ keeps the shared popup mark in step with this popup.
 */
#include "screens/PopupBuy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/render/Sprite.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "shell/PlayManager.h"
#include "shell/Utility.h"

namespace {

void SetPopupFlag(bool on) {
    if (PlayManager* manager = PlayManager::Existing()) manager->isPopupOn = on;
}

// Canvas units between the price and its icon.
constexpr float kIconGap = 14.0f;

}  // namespace

void PopupBuy::Update() {
    if (!open_ || !Input::GetKeyDown(KeyCode::Escape)) return;
    // Takes the key press so that what lies under the popup does not act on it too.
    Input::UseKey(KeyCode::Escape);
    Click_Cancel();
}

void PopupBuy::UIReset() {
    action_ = nullptr;
    // Only an open popup clears the shared mark; resetting a closed one must not wipe the mark of
    // another popup.
    if (open_) SetPopupFlag(false);
    open_ = false;
    if (canvasGroup) {
        // A fade or scale still running would otherwise go on changing the values set here.
        KillTweens(canvasGroup);
        canvasGroup->alpha = 0.0f;
    }
    if (popup) {
        KillTweens(popup->transform());
        popup->transform()->localScale(Vector3{0.0f, 0.0f, 1.0f});
    }
    Utility::SetShown(ballSkinGroup, false);
    Utility::SetShown(imageIcon ? imageIcon->gameObject() : nullptr, false);
    Utility::SetShown(coinGroup, false);
    if (textPrice) textPrice->text.clear();
    Utility::SetShown(imagePrice ? imagePrice->gameObject() : nullptr, false);
    gameObject()->SetActive(false);
}

std::string PopupBuy::PriceLine(std::string_view item, int price) {
    std::string line(item);
    line += ", ";
    line += Utility::ChangeThousandsSeparator(price);
    return line;
}

void PopupBuy::SetPrice(std::string_view item, CostType currency, int price) {
    if (!textPrice) return;
    textPrice->text = PriceLine(item, price);
    // A currency other than gems or coins gives no icon, and the price then shows as words alone.
    Sprite* icon = currency == CostType::Gem ? spriteGemIcon : currency == CostType::Coin ? spriteCoinIcon : nullptr;
    RectTransform* line = textPrice->rectTransform();
    if (!imagePrice || !icon || !line) {
        Utility::SetShown(imagePrice ? imagePrice->gameObject() : nullptr, false);
        return;
    }
    imagePrice->sprite = icon;
    Utility::SetShown(imagePrice->gameObject(), true);
    // The words and the icon together are centred on the card.
    RectTransform* mark = imagePrice->rectTransform();
    const float words = textPrice->preferredWidth();
    const float iconWidth = mark ? mark->sizeDelta.x : 0.0f;
    // With words 100 wide and an icon 40 wide, the whole is 154, so left is -77. The words are
    // centred at -27 and the icon at 57, which ends at 77.
    const float left = -(words + kIconGap + iconWidth) * 0.5f;
    line->anchoredPosition.x = left + words * 0.5f;
    if (mark) mark->anchoredPosition.x = left + words + kIconGap + iconWidth * 0.5f;
}

void PopupBuy::Click_Cancel() { UIReset(); }

void PopupBuy::Close() { UIReset(); }

void PopupBuy::Click_OK() {
    if (!open_) return;
    // Moved out first because UIReset drops action_. The popup is closed by the time the action
    // runs, so the action can open it again without being reset afterwards.
    std::function<void()> action = std::move(action_);
    UIReset();
    if (action) action();
}

void PopupBuy::SetAction(std::function<void()> action) { action_ = std::move(action); }

void PopupBuy::ShowPicture(Image* image, const std::vector<Sprite*>& sprites, int num) {
    if (!image) return;
    // An index outside the list clears the picture instead of reading past the end; the native
    // size is applied only when there is a sprite.
    image->sprite = num >= 0 && num < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(num)] : nullptr;
    if (image->sprite) image->SetNativeSize();
}

void PopupBuy::SetCoin(int num, int value) {
    Utility::SetShown(coinGroup, true);
    if (textTitle) textTitle->text = "Get Coins?";
    ShowPicture(imageCoin, spriteCoin, num);
    if (textValue) textValue->text = Utility::ChangeThousandsSeparator(value);
    OpenPopup();
}

void PopupBuy::SetGem(int num, int value) {
    Utility::SetShown(coinGroup, true);
    if (textTitle) textTitle->text = "Get Gems?";
    ShowPicture(imageCoin, spriteGem, num);
    if (textValue) textValue->text = Utility::ChangeThousandsSeparator(value);
    OpenPopup();
}

void PopupBuy::SetIcon(int num) {
    Utility::SetShown(imageIcon ? imageIcon->gameObject() : nullptr, true);
    if (textTitle) textTitle->text = "Get?";
    ShowPicture(imageIcon, spriteIcon, num);
    OpenPopup();
}

void PopupBuy::SetBallIcon(Sprite* sprite) {
    Utility::SetShown(ballSkinGroup, true);
    if (textTitle) textTitle->text = "Get?";
    if (imageBall) {
        imageBall->sprite = sprite;
        if (sprite) imageBall->SetNativeSize();
    }
    OpenPopup();
}

void PopupBuy::OpenPopup() {
    gameObject()->SetActive(true);
    // Refilling an open popup leaves the mark alone; it is set only on the change from closed to
    // open.
    if (!open_) SetPopupFlag(true);
    open_ = true;
    if (canvasGroup) {
        KillTweens(canvasGroup);
        TweenFade(canvasGroup, 1.0f, 0.2f).SetEase(Ease::OutSine);
    }
    if (popup) {
        KillTweens(popup->transform());
        TweenScale(popup->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
}
