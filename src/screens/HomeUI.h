#pragma once
// What the home screen's panels and popups ask of the home screen: its menu steps aside for a
// panel or an overlay and comes back, and the player's card is filled again. The home
// controller answers; a panel asks the running one, so it never includes the controller.

class CanvasGroup;

class HomeUI {
public:
    // Swaps the home menu (value false: out) with targetGroup (may be null) over t seconds.
    virtual void SetHomeUI(bool value, CanvasGroup* targetGroup, float t) = 0;
    // Shrinks (false) or restores (true) the home menu behind an overlay (settings, start panel).
    virtual void SetHomeUI(bool value) = 0;
    // Fills the profile card and shows the home menu (after the nickname is accepted).
    virtual void SetMyInfoMyPage() = 0;
    // Fills the profile card.
    virtual void SetMyInfo() = 0;

    // The running home screen's, or null while another scene runs.
    static HomeUI* Current();

protected:
    ~HomeUI() = default;
};
