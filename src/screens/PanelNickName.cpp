/*
 * Connects a rename form to the name rules in PopupInputName, and on an accepted name or a cancel
 * destroys the form's own object.
 */
#include "screens/PanelNickName.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/InputField.h"
#include "screens/HomeUI.h"
#include "screens/PopupInputName.h"

void PanelNickName::Start() {
    if (textNickInput) textNickInput->characterLimit = PopupInputName::kMaxLength;
}

void PanelNickName::StartEditing() { PopupInputName::Raise(myPanel, true); }

void PanelNickName::ValueChanged() { PopupInputName::Filter(textNickInput); }

void PanelNickName::EndEditing() {
    PopupInputName::Filter(textNickInput);
    PopupInputName::Raise(myPanel, false);
}

void PanelNickName::ClickOK() {
    // A refused name returns here, so the form stays open with its text for another try.
    if (!textNickInput || !PopupInputName::Accept(textNickInput->text())) return;
    if (HomeUI* home = HomeUI::Current()) home->SetMyInfo();
    Destroy(gameObject());
}

void PanelNickName::ClosePanel() {
    gameObject()->SetActive(false);
    Destroy(gameObject());
}
