#pragma once
// A one-line text entry. Selecting it (a tap or ActivateInputField) starts typing: typed text
// is appended up to characterLimit, backspace removes a character, return or a tap outside
// ends the edit (onEndEdit); return (or a phone keyboard's done key) then also submits it
// (onSubmit), as a form's OK would. The text shows in textComponent; placeholder shows while empty.
// In the browser build the page's own input stands over a focused field (PageTextInput.h).

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Graphic;
class Text;

class InputField : public Component, public PointerHandler, public SelectHandler {
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;  // characters (not bytes); 0: no limit
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    // After onEndEdit, when the edit ended by return or the done key rather than a tap elsewhere.
    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onSelect;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and notifies onValueChanged when it changed.
    void text(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // Starts typing into this field (selects it).
    void ActivateInputField();
    // Ends typing, firing onEndEdit.
    void DeactivateInputField();
    bool isFocused() const { return focused_; }
    bool IsInteractable() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;
    bool AcceptsDrag() const override { return false; }
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Apply(std::string_view value, bool notify);
    void Refresh();
    void EndEdit();
#ifdef __EMSCRIPTEN__
    // Takes what the page's input holds and its done key (sets ended, and submitted for the
    // key itself rather than a lost focus), and keeps it over the field.
    void TakePageInput(bool& ended, bool& submitted);
#endif

    std::string text_;
    bool focused_ = false;
    float caretClock_ = 0.0f;
    std::string shown_;  // reused buffer for the label text
};
