/*
 * Builds two ways of typing a nickname: a form placed inside an existing parent, driven by
 * PanelNickName, and a popup with its own canvas and dim, driven by PopupInputName. Both use the
 * same name field and forward its select, change, end and submit events to their controller. The
 * listeners drop the string they receive, so the controller has to read the text from the field it
 * was given as textNickInput.
 */
#include "scenes/home/NickNamePopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/home/HomeLayout.h"
#include "screens/PanelNickName.h"
#include "screens/PopupInputName.h"
#include "shell/ButtonBase.h"

namespace {

namespace Palette = Build::Palette;
using HomeLayout::kCentre;
using HomeLayout::kTop;

// The name field: a dark box with its placeholder and the typed text.
InputField* NameField(Transform* parent, Vector2 pos) {
    Image* box = Build::MakeImage(parent, "Input", "panel_dark", kCentre, pos, {700.0f, 130.0f});
    auto* field = box->gameObject()->AddComponent<InputField>();
    // The form uses the popup's limit too, so both entry points cap a name at the same length.
    field->characterLimit = PopupInputName::kMaxLength;
    Text* hint = Build::MakeText(box->transform(), "Placeholder", "Tap to type", 52.0f, kCentre, {}, {640.0f, 110.0f},
                                 TextAnchor::MiddleCenter, Palette::Mist.WithAlpha(0.6f));
    Text* typed = Build::MakeText(box->transform(), "Text", "", 56.0f, kCentre, {}, {640.0f, 110.0f},
                                  TextAnchor::MiddleCenter, Palette::Snow);
    // The field needs both labels: one carries the typed text, the other the hint. They share the
    // same box and centring, so the hint sits where the text will appear.
    field->textComponent = typed;
    field->placeholder = hint;
    return field;
}

}  // namespace

// Unlike the popup, the form adds no canvas, dim or canvas group; it appears at full size and
// relies on the parent's canvas.
PanelNickName* BuildNickNameForm(Transform* parent) {
    Image* form = Build::MakeImage(parent, "NickNameForm", "popup_bg", kCentre, {}, {860.0f, 640.0f});
    auto* panel = form->gameObject()->AddComponent<PanelNickName>();
    panel->myPanel = Build::Rect(form->gameObject());
    Transform* f = form->transform();
    Build::MakeText(f, "Title", "Change nickname", 64.0f, kTop, {0.0f, -95.0f}, {780.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    InputField* field = NameField(f, {0.0f, 20.0f});
    panel->textNickInput = field;
    field->onSelect.AddListener([panel](const std::string&) { panel->StartEditing(); });
    field->onValueChanged.AddListener([panel](const std::string&) { panel->ValueChanged(); });
    field->onEndEdit.AddListener([panel](const std::string&) { panel->EndEditing(); });
    // Submitting from the keyboard takes the same path as the OK button, so any check in ClickOK
    // covers both.
    field->onSubmit.AddListener([panel](const std::string&) { panel->ClickOK(); });
    ButtonBase* ok = HomeLayout::MakeHomeButton(f, "OK", "button_green", kCentre, {150.0f, -190.0f}, {300.0f, 140.0f},
                                                "OK", "icon_check");
    ok->onClick.AddListener([panel] { panel->ClickOK(); });
    ButtonBase* cancel =
        HomeLayout::MakeHomeButton(f, "Cancel", "button_grey", kCentre, {-190.0f, -190.0f}, {300.0f, 140.0f}, "Cancel");
    cancel->onClick.AddListener([panel] { panel->ClosePanel(); });
    return panel;
}

void BuildNickNamePopup(GameObject& root) {
    Build::FitWhole(Build::AddCanvas(root, HomeLayout::kPopupOrder));
    auto* group = root.AddComponent<CanvasGroup>();
    // Starts invisible, with the card at 80 percent below; PopupInputName gets both the group and
    // the card's rect to bring them to full.
    group->alpha = 0.0f;
    auto* popup = root.AddComponent<PopupInputName>();
    popup->canvasGroup = group;

    GameObject* dim = Build::UiFill(root.transform(), "Dim");
    dim->AddComponent<Image>()->color = Palette::Dim;

    Image* window = Build::MakeImage(root.transform(), "Popup", "popup_bg", kCentre, {}, {860.0f, 760.0f});
    window->transform()->localScale({0.8f, 0.8f, 1.0f});
    popup->popup = Build::Rect(window->gameObject());
    Transform* w = window->transform();
    Build::MakeText(w, "Title", "Your nickname", 68.0f, kTop, {0.0f, -95.0f}, {780.0f, 100.0f},
                    TextAnchor::MiddleCenter, Palette::Snow);
    // The limits are written out by hand here, while the field takes its cap from
    // PopupInputName::kMaxLength; if that changes, this text has to change with it.
    Build::MakeText(w, "Info", "3 to 12 letters or digits", 42.0f, kTop, {0.0f, -250.0f}, {780.0f, 70.0f},
                    TextAnchor::MiddleCenter, Palette::Ink);

    InputField* field = NameField(w, {0.0f, -20.0f});
    popup->textNickInput = field;
    field->onSelect.AddListener([popup](const std::string&) { popup->StartEditing(); });
    field->onValueChanged.AddListener([popup](const std::string&) { popup->ValueChanged(); });
    field->onEndEdit.AddListener([popup](const std::string&) { popup->EndEditing(); });
    field->onSubmit.AddListener([popup](const std::string&) { popup->ClickOK(); });

    // This popup has no Cancel button, so OK stands alone in the middle, where the form pairs the
    // two.
    ButtonBase* ok = HomeLayout::MakeHomeButton(w, "OK", "button_green", kCentre, {0.0f, -230.0f}, {420.0f, 150.0f},
                                                "OK", "icon_check");
    ok->onClick.AddListener([popup] { popup->ClickOK(); });
}
