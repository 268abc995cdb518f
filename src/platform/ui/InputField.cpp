/*
 * Edits one line of UTF-8 text while the field has focus. Focus arrives by click, selection or a
 * direct call and ends by Enter, deselection or disabling. Each frame Update applies the typed
 * characters, refreshes the display and then notifies listeners. Since listeners may change the
 * text or the focus, focus is checked again after they run. In a browser build, text and the end
 * of editing can also come from the page's own input.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#ifdef __EMSCRIPTEN__
#include "platform/ui/PageTextInput.h"
#endif

namespace {

// UTF-8 bytes after the first have the form 10xxxxxx; counting the others counts characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharacterCount(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Length in bytes of the UTF-8 sequence starting with lead.
size_t SequenceLength(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// Removes the trailing continuation bytes and then the lead byte, so a two-byte letter such as C3
// A9 goes as a whole.
void PopCharacter(std::string& s) {
    while (!s.empty() && IsContinuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

constexpr float kCaretPeriod = 1.0f;  // seconds for one on-off blink

}  // namespace

void InputField::text(std::string_view value) { Apply(value, true); }

void InputField::SetTextWithoutNotify(std::string_view value) { Apply(value, false); }

void InputField::Apply(std::string_view value, bool notify) {
    std::string next;
    int count = 0;
    for (size_t i = 0; i < value.size();) {
        // Capped at what is left, so a sequence cut off at the end of the string does not read
        // past it.
        const size_t len = std::min(SequenceLength(value[i]), value.size() - i);
        if (characterLimit > 0 && count >= characterLimit) break;
        next.append(value.substr(i, len));
        ++count;
        i += len;
    }
    // Compared before the move below, which empties next.
    const bool changed = next != text_;
    text_ = std::move(next);
    Refresh();
    if (changed && notify) onValueChanged.Invoke(text_);
}

bool InputField::IsInteractable() const {
    return interactable && (!gameObject() || CanvasGroup::GroupsAllowInteraction(*gameObject()));
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Must precede the selection call below: selecting this object calls OnSelect, which comes
    // back here and has to find the field focused.
    focused_ = true;
    caretClock_ = 0.0f;
    Input::StartTextInput();
#ifdef __EMSCRIPTEN__
    PageTextInput::Show(*this);
#endif
    if (EventSystem::currentSelectedGameObject() != gameObject()) EventSystem::SetSelectedGameObject(gameObject());
    Refresh();
    onSelect.Invoke(text_);
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit();
}

void InputField::EndEdit() {
    // Cleared first, so a listener of onEndEdit that deactivates the field does not end the edit
    // twice.
    focused_ = false;
    Input::StopTextInput();
#ifdef __EMSCRIPTEN__
    PageTextInput::Hide();
#endif
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::Start() {
    if (textComponent) textComponent->richText = false;  // typed '<' must show as typed
    Refresh();
}

void InputField::Update() {
    if (!focused_) return;
    caretClock_ += Time::unscaledDeltaTime();
    const std::string& typed = Input::inputString();
    bool changed = false;
    bool ended = false;
    bool submitted = false;
    int count = CharacterCount(text_);
    // Anything typed after Enter in the same frame is dropped, as the loop stops there.
    for (size_t i = 0; i < typed.size() && !ended;) {
        const char c = typed[i];
        const size_t len = std::min(SequenceLength(c), typed.size() - i);
        if (c == '\b') {
            if (!text_.empty()) {
                PopCharacter(text_);
                --count;
                changed = true;
            }
        } else if (c == '\n' || c == '\r') {
            ended = true;
            submitted = true;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            // The limit counts characters, not bytes, and zero or less means no limit. Text at the
            // limit ignores further input but still takes backspace.
            if (characterLimit <= 0 || count < characterLimit) {
                text_.append(typed, i, len);
                ++count;
                changed = true;
            }
        }
        i += len;
    }
    // Restarts the blink so that the caret is visible right after a change.
    if (changed) caretClock_ = 0.0f;
    Refresh();
    if (changed) onValueChanged.Invoke(text_);
#ifdef __EMSCRIPTEN__
    TakePageInput(ended, submitted);
#endif
    // A listener of onValueChanged may have deactivated the field, which already sent onEndEdit.
    if (!ended || !focused_) return;
    EndEdit();
    // Sent after onEndEdit, and only for Enter or the page's equivalent key, not when focus merely
    // moves away.
    if (submitted) onSubmit.Invoke(text_);
}

#ifdef __EMSCRIPTEN__
void InputField::TakePageInput(bool& ended, bool& submitted) {
    if (!focused_) return;
    // The page's whole text replaces the field's, through the same limit and change event as
    // typing, so the field's listeners filter it alike; the page then shows what was kept.
    std::string fromPage;
    if (PageTextInput::TakeValue(fromPage)) {
        caretClock_ = 0.0f;
        text(fromPage);
    }
    bool key = false;
    if (PageTextInput::TakeDone(key)) {
        ended = true;
        // Keeps a submit already seen in the typed characters, even if the page reports an end
        // without the key.
        submitted = submitted || key;
    }
    if (focused_) PageTextInput::Follow(*this);
}
#endif

void InputField::OnDisable() {
    if (!focused_) return;
    // Hidden while typing: stop quietly, the edit did not end by the player's choice.
    focused_ = false;
    Input::StopTextInput();
#ifdef __EMSCRIPTEN__
    PageTextInput::Hide();
#endif
}

// Needed beside OnSelect: a field ended with Enter stays selected, so pressing it again sends no
// OnSelect, and the click restores focus.
void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Refresh() {
    if (placeholder) placeholder->enabled(text_.empty() && !focused_);
    if (!textComponent) return;
    shown_.assign(text_);
    // The caret shows in the first half of each period: a clock of 1.3 leaves 0.3 and shows it,
    // 1.7 leaves 0.7 and hides it. It is added to shown_ only, so text_ stays free of it.
    if (focused_ && std::fmod(caretClock_, kCaretPeriod) < kCaretPeriod * 0.5f) shown_.push_back('|');
    if (textComponent->text != shown_) textComponent->text = shown_;
}
