#pragma once
// The first-run nickname popup: the player types a name of 3 to 12 letters and digits; other
// characters are taken out as they are typed, with a toast saying why. Return (or a phone
// keyboard's done key) confirms like OK. An accepted name is stored and the home menu shows.

#include <string_view>

#include "screens/PopupBase.h"

class InputField;
class RectTransform;

class PopupInputName : public PopupBase {
public:
    InputField* textNickInput = nullptr;

    static constexpr int kMinLength = 3;
    // Also the field's character limit.
    static constexpr int kMaxLength = 12;
    static constexpr std::string_view kShortToast = "<color=#404252>Nickname length is short</color>";
    static constexpr std::string_view kSuccessToast = "Success!!";
    // Told when typed characters were taken out of the name.
    static constexpr std::string_view kSymbolsToast = "Letters and digits only";

    // Plays the entrance as soon as the popup is up.
    void Start() override;

    // Editing starts: the window rises to anchored Y 150 (0.25 s) above the keyboard.
    void StartEditing();
    // Every change: strips characters outside 0-9, a-z, A-Z.
    void ValueChanged();
    // Editing ends: strips, and the window goes back to Y 0 (0.25 s).
    void EndEditing();
    // Stores a long enough name, refreshes the home menu and closes; a short one gets the toast.
    void ClickOK();

    // Moves a nickname form to anchored Y 150 (raised above the keyboard) or back to 0, over 0.25 s.
    static void Raise(RectTransform* form, bool raised);
    // Strips the field's text in place (the change event comes once more and finds nothing);
    // toasts kSymbolsToast when it took something out.
    static void Filter(InputField* field);
    // Stores text as the nickname when it is long enough; toasts the outcome. True when stored.
    static bool Accept(std::string_view text);
};
