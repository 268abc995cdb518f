#pragma once
// The nickname form for placing in a screen's layout (a rename form): the same rules as the
// first-run popup; an accepted name refreshes the home profile card and the form goes away.

#include "platform/core/Component.h"

class InputField;
class RectTransform;

class PanelNickName : public Component {
public:
    InputField* textNickInput = nullptr;
    // The form, raised while typing.
    RectTransform* myPanel = nullptr;

    // Sets the field's character limit.
    void Start() override;
    // Editing starts: the form rises to anchored Y 150 (0.25 s).
    void StartEditing();
    // Every change: strips characters outside 0-9, a-z, A-Z.
    void ValueChanged();
    // Editing ends: strips, and the form goes back to Y 0 (0.25 s).
    void EndEditing();
    // Stores a long enough name and removes the form; a short one gets the toast.
    void ClickOK();
    // Cancel: hides and removes the form.
    void ClosePanel();
};
