/*
 * Takes the player's nickname, cleaning it while it is typed and checking it again on OK. The
 * field's events lead to Raise and Filter, and ClickOK leads to Accept, which stores the name.
 * Those three helpers are static and take their form, field or text as arguments, so they need no
 * popup instance.
 */
#include "screens/PopupInputName.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "profile/GameData.h"
#include "screens/HomeUI.h"
#include "services/SoundList.h"
#include "services/SoundManager.h"
#include "shell/CommonUI.h"
#include "shell/Utility.h"

namespace {

constexpr float kRaisedY = 150.0f;
constexpr float kMoveSeconds = 0.25f;

}  // namespace

void PopupInputName::Start() {
    if (textNickInput) textNickInput->characterLimit = kMaxLength;
    Open();
}

void PopupInputName::StartEditing() {
    if (textNickInput && textNickInput->placeholder) textNickInput->placeholder->transform()->SetAsLastSibling();
    Raise(popup, true);
}

void PopupInputName::ValueChanged() { Filter(textNickInput); }

void PopupInputName::EndEditing() {
    Filter(textNickInput);
    Raise(popup, false);
}

void PopupInputName::ClickOK() {
    // A refused name leaves the popup open with its text, so the player can add to it.
    if (!textNickInput || !Accept(textNickInput->text())) return;
    if (HomeUI* home = HomeUI::Current()) home->SetMyInfoMyPage();
    Close();
}

void PopupInputName::Raise(RectTransform* form, bool raised) {
    if (!form) return;
    // Start and end of editing can follow each other within 0.25 s; stopping the earlier move
    // keeps two tweens from pulling the form both ways.
    KillTweens(form);
    TweenAnchorPosY(form, raised ? kRaisedY : 0.0f, kMoveSeconds).SetEase(Ease::InOutFlash);
}

void PopupInputName::Filter(InputField* field) {
    if (!field) return;
    const std::string clean = Utility::StripToAlphanumeric(field->text());
    // Ends the repeat: writing the cleaned text raises the change event again, and that second
    // pass finds nothing to strip.
    if (clean == field->text()) return;
    field->text(clean);
    CommonUI::Toast(kSymbolsToast);
}

bool PopupInputName::Accept(std::string_view text) {
    // Length is judged after stripping: "a-b" becomes "ab", two characters, and is refused. Only
    // plain letters and digits remain, so bytes and characters count the same.
    const std::string name = Utility::StripToAlphanumeric(text);
    if (static_cast<int>(name.size()) < kMinLength) {
        CommonUI::Toast(kShortToast);
        SoundManager::Play(SoundList::sound_common_sfx_error);
        return false;
    }
    GameData::NickName(name.substr(0, kMaxLength));
    CommonUI::Toast(kSuccessToast);
    return true;
}
