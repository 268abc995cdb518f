/*
 * Runs the nickname panel: it slides up while the name is being edited and back down afterwards,
 * and the text goes through PopupInputName's filter and acceptance check.
 */
#include "shell/PanelNickName.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "shell/CtrHome.h"
#include "shell/PopupInputName.h"

namespace {

constexpr float kRaisedY = 150.0f;
constexpr float kMoveSeconds = 0.25f;

}  // namespace

void PanelNickName::Start() {
    if (textNickInput) textNickInput->characterLimit = PopupInputName::kMaxLength;
}

void PanelNickName::StartEditing() {
    if (!myPanel) return;
    // Stops a slide still under way, so the raising and lowering tweens do not pull the panel in
    // opposite directions.
    KillTweens(myPanel);
    TweenAnchorPosY(myPanel, kRaisedY, kMoveSeconds).SetEase(Ease::InOutFlash);
}

void PanelNickName::ValueChanged() { PopupInputName::Filter(textNickInput); }

void PanelNickName::EndEditing() {
    PopupInputName::Filter(textNickInput);
    if (!myPanel) return;
    KillTweens(myPanel);
    TweenAnchorPosY(myPanel, 0.0f, kMoveSeconds).SetEase(Ease::InOutFlash);
}

void PanelNickName::ClickOK() {
    // A name that is not accepted leaves the panel open for another try.
    if (!textNickInput || !PopupInputName::Accept(textNickInput->text())) return;
    if (CtrHome* home = CtrHome::Current()) home->SetMyInfo();
    Destroy(gameObject());
}

void PanelNickName::ClosePanel() {
    gameObject()->SetActive(false);
    Destroy(gameObject());
}
